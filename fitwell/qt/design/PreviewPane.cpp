#include <fitwell/qt/design/PreviewPane.h>

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <map>

namespace fitwell::qt {

namespace {

constexpr int kMargin = 6;
constexpr int kTitle = 16;
constexpr int kSample = 10;

QColor Colour(const char* name) {
  return QColor(QString::fromLatin1(name));
}

QFont SmallFont(const QFont& font) {
  QFont small = font;
  small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
  return small;
}

std::string HeldText(const design::PreviewedControl& control) {
  static constexpr const char* kAxes[] = {"left", "top", "width", "height"};
  std::string text;
  for (std::size_t axis = 0; axis < 4; ++axis) {
    if (control.held_until[axis] == 0) continue;
    text += std::string(text.empty() ? "" : "; ") + kAxes[axis] + " held until form " +
            (axis % 2 == 0 ? "width " : "height ") + std::to_string(control.held_until[axis]);
  }
  return text;
}

bool Held(const design::PreviewedControl& control) {
  return std::any_of(control.held_until.begin(), control.held_until.end(),
                     [](Twips until) { return until != 0; });
}

std::string FindingLine(const design::LayoutFinding& finding) {
  std::string line = finding.control;
  line += ' ';
  line += finding.text;
  return line;
}

}  // namespace

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName("fitwellPreview");
  setMinimumSize(sizeHint());
}

void PreviewPane::Show(std::vector<design::PreviewedForm> forms, std::string highlighted_key) {
  forms_ = std::move(forms);
  highlighted_ = std::move(highlighted_key);
  update();
}

std::vector<std::string> PreviewPane::FindingLines(const design::PreviewedForm& form) {
  std::vector<std::string> lines;
  for (const auto& finding : form.findings) lines.push_back(FindingLine(finding));
  return lines;
}

double PreviewPane::LineHeight() const {
  return QFontMetrics(SmallFont(font())).height();
}

std::vector<PreviewPane::Panel> PreviewPane::Layout() const {
  std::vector<Panel> panels;
  if (forms_.empty()) return panels;
  const double line = LineHeight();
  // One scale for every panel, so that the sizes compare; the panels stand one under another,
  // each with its findings under it, and the legend under them all.
  double widest = 1;
  double total_height = 0;
  std::size_t finding_lines = 0;
  for (const auto& form : forms_) {
    widest = std::max(widest, static_cast<double>(form.size.width));
    total_height += std::max(form.size.height, 1);
    finding_lines += form.findings.size();
  }
  const double legend_height = static_cast<double>(legend().size()) * line + kMargin;
  const double room_height = height() - static_cast<double>(forms_.size()) * (kTitle + kMargin) -
                             static_cast<double>(finding_lines) * line - legend_height - kMargin;
  const double scale =
      std::max(0.0, std::min((width() - 2.0 * kMargin) / widest, room_height / total_height));

  double y = kMargin;
  for (const auto& form : forms_) {
    Panel panel;
    panel.title = QRectF(kMargin, y, width() - 2 * kMargin, kTitle);
    y += kTitle;
    panel.outline = QRectF(kMargin, y, form.size.width * scale, form.size.height * scale);
    std::map<std::string, std::string> found;
    for (const auto& finding : form.findings) {
      std::string& text = found[finding.control];
      if (!text.empty()) text += '\n';
      text += FindingLine(finding);
    }
    // Where each container's own coordinates start: a contained control is drawn inside it.
    std::map<std::string, QPointF> origins;
    for (const auto& control : form.controls) {
      const design::Place& p = control.place;
      QPointF origin = panel.outline.topLeft();
      if (const auto holder = origins.find(control.container); holder != origins.end()) {
        origin = holder->second;
      }
      QRectF rect(origin.x() + p.left * scale, origin.y() + p.top * scale,
                  std::max(0.0, p.width * scale), std::max(0.0, p.height * scale));
      origins.emplace(control.name, rect.topLeft());
      // A control shrunk to nothing still shows where it is.
      if (rect.width() < 1 || rect.height() < 1)
        rect = QRectF(rect.topLeft() - QPointF(2, 2), QSizeF(4, 4));
      const bool edited = control.key == highlighted_;
      const auto fault = found.find(control.name);
      const bool held = Held(control);
      // The edited control keeps its own fill, so that it is found at every size; a finding marks
      // its outline.
      Box box{.key = control.key,
              .rect = rect,
              .fill = edited                 ? design::look::kHighlightFill
                      : fault != found.end() ? design::look::kErrorFill
                      : control.moved        ? design::look::kMovedFill
                                             : design::look::kControlFill,
              .stroke = fault != found.end() ? design::look::kErrorStroke
                        : edited             ? design::look::kHighlightStroke
                        : held               ? design::look::kHeldStroke
                                             : design::look::kControlStroke,
              .dashed = held,
              .tooltip = fault != found.end() ? fault->second : std::string()};
      panel.boxes.push_back(std::move(box));
    }
    y = panel.outline.bottom() + 2;
    for (std::size_t i = 0; i < form.findings.size(); ++i) {
      panel.finding_lines.emplace_back(kMargin, y, width() - 2 * kMargin, line);
      y += line;
    }
    y += kMargin;
    panels.push_back(std::move(panel));
  }
  return panels;
}

