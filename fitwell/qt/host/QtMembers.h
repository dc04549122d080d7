#pragma once

// The members of a Qt form, late-bound as the platform reaches them. A member's Name is its
// objectName and its Index the dynamic property "Index" (absent outside a control array, and the
// read then fails). Left, Top, Width and Height are its geometry in twips: logical pixels times the
// screen's twips per pixel; writing one moves the widget, rounded to whole pixels. A member without
// a place on the form (a QObject that is no widget, such as a timer) lacks the four lengths. The
// form's Width and Height are its outer size, frame included.

#include <fitwell/Export.h>
#include <fitwell/host/Form.h>
#include <fitwell/host/Screen.h>
#include <fitwell/qt/host/QtResizePass.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fitwell::qt {

class QtWindowSystem;

// The dynamic properties of a member: its index in a control array, and the platform's name of its
// type where Qt's class does not say it (a picture box is a QLabel, a timer a QTimer).
inline constexpr char kIndexProperty[] = "Index";
inline constexpr char kTypeProperty[] = "fitwellType";

// The type property when it is set; else the platform's name of the widget's class ("TextBox" for a
// QLineEdit, "CommandButton" for a QPushButton, ...), else Qt's class name.
FITWELL_EXPORT std::string TypeNameOf(const QObject& object);

// A control of a form: a widget, or an object with the type property. While a pass of its form
// runs (QtResizePass), the engine asks for the widget's held place: the widget's geometry, whose
// size the place keeps between the widget's minimum and maximum size as setGeometry keeps it, so
// that reads return what the widget will have. Releasing it gives the widget that place with one
// setGeometry. Every other read and write reaches the widget at once.
class FITWELL_EXPORT QtControl : public Member {
 public:
  QtControl(QObject& object, std::shared_ptr<QtResizePass> pass);
  QtControl(const QtControl&) = delete;
  QtControl& operator=(const QtControl&) = delete;

  // Every read and write fails once the object is gone.
  std::string ReadName() const override;
  std::int32_t ReadIndex() const override;
  std::optional<std::int32_t> ReadIndexIfAny() const override;
  float ReadLength(MemberProperty property) const override;
  void WriteLength(MemberProperty property, Twips value) override;
  // The held place during a pass; null outside one, for an object that is no widget or is gone,
  // and when the screen's twips per pixel are unknown.
  PixelPlace* HeldPlace() override;
  void ReleaseHeldPlace() override;
  bool IsFitwell() const override;
  std::string TypeName() const override;

  QObject* object() const { return object_.data(); }

 private:
  QObject& Object() const;
  QWidget& Widget(MemberProperty property) const;
  // Why a length cannot be read or written: the object is gone, or it is no widget.
  [[noreturn, gnu::cold, gnu::noinline]] void RaiseNoPlace(MemberProperty property) const;
  float PerPixel(MemberProperty property) const;

  QPointer<QObject> object_;
  // The object as a widget, or null; valid while object_ is.
  QWidget* widget_;
  // Holds the widget's place while the engine is at it, with its size limits as the engine
  // reached it: nothing changes them while it holds.
  std::shared_ptr<QtResizePass> pass_;
};

// A form: a top-level widget. Its events come from an event filter on it: Load at the first
// showing (and the first after each close), then Resize; Resize at each resize and window state
// change while it is loaded; Unload when it closes.
class FITWELL_EXPORT QtForm : public Form {
 public:
  // Where a failure raised by a subscriber's handler goes: the platform reports it as an error of
  // the control and goes on.
  using ErrorHandler = std::function<void(const std::string& message)>;

  QtForm(QWidget& form, const Screen& screen, QtWindowSystem& windows);
  ~QtForm() override;
  QtForm(const QtForm&) = delete;
  QtForm& operator=(const QtForm&) = delete;

  std::string ReadName() const override;
  std::int32_t ReadIndex() const override;
  std::optional<std::int32_t> ReadIndexIfAny() const override { return std::nullopt; }
  float ReadLength(MemberProperty property) const override;
  void WriteLength(MemberProperty property, Twips value) override;
  bool IsFitwell() const override { return false; }
  std::string TypeName() const override { return "Form"; }
  std::intptr_t ReadHwnd() const override;
  std::int32_t ReadWindowState() const override;
  // The events reach the subscribers in the order they subscribed. A sink that subscribes while an
  // event is delivered gets the next one; one that unsubscribes gets no more.
  void Subscribe(FormEvents& sink) override;
  void Unsubscribe(FormEvents& sink) override;

  QWidget* widget() const { return form_.data(); }
  // Whether Load has been raised since the form was created or last closed; true from the start for
  // a form that was shown already.
  bool loaded() const { return loaded_; }
  // By default a failure is written as a Qt warning.
  void set_error_handler(ErrorHandler handler) { on_error_ = std::move(handler); }

  // Raised by the event filter; public for programs that drive a form by hand.
  void RaiseLoad();
  void RaiseResize();
  void RaiseUnload();

 private:
  class EventFilter;
  QWidget& Widget() const;
  void Deliver(void (*event)(FormEvents&));

  QPointer<QWidget> form_;
  const Screen& screen_;
  QtWindowSystem& windows_;
  QPointer<EventFilter> filter_;
  bool loaded_;
  std::vector<FormEvents*> sinks_;
  ErrorHandler on_error_;
  // The name as last read, and its text.
  mutable QString name_read_;
  mutable std::string name_text_;
};

}  // namespace fitwell::qt
