/*
 * Reads and writes controls and their form as late-bound members measured in twips, converting to
 * and from Qt's logical pixels at the screen's scale for each axis. A control either touches its
 * widget at once or, during a resize pass, hands out a held place filled from the widget and
 * applies it with one setGeometry on release. The form counts its frame in its lengths, and an
 * event filter on its widget turns Qt events into load, resize and unload calls on the subscribed
 * sinks. Both watch their Qt object through a QPointer, so use after its destruction raises an
 * error instead of following a dangling pointer.
 */
#include <fitwell/qt/host/QtMembers.h>

#include <fitwell/host/ConnectedSinks.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/qt/host/QtWindowSystem.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QSize>
#include <QTextEdit>
#include <QtGlobal>

#include <algorithm>

namespace fitwell::qt {

namespace {

bool IsHorizontal(MemberProperty property) {
  return property == MemberProperty::Left || property == MemberProperty::Width;
}

// Any property but Left and Width gets the vertical scale, even one that is no length; the
// switches in the callers reject those.
float PerPixel(const Screen& screen, MemberProperty property) {
  return IsHorizontal(property) ? screen.TwipsPerPixelX() : screen.TwipsPerPixelY();
}

[[noreturn, gnu::cold, gnu::noinline]] void RaiseNotALength(MemberProperty property) {
  std::string message = "\"";
  message += NameOf(property);
  message += "\" is not a length";
  Raise(message);
}

int PixelsOf(const QRect& rect, MemberProperty property) {
  switch (property) {
    case MemberProperty::Left:
      return rect.x();
    case MemberProperty::Top:
      return rect.y();
    case MemberProperty::Width:
      return rect.width();
    case MemberProperty::Height:
      return rect.height();
    default:
      RaiseNotALength(property);
  }
}

std::string NameText(const QObject& object) {
  return object.objectName().toStdString();
}

[[noreturn, gnu::cold, gnu::noinline]] void RaiseLacking(const std::string& name,
                                                         MemberProperty property) {
  Raise("object doesn't support this property: " + name + "." + std::string(NameOf(property)));
}

}  // namespace

// A set type property wins over the class, which lets a plain QObject or a QLabel stand for
// another kind of control. A class that matches no cast falls through to its own Qt class name.
std::string TypeNameOf(const QObject& object) {
  if (const QVariant type = object.property(kTypeProperty); type.isValid()) {
    return type.toString().toStdString();
  }
  // Most derived first: a QRadioButton and a QCheckBox are buttons too.
  if (qobject_cast<const QRadioButton*>(&object)) return "OptionButton";
  if (qobject_cast<const QCheckBox*>(&object)) return "CheckBox";
  if (qobject_cast<const QPushButton*>(&object)) return "CommandButton";
  if (qobject_cast<const QLineEdit*>(&object) || qobject_cast<const QPlainTextEdit*>(&object) ||
      qobject_cast<const QTextEdit*>(&object)) {
    return "TextBox";
  }
  if (qobject_cast<const QLabel*>(&object)) return "Label";
  if (qobject_cast<const QGroupBox*>(&object)) return "Frame";
  if (qobject_cast<const QListWidget*>(&object)) return "ListBox";
  if (qobject_cast<const QComboBox*>(&object)) return "ComboBox";
  return object.metaObject()->className();
}

QtControl::QtControl(QObject& object, std::shared_ptr<QtResizePass> pass)
    : object_(&object), widget_(qobject_cast<QWidget*>(&object)), pass_(std::move(pass)) {}

QObject& QtControl::Object() const {
  if (!object_) Raise("the control is no longer on its form");
  return *object_;
}

void QtControl::RaiseNoPlace(MemberProperty property) const {
  RaiseLacking(NameText(Object()), property);
}

inline QWidget& QtControl::Widget(MemberProperty property) const {
  // widget_ is a raw pointer that nothing clears when the widget dies, so object_ must be checked
  // with it. RaiseNoPlace asks Object() first, so a dead object is reported as gone and a live
  // non-widget as lacking the property.
  if (widget_ == nullptr || object_.isNull()) [[unlikely]] {
    RaiseNoPlace(property);
  }
  return *widget_;
}

// Copies the widget's present geometry and size limits into the place the pass holds for this
// control. written starts false because the place still equals the widget.
PixelPlace* QtControl::HeldPlace() {
  if (!pass_->running() || pass_->twips_per_pixel_x() == 0 || widget_ == nullptr ||
      object_.isNull()) {
    return nullptr;
  }
  const QRect geometry = widget_->geometry();
  const QSize minimum = widget_->minimumSize();
  const QSize maximum = widget_->maximumSize();
  PixelPlace& place = pass_->Hold(*this);
  place.left = geometry.x();
  place.top = geometry.y();
  place.width = geometry.width();
  place.height = geometry.height();
  place.minimum_width = minimum.width();
  place.minimum_height = minimum.height();
  place.maximum_width = maximum.width();
  place.maximum_height = maximum.height();
  place.written = false;
  return &place;
}

void QtControl::ReleaseHeldPlace() {
  // The pass is told to let go before the object is checked, so this also happens for a widget
  // destroyed while its place was held.
  const PixelPlace* place = pass_->Release(*this);
  if (place == nullptr || object_.isNull()) return;
  // Passed by value: the widget's events may run a pass of their own, which holds the place for
  // another widget.
  widget_->setGeometry(place->left, place->top, place->width, place->height);
}

float QtControl::PerPixel(MemberProperty property) const {
  return fitwell::qt::PerPixel(pass_->screen(), property);
}

std::string QtControl::ReadName() const {
  return NameText(Object());
}

std::int32_t QtControl::ReadIndex() const {
  const std::optional<std::int32_t> index = ReadIndexIfAny();
  // A destroyed object also yields no index; Object() then raises that it is gone before this
  // message is built.
  if (!index) Raise(NameText(Object()) + " is not a member of a control array");
  return *index;
}

std::optional<std::int32_t> QtControl::ReadIndexIfAny() const {
  if (!object_) return std::nullopt;
  const QVariant index = object_->property(kIndexProperty);
  bool is_number = false;
  // toInt also accepts text that reads as a number: "3" gives 3, while "abc" clears is_number and
  // counts as no index.
  const int value = index.isValid() ? index.toInt(&is_number) : 0;
  if (!is_number) return std::nullopt;
  return value;
}

float QtControl::ReadLength(MemberProperty property) const {
  return PixelsToTwips(PixelsOf(Widget(property).geometry(), property), PerPixel(property));
}

void QtControl::WriteLength(MemberProperty property, Twips value) {
  QWidget& widget = Widget(property);
  const int pixels = TwipsToPixels(value, PerPixel(property));
  QRect place = widget.geometry();
  switch (property) {
    case MemberProperty::Left:
      // moveLeft and moveTop shift the whole rectangle. setLeft would keep the right edge instead:
      // moving a 100 pixel wide widget from 10 to 30 would shrink it to 80.
      place.moveLeft(pixels);
      break;
    case MemberProperty::Top:
      place.moveTop(pixels);
      break;
    case MemberProperty::Width:
      place.setWidth(pixels);
      break;
    case MemberProperty::Height:
      place.setHeight(pixels);
      break;
    default:
      RaiseLacking(NameText(widget), property);
  }
  widget.setGeometry(place);
}

bool QtControl::IsFitwell() const {
  return TypeName() == "Fitwell";
}

std::string QtControl::TypeName() const {
  return TypeNameOf(Object());
}

// Turns the form's Qt events into the platform's form events.
class QtForm::EventFilter : public QObject {
 public:
  // The widget owns the filter as its QObject parent, so the filter goes with the widget if that
  // dies before the QtForm.
  EventFilter(QtForm& form, QWidget& widget) : QObject(&widget), form_(form) {
    widget.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        if (!form_.loaded_) {
          // Set before the handlers run, so a resize made inside a load handler is raised too, and
          // a nested show does not load again.
          form_.loaded_ = true;
          form_.RaiseLoad();
          form_.RaiseResize();
        }
        break;
      case QEvent::Resize:
      case QEvent::WindowStateChange:
        if (form_.loaded_) form_.RaiseResize();
        break;
      case QEvent::Close:
        closing_ = true;
        break;
      case QEvent::Hide:
        // A close that was accepted hides the form; one that was refused leaves it shown.
        if (closing_ && form_.loaded_) {
          // Both flags drop before the sinks are told, so a show that arrives while they run
          // counts as a first showing and loads again.
          closing_ = false;
          form_.loaded_ = false;
          form_.RaiseUnload();
        }
        break;
      default:
        break;
    }
    // False lets every event go on to the form, which handles it as usual.
    return false;
  }

