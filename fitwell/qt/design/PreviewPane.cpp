/*
 * Paints a stack of form previews, each a title line above a scaled outline with its controls as
 * labelled boxes. Show stores the forms and the highlighted key and asks for a repaint; paintEvent
 * then works out everything afresh from those two members and the widget's current size. It
 * measures all the forms first to find a common scale, then draws them from top to bottom. Within
 * a form the order of the controls matters, both for placing contained controls and for deciding
 * which labels are kept.
 */
#include <fitwell/qt/design/PreviewPane.h>

#include <fitwell/design/PreviewLook.h>

#include <QPainter>

#include <algorithm>
#include <map>
#include <set>

namespace fitwell::qt {

namespace {

constexpr int kMargin = 6;
constexpr int kTitle = 16;

QColor Colour(const char* name) {
  return QColor(QString::fromLatin1(name));
}

// Builds the title's note on held axes, joined by semicolons; zero means the axis is not held. The
// indexes run left, top, width, height, so the even ones depend on the form's width and the odd
// ones on its height: a held top reads "top held until form height" and the number.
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

}  // namespace

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName("fitwellPreview");
  // During construction the call resolves to this class's own sizeHint, so the pane cannot be laid
  // out smaller than 280 x 380.
  setMinimumSize(sizeHint());
  setToolTip(
      tr("The form at its minimum size, its design size and 150%, as the rules would "
         "arrange it"));
}

void PreviewPane::Show(std::vector<design::PreviewedForm> forms, std::string highlighted_key) {
  forms_ = std::move(forms);
  highlighted_ = std::move(highlighted_key);
  // Only schedules the painting, so several calls before the event loop runs again end in one
  // repaint of the latest forms.
  update();
}

void PreviewPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (forms_.empty()) return;
  // One scale for every panel, so that the sizes compare; the panels stand one under another.
  double widest = 1;
  double total_height = 0;
  for (const auto& form : forms_) {
    widest = std::max(widest, static_cast<double>(form.size.width));
    // Counting at least 1 for each height, and starting widest at 1, keeps the divisions below
    // from dividing by zero.
    total_height += std::max(form.size.height, 1);
  }
  const double room_height =
      height() - static_cast<double>(forms_.size()) * (kTitle + kMargin) - kMargin;
  // The tighter direction decides. In a 280 x 380 pane with three forms, 268 pixels are left
  // across and 380 - 3 * 22 - 6 = 308 down; with a widest form of 8000 and heights adding up to
  // 18000, the scale is the smaller of 0.0335 and 0.0171. A pane too small for its titles gives 0
  // rather than a negative scale, which would mirror the drawing.
  const double scale =
      std::max(0.0, std::min((width() - 2.0 * kMargin) / widest, room_height / total_height));
  QFont small = font();
  // A font set in pixels reports a point size of -1; the lower bound of 6 covers that case as
  // well.
  small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
  painter.setFont(small);
  const QFontMetrics metrics(small);

  double y = kMargin;
  for (const auto& form : forms_) {
    painter.setPen(palette().color(QPalette::WindowText));
    std::string title = form.size.title + " " + std::to_string(form.size.width) + " x " +
                        std::to_string(form.size.height);
    for (const auto& control : form.controls) {
      if (control.key != highlighted_) continue;
      if (const std::string held = HeldText(control); !held.empty()) title += ": " + held;
    }
    if (!form.findings.empty()) title += " - " + std::to_string(form.findings.size()) + " found";
    painter.drawText(
        QRectF(kMargin, y, width() - 2 * kMargin, kTitle), Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(QString::fromStdString(title), Qt::ElideRight, width() - 2 * kMargin));
    y += kTitle;
    const QRectF outline(kMargin, y, form.size.width * scale, form.size.height * scale);
    painter.setPen(QPen(Colour(design::look::kFormStroke), 1.5));
    painter.setBrush(Colour(design::look::kFormFill));
    painter.drawRect(outline);

    // Findings refer to controls by name, while the highlight compares keys, so the two tests
    // below use different fields.
    std::set<std::string> faulty;
    for (const auto& finding : form.findings) faulty.insert(finding.control);
    std::vector<QRectF> labels;
    // Where each container's own coordinates start: a contained control is drawn inside it.
    std::map<std::string, QPointF> origins;
    for (const auto& control : form.controls) {
      const design::Place& p = control.place;
      QPointF origin = outline.topLeft();
      // A container has to come before its contents in the list, because a control whose container
      // has no entry yet is placed from the form's corner. Origins add up: with the form at 6, a
      // scale of 0.02 and a container at left 1000, the container is drawn at 26 and a child at
      // left 500 in it at 36.
      if (const auto held = origins.find(control.container); held != origins.end()) {
        origin = held->second;
      }
      const QRectF box(origin.x() + p.left * scale, origin.y() + p.top * scale,
                       std::max(0.0, p.width * scale), std::max(0.0, p.height * scale));
      origins.emplace(control.name, box.topLeft());
      const bool highlighted = control.key == highlighted_;
      const bool fault = faulty.count(control.name) > 0;
      const bool held = std::any_of(control.held_until.begin(), control.held_until.end(),
                                    [](Twips until) { return until != 0; });
      // A fault outranks the highlight, and the highlight outranks a held axis. The dashes are set
      // apart from the colour, so a held control still shows as held when it is faulty or
      // highlighted.
      QPen pen(Colour(fault         ? design::look::kErrorStroke
                      : highlighted ? design::look::kHighlightStroke
                      : held        ? design::look::kHeldStroke
                                    : design::look::kControlStroke),
               highlighted || held || fault ? 2 : 1);
      if (held) pen.setStyle(Qt::DashLine);
      painter.setPen(pen);
      painter.setBrush(Colour(fault         ? design::look::kErrorFill
                              : highlighted ? design::look::kHighlightFill
                                            : design::look::kControlFill));
      // A control shrunk to nothing still shows where it is.
      painter.drawRect(box.width() < 1 || box.height() < 1
                           ? QRectF(box.topLeft() - QPointF(2, 2), QSizeF(4, 4))
                           : box);
      // The name, cut at its end to the box; a label that would print over another is left out.
      const QString name = metrics.elidedText(QString::fromStdString(control.name), Qt::ElideRight,
                                              static_cast<int>(box.width()) - 2);
      const QRectF label(box.left() + 1, box.top(), metrics.horizontalAdvance(name),
                         std::min<double>(metrics.height(), box.height()));
      // Earlier controls win: each label is tested against those already printed in this form.
      const bool clear = std::none_of(labels.begin(), labels.end(),
                                      [&](const QRectF& other) { return other.intersects(label); });
      // A box lower than 0.6 of the text height goes unlabelled: with text 15 pixels high it needs
      // at least 9.
      if (!name.isEmpty() && label.height() >= metrics.height() * 0.6 && clear) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(label, Qt::AlignLeft | Qt::AlignTop, name);
        // Only printed labels are remembered, so one that was left out does not block a later one.
        labels.push_back(label);
      }
    }
    y = outline.bottom() + kMargin;
  }
}

}  // namespace fitwell::qt
