/*
 * Lays out and paints scaled pictures of a form at several sizes. Show stores the forms, Relayout
 * turns them into panels of boxes, labels and finding lines, and painting and tooltips then read
 * those panels. So a layout has to follow a change to the forms, the pane's size or its font.
 * panels_ keeps the order and length of forms_, which paintEvent relies on when it pairs the two
 * by index. Names cut to a width are cached from one layout to the next. The enlarged preview is a
 * second pane in a dialog, fed through the same Show.
 */
#include <fitwell/qt/design/PreviewPane.h>

#include <QDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace fitwell::qt {

namespace {

constexpr int kMargin = 6;
constexpr int kTitle = 16;
constexpr int kSample = 10;

// The look's colours are a handful of constants: each is parsed once.
const QColor& Colour(const char* name) {
  // The key is the pointer, not the text it points to, so name must be a constant that lives as
  // long as the program. The returned reference stays good as the map grows, since an
  // unordered_map does not move its elements.
  static std::unordered_map<const char*, QColor> parsed;
  const auto found = parsed.find(name);
  if (found != parsed.end()) return found->second;
  return parsed.emplace(name, QColor(QString::fromLatin1(name))).first->second;
}

// Takes 1.5 points off but stops at 6: 9 points become 7.5, and 7 become 6 rather than 5.5. A font
// sized in pixels reports -1 points and so comes out at 6 as well.
QFont SmallFont(const QFont& font) {
  QFont small = font;
  small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
  return small;
}

// Goes into the title of the highlighted control's panel. Zero means an axis is not held. With
// held_until {4800, 0, 0, 3600} the text is "left held until form width 4800; height held until
// form height 3600".
std::string HeldText(const design::PreviewedControl& control) {
  static constexpr const char* kAxes[] = {"left", "top", "width", "height"};
  std::string text;
  for (std::size_t axis = 0; axis < 4; ++axis) {
    if (control.held_until[axis] == 0) continue;
    // The even axes, left and width, are released by the form's width, the odd ones by its height;
    // the order of kAxes has to match that of held_until.
    text += std::string(text.empty() ? "" : "; ") + kAxes[axis] + " held until form " +
            (axis % 2 == 0 ? "width " : "height ") + std::to_string(control.held_until[axis]);
  }
  return text;
}

// Agrees with HeldText: true exactly when that text would not be empty.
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

// The lines under a panel: every finding while they fit, else the first of them and a count of
// the rest.
std::vector<std::string> ListedFindings(const design::PreviewedForm& form) {
  // finding_count may be larger than the number of findings the form carries, so the larger of the
  // two decides whether a count line is needed.
  const std::uint64_t count = std::max<std::uint64_t>(form.finding_count, form.findings.size());
  const bool all = count <= PreviewPane::kMostFindingLines;
  // The count takes the place of the last line, so the total stays within kMostFindingLines. With
  // 4 findings all 4 are listed; with 7, the first 3 and "and 4 more found by check".
  const std::size_t listed = all ? form.findings.size() : PreviewPane::kMostFindingLines - 1;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < listed && i < form.findings.size(); ++i) {
    lines.push_back(FindingLine(form.findings[i]));
  }
  if (!all) lines.push_back("and " + std::to_string(count - listed) + " more found by check");
  return lines;
}

// A dashed outline along rect as a dash-line pen draws it (dashes of four pen widths, gaps of
// two, on around the corners), filled piece by piece: the pen would take the dash stroker for
// every box.
void FillDashedOutline(QPainter& painter, const QRectF& rect, double width, const QColor& colour) {
  // At width 2 a dash is 8 long and the period 12. A 20-long edge is filled from 0 to 8 and from
  // 12 to 20; the next edge starts at phase 20, which is 8 into the period, and so opens with the
  // 4-long gap.
  const double half = width / 2;
  const double dash = 4 * width;
  const double period = 6 * width;
  const std::array<QPointF, 4> corners = {rect.topLeft(), rect.topRight(), rect.bottomRight(),
                                          rect.bottomLeft()};
  double phase = 0;
  for (std::size_t e = 0; e < corners.size(); ++e) {
    const QPointF from = corners[e];
    const QPointF to = corners[(e + 1) % corners.size()];
    // Each edge runs along one axis, so the sum of the two differences is its length. An edge of
    // length 0 skips the loop below, which keeps the division by length sound.
    const double length = std::abs(to.x() - from.x()) + std::abs(to.y() - from.y());
    for (double t = 0; t < length;) {
      const double at = std::fmod(phase + t, period);
      const bool on = at < dash;
      // A step ends at the next change between dash and gap or at the corner, whichever comes
      // first.
      const double step = std::min(length - t, on ? dash - at : period - at);
      if (on) {
        const QRectF piece(from + (to - from) * (t / length),
                           from + (to - from) * ((t + step) / length));
        // The piece is a line without thickness, and runs backwards on the bottom and left edges.
        // normalized puts its corners in order, then half a width is added on all sides, which
        // also fills the corners.
        painter.fillRect(piece.normalized().adjusted(-half, -half, half, half), colour);
      }
      t += step;
    }
    phase += length;
  }
}