 private:
  QtForm& form_;
  bool closing_ = false;
};

// The filter is created before loaded_ is initialized, so its constructor may only store the
// reference. The screen and window system are held by reference and must outlive this object.
QtForm::QtForm(QWidget& form, const Screen& screen, QtWindowSystem& windows)
    : form_(&form),
      screen_(screen),
      windows_(windows),
      filter_(new EventFilter(*this, form)),
      // A form that is already shown when its site is made has loaded; its controls load at once.
      loaded_(form.isVisible()),
      on_error_([](const std::string& message) { qWarning("fitwell: %s", message.c_str()); }) {}

QtForm::~QtForm() {
  // The filter refers to this object and must not outlast it while the widget lives on. If the
  // widget died first, the QPointer is null and the delete does nothing.
  delete filter_.data();
}

QWidget& QtForm::Widget() const {
  if (!form_) Raise("the form is gone");
  return *form_;
}

std::string QtForm::ReadName() const {
  // Every pass reads the name, which seldom changes: it is converted only when it has.
  const QString name = Widget().objectName();
  if (name != name_read_) {
    name_text_ = name.toStdString();
    name_read_ = name;
  }
  return name_text_;
}

std::int32_t QtForm::ReadIndex() const {
  Raise(NameText(Widget()) + " is not a member of a control array");
}

