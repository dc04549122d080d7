/*
 * Turns a live form into a still picture whose controls can be picked and outlined. Freeze takes
 * focus and mouse from the widgets, so a press lands on the form, where eventFilter asks KeyAt for
 * the control and reports it through on_pick. Outline goes the other way, from a key to a
 * rectangle that the overlay paints. The key is kept, so that a resize can look its widget up
 * again.
 */
#include <fitwell/qt/design/DesignSurface.h>

#include <fitwell/design/PreviewLook.h>
#include <fitwell/host/TextCase.h>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

namespace fitwell::qt {

// Drawn over every widget of the form; it lets every click through to the form.
class DesignSurface::Overlay : public QWidget {
 public:
  explicit Overlay(QWidget& form) : QWidget(&form) {
    // The overlay has a name and is a child of the form, so WidgetOf and KeyAt must leave it out
    // by its pointer.
    setObjectName("qt_fitwell_design_outline");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }
  std::optional<QRect> outline;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!outline) return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(QString::fromLatin1(design::look::kHighlightStroke)), 2));
    painter.setBrush(Qt::NoBrush);
    // For a control at 10,10 of 50 by 20 the rectangle runs from 8,8 to 61,31, so the two-pixel
    // stroke lies around the control and not over its edge.
    painter.drawRect(outline->adjusted(-2, -2, 1, 1));
  }
};

std::string WidgetKey(const QWidget& widget) {
  std::string key = widget.objectName().toStdString();
  if (key.empty()) return key;
  // The presence of the property decides, not its value: an Index of 0 still gives a key ending in
  // .0.
  const QVariant index = widget.property("Index");
  if (index.isValid()) {
    key += '.';
    key += std::to_string(index.toInt());
  }
  return key;
}

DesignSurface::DesignSurface(QWidget& form) : QObject(&form), form_(form) {
  Freeze(form_);
  // Made after Freeze and before the form is filtered: its own ChildAdded event would otherwise
  // reach eventFilter while overlay_ is not yet set.
  overlay_ = new Overlay(form_);
  form_.installEventFilter(this);
  overlay_->setGeometry(form_.rect());
  overlay_->raise();
  overlay_->show();
}

void DesignSurface::Freeze(QWidget& widget) {
  widget.setFocusPolicy(Qt::NoFocus);
  // The form keeps its mouse events, since it receives the presses that its transparent widgets
  // let through.
  if (&widget != &form_) {
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    widget.installEventFilter(this);
  }
  // The focus policy does not take away a focus the widget already has.
  if (widget.hasFocus()) widget.clearFocus();
  for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    Freeze(*child);
  }
}

QWidget* DesignSurface::WidgetOf(const std::string& key) const {
  // Widgets without a name have an empty key too, so an empty key would match the first of them.
  if (key.empty()) return nullptr;
  for (QWidget* widget : form_.findChildren<QWidget*>()) {
    if (widget != overlay_ && EqualIgnoringCase(WidgetKey(*widget), key)) return widget;
  }
  return nullptr;
}

void DesignSurface::Outline(const std::string& key) {
  outlined_key_ = key;
  QWidget* widget = WidgetOf(key);
  // mapTo carries the place through any frames in between; a control at 5,5 in a frame at 20,30 is
  // outlined at 25,35.
  overlay_->outline =
      widget == nullptr
          ? std::nullopt
          : std::optional<QRect>(QRect(widget->mapTo(&form_, QPoint(0, 0)), widget->size()));
  overlay_->update();
}

std::optional<QRect> DesignSurface::outlined() const {
  return overlay_->outline;
}

std::optional<std::string> DesignSurface::KeyAt(QPoint point) const {
  std::optional<std::string> found;
  // Children come after their parents, so the last hit is the innermost.
  for (QWidget* widget : form_.findChildren<QWidget*>()) {
    if (widget == overlay_ || !widget->isVisible()) continue;
    const std::string key = WidgetKey(*widget);
    // A nameless inner widget leaves the key of the named one around it standing.
    if (key.empty()) continue;
    if (QRect(widget->mapTo(&form_, QPoint(0, 0)), widget->size()).contains(point)) found = key;
  }
  return found;
}

// Returning true ends the event here, false lets the widget handle it as usual. Widgets inside the
// form and the form itself are treated apart, as only the form's presses are already in form
// coordinates.
bool DesignSurface::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;
  if (widget != &form_) {
    switch (event->type()) {
      case QEvent::FocusIn:
        // A widget given the focus in code passes it on to the form, which takes no keys, before
        // it can show a caret or a current row.
        form_.setFocus(Qt::OtherFocusReason);
        return true;
      case QEvent::MouseButtonPress: {
        // Input sent to the widget itself rather than through the window.
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && on_pick) {
          if (const auto key = KeyAt(widget->mapTo(&form_, press->position().toPoint()))) {
            on_pick(*key);
          }
        }
        return true;
      }
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
        return true;
      default:
        return false;
    }
  }
  switch (event->type()) {
    case QEvent::Resize:
      overlay_->setGeometry(form_.rect());
      Outline(outlined_key_);
      return false;
    case QEvent::ChildAdded:
      // A widget placed later is as still as the rest.
      if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
          child != nullptr && child != overlay_) {
        Freeze(*child);
        // A new child is stacked on top of its siblings and would cover the outline.
        overlay_->raise();
      }
      return false;
    case QEvent::MouseButtonPress: {
      const auto* press = static_cast<QMouseEvent*>(event);
      // Other buttons pick nothing, but are swallowed as well.
      if (press->button() != Qt::LeftButton) return true;
      if (const auto key = KeyAt(press->position().toPoint()); key && on_pick) on_pick(*key);
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

}  // namespace fitwell::qt