// The labels placed so far, by the cells of a grid they touch, so that a new one is compared only
// with its neighbours.
class LabelGrid {
 public:
  // A cell of at least 1 keeps the divisions in Cells from dividing by zero.
  explicit LabelGrid(double cell) : cell_(std::max(cell, 1.0)) {}

  // Takes rect when it overlaps no label taken before.
  bool Take(const QRectF& rect) {
    // Both ends are inclusive: with a cell of 12, a label from x 10 to 30 touches columns 0 to 2.
    const auto [x0, x1, y0, y1] = Cells(rect);
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t y = y0; y <= y1; ++y) {
        const auto found = cells_.find(Key(x, y));
        if (found == cells_.end()) continue;
        for (const std::size_t other : found->second) {
          // The cells merely narrow the search; this test on the rectangles decides. Labels that
          // just share an edge do not intersect, so both are taken.
          if (taken_[other].intersects(rect)) return false;
        }
      }
    }
    // Nothing is stored until all touched cells have been searched, so a refused label leaves the
    // grid as it was. The cells hold indices because taken_ may move its elements as it grows.
    taken_.push_back(rect);
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t y = y0; y <= y1; ++y) cells_[Key(x, y)].push_back(taken_.size() - 1);
    }
    return true;
  }

 private:
  std::array<std::int64_t, 4> Cells(const QRectF& rect) const {
    return {static_cast<std::int64_t>(std::floor(rect.left() / cell_)),
            static_cast<std::int64_t>(std::floor(rect.right() / cell_)),
            static_cast<std::int64_t>(std::floor(rect.top() / cell_)),
            static_cast<std::int64_t>(std::floor(rect.bottom() / cell_))};
  }
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    // The column goes in the upper half, the row in the lower. The cast to 32 bits stops a
    // negative row from spreading its sign over the column. Cells that shared a key would cost
    // extra comparisons, not a wrong answer.
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
  }

  double cell_;
  std::vector<QRectF> taken_;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

}  // namespace

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName("fitwellPreview");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(minimumSizeHint());
}

PreviewPane::~PreviewPane() = default;

// Passes copies on to the enlarged pane. That goes one level deep, as the pane in the window has
// no window of its own.
void PreviewPane::Show(std::vector<design::PreviewedForm> forms, std::string highlighted_key) {
  forms_ = std::move(forms);
  highlighted_ = std::move(highlighted_key);
  Relayout();
  if (PreviewPane* other = enlarged()) other->Show(forms_, highlighted_);
}

void PreviewPane::Relayout() {
  // update merely schedules a paint, so the panels are complete before paintEvent sees them.
  panels_ = Layout();
  update();
}

void PreviewPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The scale and the cut of the names both depend on the pane's size.
  Relayout();
}

void PreviewPane::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // The cache key holds the name and the width but not the font, so the old entries have to go
    // before the new layout looks names up.
    cut_names_.clear();
    Relayout();
  }
}

void PreviewPane::mouseDoubleClickEvent(QMouseEvent* event) {
  QWidget::mouseDoubleClickEvent(event);
  Enlarge();
}