float QtForm::ReadLength(MemberProperty property) const {
  const QWidget& form = Widget();
  // Every pass reads the two sizes: each asks Qt only for what it needs.
  int pixels = 0;
  switch (property) {
    case MemberProperty::Left:
      pixels = form.frameGeometry().x();
      break;
    case MemberProperty::Top:
      pixels = form.frameGeometry().y();
      break;
    case MemberProperty::Width:
      // Qt's width() leaves the frame out, so it is added: a 400 pixel form with 16 pixels of
      // frame at 15 twips per pixel reads 416 * 15 = 6240.
      pixels = form.width() + FrameExtra(form).width();
      break;
    case MemberProperty::Height:
      pixels = form.height() + FrameExtra(form).height();
      break;
    default:
      RaiseNotALength(property);
  }
  return PixelsToTwips(pixels, PerPixel(screen_, property));
}

void QtForm::WriteLength(MemberProperty property, Twips value) {
  QWidget& form = Widget();
  const int pixels = TwipsToPixels(value, PerPixel(screen_, property));
  const QSize frame = FrameExtra(form);
  // move() places a window by its frame corner, so the coordinate that stays must come from
  // frameGeometry; with geometry() the form would drift by its frame at each write.
  const QPoint outer = form.frameGeometry().topLeft();
  switch (property) {
    case MemberProperty::Left:
      form.move(pixels, outer.y());
      break;
    case MemberProperty::Top:
      form.move(outer.x(), pixels);
      break;
    case MemberProperty::Width:
      // Undoes the sum in ReadLength: 6240 twips are 416 pixels, less 16 of frame gives 400. A
      // value smaller than the frame stops at 0 instead of going negative.
      form.resize(std::max(0, pixels - frame.width()), form.height());
      break;
    case MemberProperty::Height:
      form.resize(form.width(), std::max(0, pixels - frame.height()));
      break;
    default:
      RaiseLacking(NameText(form), property);
  }
}

std::intptr_t QtForm::ReadHwnd() const {
  return windows_.HandleOf(Widget());
}

std::int32_t QtForm::ReadWindowState() const {
  const Qt::WindowStates state = Widget().windowState();
  // Window states are flags that can be set together; a maximized window that is then minimized
  // may carry both, and it counts as minimized.
  if (state.testFlag(Qt::WindowMinimized)) return kWindowStateMinimized;
  if (state.testFlag(Qt::WindowMaximized)) return kWindowStateMaximized;
  return kWindowStateNormal;
}

void QtForm::Subscribe(FormEvents& sink) {
  // A sink already present is not added again, so it hears each event once and keeps its position.
  // Only the pointer is kept, so a sink must unsubscribe before it is destroyed.
  if (std::find(sinks_.begin(), sinks_.end(), &sink) == sinks_.end()) sinks_.push_back(&sink);
}

void QtForm::Unsubscribe(FormEvents& sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), &sink), sinks_.end());
}

void QtForm::Deliver(void (*event)(FormEvents&)) {
  RaiseAtConnected(sinks_, [&](FormEvents& sink) {
    // The catch sits inside the call for one sink, so its Error does not keep the event from the
    // others. Other exception types pass through, and with an empty handler the message is
    // dropped.
    try {
      event(sink);
    } catch (const Error& error) {
      if (on_error_) on_error_(error.what());
    }
  });
}

void QtForm::RaiseLoad() {
  Deliver([](FormEvents& sink) { sink.OnLoad(); });
}

void QtForm::RaiseResize() {
  Deliver([](FormEvents& sink) { sink.OnResize(); });
}

void QtForm::RaiseUnload() {
  Deliver([](FormEvents& sink) { sink.OnUnload(); });
}

}  // namespace fitwell::qt