std::vector<std::vector<PreviewPane::Box>> PreviewPane::Boxes() const {
  std::vector<std::vector<Box>> boxes;
  for (Panel& panel : Layout()) boxes.push_back(std::move(panel.boxes));
  return boxes;
}

bool PreviewPane::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  for (const Panel& panel : Layout()) {
    // The last drawn lies on top.
    for (auto box = panel.boxes.rbegin(); box != panel.boxes.rend(); ++box) {
      if (!box->tooltip.empty() && box->rect.contains(help->pos())) {
        QToolTip::showText(help->globalPos(), QString::fromStdString(box->tooltip), this);
        return true;
      }
    }
  }
  QToolTip::hideText();
  event->ignore();
  return true;
}

void PreviewPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const std::vector<Panel> panels = Layout();
  if (panels.empty()) return;
  const QFont small = SmallFont(font());
  painter.setFont(small);
  const QFontMetrics metrics(small);
  const auto text = [&](const QRectF& where, const std::string& words, const QColor& colour) {
    painter.setPen(colour);
    painter.drawText(where, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(QString::fromStdString(words), Qt::ElideRight,
                                        static_cast<int>(where.width())));
  };
  const auto pen = [](const char* stroke, bool dashed, double width) {
    QPen drawn(Colour(stroke), width);
    if (dashed) drawn.setStyle(Qt::DashLine);
    return drawn;
  };

  const QColor words = palette().color(QPalette::WindowText);
  double bottom = kMargin;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const Panel& panel = panels[i];
    const design::PreviewedForm& form = forms_[i];
    std::string title = form.size.title + " " + std::to_string(form.size.width) + " x " +
                        std::to_string(form.size.height);
    for (const auto& control : form.controls) {
      if (control.key != highlighted_) continue;
      if (const std::string held = HeldText(control); !held.empty()) title += ": " + held;
    }
    text(panel.title, title, words);
    painter.setPen(QPen(Colour(design::look::kFormStroke), 1.5));
    painter.setBrush(Colour(design::look::kFormFill));
    painter.drawRect(panel.outline);

    std::vector<QRectF> labels;
    for (std::size_t c = 0; c < panel.boxes.size(); ++c) {
      const Box& box = panel.boxes[c];
      const bool marked = box.stroke != design::look::kControlStroke;
      painter.setPen(pen(box.stroke, box.dashed, marked ? 2 : 1));
      painter.setBrush(Colour(box.fill));
      painter.drawRect(box.rect);
      // The name, cut at its end to the box; a label that would print over another is left out.
      const QString name =
          metrics.elidedText(QString::fromStdString(form.controls[c].name), Qt::ElideRight,
                             static_cast<int>(box.rect.width()) - 2);
      const QRectF label(box.rect.left() + 1, box.rect.top(), metrics.horizontalAdvance(name),
                         std::min<double>(metrics.height(), box.rect.height()));
      const bool clear = std::none_of(labels.begin(), labels.end(),
                                      [&](const QRectF& other) { return other.intersects(label); });
      if (!name.isEmpty() && label.height() >= metrics.height() * 0.6 && clear) {
        painter.setPen(words);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignTop, name);
        labels.push_back(label);
      }
    }
    const std::vector<std::string> found = FindingLines(form);
    for (std::size_t f = 0; f < found.size(); ++f) {
      text(panel.finding_lines[f], found[f], Colour(design::look::kErrorStroke));
    }
    bottom =
        panel.finding_lines.empty() ? panel.outline.bottom() : panel.finding_lines.back().bottom();
  }

  double y = bottom + kMargin;
  const double line = LineHeight();
  for (const design::look::LegendEntry& entry : legend()) {
    painter.setPen(pen(entry.stroke, entry.dashed, 2));
    painter.setBrush(Colour(entry.fill));
    painter.drawRect(QRectF(kMargin, y + (line - kSample) / 2, 12, kSample));
    text(QRectF(kMargin + 18, y, width() - 2 * kMargin - 18, line), entry.text, words);
    y += line;
  }
}

}  // namespace fitwell::qt