void PreviewPane::Enlarge() {
  if (!enlargeable_) return;
  if (window_ == nullptr) {
    // The pane is the dialog's parent and so owns it. Closing deletes the dialog, which sets the
    // QPointer window_ back to null, and the next Enlarge builds a new one.
    window_ = new QDialog(this, Qt::Window);
    window_->setObjectName("fitwellPreviewWindow");
    window_->setWindowTitle(tr("Live Preview"));
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_pane_ = new PreviewPane(window_);
    window_pane_->enlargeable_ = false;
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window_pane_);
    // Twice the pane's size, or twice its size hint where that is larger, within nine tenths of
    // the screen. A 300 x 500 pane asks for 720 x 1000; with 1920 x 1040 available it gets 720 x
    // 936.
    QSize size(2 * std::max(width(), sizeHint().width()),
               2 * std::max(height(), sizeHint().height()));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      size = size.boundedTo(screen->availableSize() * 9 / 10);
    }
    window_->resize(size);
  }
  // A window does not take over its parent's font by default, and this pane's font may have
  // changed since the last call. Setting it before Show lets the layout measure with it.
  window_pane_->setFont(font());
  window_pane_->Show(forms_, highlighted_);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

PreviewPane* PreviewPane::enlarged() const {
  // window_pane_ is not reset when the dialog is deleted, so it may be used only while window_ is
  // not null.
  return window_ != nullptr ? window_pane_ : nullptr;
}

// The full list, without the limit that ListedFindings puts on the lines under a panel.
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
  const QFont small = SmallFont(font());
  const QFontMetricsF metrics(small);
  const double line = metrics.height();
  std::size_t drawn = 0;
  for (const auto& form : forms_) drawn += form.controls.size();
  // Emptied here, before cut hands out references into the map. For 3 forms of 50 controls the
  // limit is 4 * 150 + 1024 = 1624 entries; dragging the pane's edge adds new widths quickly.
  if (cut_names_.size() > 4 * drawn + 1024) cut_names_.clear();
  const auto cut = [&](const std::string& name, double width) -> const CutName& {
    const int pixels = static_cast<int>(width);
    std::string key = name;
    // The separator keeps name and width apart: without it "Text1" at 20 pixels and "Text" at 120
    // would share the key "Text120".
    key += '\x1f';
    key += std::to_string(pixels);
    const auto found = cut_names_.find(key);
    if (found != cut_names_.end()) return found->second;
    CutName made;
    made.text = metrics.elidedText(QString::fromStdString(name), Qt::ElideRight, pixels);
    made.advance = metrics.horizontalAdvance(made.text);
    made.laid_out = QStaticText(made.text);
    // Plain text, so that a name that looks like markup is drawn as it stands.
    made.laid_out.setTextFormat(Qt::PlainText);
    // Prepared with the font and the unscaled transform that paintEvent draws with; a different
    // one there would make Qt lay the text out again.
    made.laid_out.prepare(QTransform(), small);
    return cut_names_.emplace(std::move(key), std::move(made)).first->second;
  };
  // The finding lines are gathered before the scale is chosen, because the height they take is
  // lost to the forms.
  std::vector<std::vector<std::string>> listed;
  // One scale for every panel, so that the sizes compare; the panels stand one under another,
  // each with its findings under it, and the legend under them all.
  double widest = 1;
  double total_height = 0;
  std::size_t finding_lines = 0;
  for (const auto& form : forms_) {
    // Starting from 1 here, and counting a form as at least 1 high below, keeps zero sizes from
    // causing a division by zero.
    widest = std::max(widest, static_cast<double>(form.size.width));
    total_height += std::max(form.size.height, 1);
    listed.push_back(ListedFindings(form));
    finding_lines += listed.back().size();
  }
  const double legend_height = static_cast<double>(legend().size()) * line + kMargin;
  const double room_height = height() - static_cast<double>(forms_.size()) * (kTitle + kMargin) -
                             static_cast<double>(finding_lines) * line - legend_height - kMargin;
  // The tighter direction decides. With 348 pixels for a width of 6000 and 270 for heights adding
  // up to 13500, the limits are 0.058 and 0.02, so 0.02 is used and a form 3000 high is drawn 60
  // high. When the lines leave no room, the scale is 0 rather than negative.
  const double scale =
      std::max(0.0, std::min((width() - 2.0 * kMargin) / widest, room_height / total_height));

  double y = kMargin;
  for (std::size_t f = 0; f < forms_.size(); ++f) {
    const design::PreviewedForm& form = forms_[f];
    Panel panel;
    panel.title = QRectF(kMargin, y, width() - 2 * kMargin, kTitle);
    y += kTitle;
    panel.outline = QRectF(kMargin, y, form.size.width * scale, form.size.height * scale);
    // Joins all findings of a control for its tooltip, including those that the lines under the
    // panel only count.
    std::unordered_map<std::string, std::string> found;
    for (const auto& finding : form.findings) {
      std::string& text = found[finding.control];
      if (!text.empty()) text += '\n';
      text += FindingLine(finding);
    }
    // Where each container's own coordinates start: a contained control is drawn inside it.
    std::unordered_map<std::string, std::optional<QPointF>> origins;
    // This first pass just marks which names are containers. The loop below fills in their origins
    // as it reaches them, so a container has to come before its contents in form.controls;
    // otherwise the contents are placed from the form's corner.
    for (const auto& control : form.controls) {
      if (!control.container.empty()) origins.emplace(control.container, std::nullopt);
    }
    panel.boxes.reserve(form.controls.size());
    for (const auto& control : form.controls) {
      const design::Place& p = control.place;
      QPointF origin = panel.outline.topLeft();
      if (!control.container.empty()) {
        if (const auto holder = origins.find(control.container);
            holder != origins.end() && holder->second) {
          origin = *holder->second;
        }
      }
      // The holder's origin is already in pane coordinates, so nesting adds up. At scale 0.05 with
      // the outline at (6, 22), a frame at (1000, 600) lands at (56, 52), and a control at (200,
      // 100) within it at (66, 57).
      QRectF rect(origin.x() + p.left * scale, origin.y() + p.top * scale,
                  std::max(0.0, p.width * scale), std::max(0.0, p.height * scale));
      const auto own = origins.find(control.name);
      const bool container = own != origins.end();
      // Taken before the rectangle may be replaced below, so that the marker's shift of 2 pixels
      // does not move the contents.
      if (container) own->second = rect.topLeft();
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
              .shown = rect.intersected(panel.outline),
              .fill = edited                 ? design::look::kHighlightFill
                      : fault != found.end() ? design::look::kErrorFill
                      : control.moved        ? design::look::kMovedFill
                                             : design::look::kControlFill,
              .stroke = fault != found.end() ? design::look::kErrorStroke
                        : edited             ? design::look::kHighlightStroke
                        : held               ? design::look::kHeldStroke
                                             : design::look::kControlStroke,
              .dashed = held,
              .container = container,
              .label = {},
              .label_rect = {},
              .tooltip = fault != found.end() ? fault->second : control.name};
      panel.boxes.push_back(std::move(box));
    }

    // The names, each cut at its end to its box; containers first, so that theirs stay readable
    // over what they hold, and a name that would print over one placed before is left out.
    LabelGrid grid(line);
    for (const bool containers_first : {true, false}) {
      for (std::size_t c = 0; c < panel.boxes.size(); ++c) {
        Box& box = panel.boxes[c];
        if (box.container != containers_first) continue;
        // Judged by the visible part: with a line of 12, less than 7.2 pixels of height leaves the
        // name out.
        if (box.shown.height() < line * 0.6 || box.shown.width() < 4) continue;
        // The boxes were added one for each control in the same order, so c finds the same control
        // in both lists.
        const CutName& name = cut(form.controls[c].name, box.shown.width() - 2);
        // A name cut down to the bare ellipsis tells nothing, and is dropped before it can claim
        // space in the grid.
        if (name.text.isEmpty() || name.text == QString(QChar(0x2026))) continue;
        // As wide as the text rather than the box: a name 30 wide in a box 80 wide claims 31,
        // which leaves the rest free for other labels.
        const QRectF where(box.shown.left() + 1, box.shown.top(),
                           std::min(name.advance + 1, box.shown.width() - 1),
                           std::min(line, box.shown.height()));
        if (!grid.Take(where)) continue;
        box.label = name.text;
        box.label_rect = where;
        box.label_text = name.laid_out;
      }
    }

    y = panel.outline.bottom() + 2;
    panel.finding_texts = std::move(listed[f]);
    for (std::size_t i = 0; i < panel.finding_texts.size(); ++i) {
      // Runs parallel to finding_texts; paintEvent takes text and place by the same index.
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
  for (const Panel& panel : panels_) boxes.push_back(panel.boxes);
  return boxes;
}

bool PreviewPane::event(QEvent* event) {
  // The search below follows the painting order from the top down, so that the tooltip belongs to
  // what is seen under the pointer.
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const auto show = [&](const Box& box) {
    QToolTip::showText(help->globalPos(), QString::fromStdString(box.tooltip), this);
    return true;
  };
  for (const Panel& panel : panels_) {
    // A container's name lies over what it holds; else the last drawn lies on top.
    for (const Box& box : panel.boxes) {
      if (box.container && !box.label.isEmpty() && box.label_rect.contains(help->pos())) {
        return show(box);
      }
    }
    for (auto box = panel.boxes.rbegin(); box != panel.boxes.rend(); ++box) {
      if (box->shown.contains(help->pos())) return show(*box);
    }
  }
  if (enlargeable_) {
    QToolTip::showText(help->globalPos(),
                       tr("Double-click to open the preview in a window of its own"), this);
    return true;
  }
  QToolTip::hideText();
  event->ignore();
  return true;
}

void PreviewPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The background is painted even without forms; the legend is not.
  painter.fillRect(rect(), palette().window());
  if (panels_.empty()) return;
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
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    const Panel& panel = panels_[i];
    const design::PreviewedForm& form = forms_[i];
    // Gives for example "Main 4800 x 3600", followed by ": left held until form width 6000" when
    // the highlighted control is held.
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

    // What lies beyond the form stays in its panel.
    painter.save();
    // One pixel of slack lets a box flush with the form's edge keep the outer half of its outline,
    // which reaches at most 1 pixel out.
    painter.setClipRect(panel.outline.adjusted(-1, -1, 1, 1));
    // Each box's outline is filled as a band, box by box in order: a pen that is not cosmetic
    // takes the stroker for every rectangle, most of the painting's time on a large form.
    for (const Box& box : panel.boxes) {
      if (box.shown.isEmpty()) continue;
      // Compares pointers, which works because Layout stores the look's constants themselves.
      // Plain controls get an outline 1 pixel wide, the others 2.
      const double half = box.stroke != design::look::kControlStroke ? 1 : 0.5;
      if (box.dashed) {
        // The fill goes under the dashes, so it shows through the gaps.
        painter.fillRect(box.rect, Colour(box.fill));
        FillDashedOutline(painter, box.rect, 2 * half, Colour(box.stroke));
        continue;
      }
      painter.fillRect(box.rect.adjusted(-half, -half, half, half), Colour(box.stroke));
      const QRectF inside = box.rect.adjusted(half, half, -half, -half);
      // In a box 1.5 wide with an outline of 2 nothing remains inside, and the band alone is
      // drawn.
      if (inside.isValid()) painter.fillRect(inside, Colour(box.fill));
    }
    painter.setPen(words);
    for (const Box& box : panel.boxes) {
      if (box.container || box.label.isEmpty()) continue;
      painter.drawStaticText(box.label_rect.topLeft(), box.label_text);
    }
    // A container's name on a band of its own fill, over the boxes it holds.
    for (const Box& box : panel.boxes) {
      if (!box.container || box.label.isEmpty()) continue;
      painter.fillRect(box.label_rect, Colour(box.fill));
      painter.setPen(words);
      painter.drawStaticText(box.label_rect.topLeft(), box.label_text);
    }
    // Lifts the clip, since the finding lines lie below the outline.
    painter.restore();

    for (std::size_t f = 0; f < panel.finding_texts.size(); ++f) {
      text(panel.finding_lines[f], panel.finding_texts[f], Colour(design::look::kErrorStroke));
    }
    // The legend starts under whatever the last panel ends with.
    bottom =
        panel.finding_lines.empty() ? panel.outline.bottom() : panel.finding_lines.back().bottom();
  }

  double y = bottom + kMargin;
  const double line = LineHeight();
  for (const design::look::LegendEntry& entry : legend()) {
    // The few samples can afford the real pen, which draws the dashes by itself.
    painter.setPen(pen(entry.stroke, entry.dashed, 2));
    painter.setBrush(Colour(entry.fill));
    painter.drawRect(QRectF(kMargin, y + (line - kSample) / 2, 12, kSample));
    text(QRectF(kMargin + 18, y, width() - 2 * kMargin - 18, line), entry.text, words);
    y += line;
  }
}

}  // namespace fitwell::qt
