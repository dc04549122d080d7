#include <fitwell/qt/Attach.h>

#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/memory/InMemoryPropertyBag.h>
#include <fitwell/qt/FitwellWidget.h>
#include <fitwell/qt/host/QtContainer.h>

#include <QPointer>

namespace fitwell::qt {

namespace {

// The control with what it is sited in; the control goes first.
struct Attached {
  Attached(QWidget& form, const QString& name)
      : widget(new FitwellWidget(form, true)), container(form, widget, true) {
    widget->setObjectName(name);
  }
  ~Attached() {
    SkipStepOnFailure([&] { control->Terminate(); });
    control.reset();
    delete widget.data();
  }

  QPointer<FitwellWidget> widget;
  QtContainer container;
  std::shared_ptr<Fitwell> control;
};

}  // namespace

std::shared_ptr<Fitwell> AttachFitwell(QWidget& form, const PropertyBag* stored,
                                       const QString& name) {
  // The platform window, made now, knows the frame the form's outer size includes.
  form.winId();
  auto attached = std::make_shared<Attached>(form, name);
  attached->control = dispatch::CreateObject(dispatch::kFitwellProgId, attached->container).control;
  Fitwell& control = *attached->control;
  if (stored != nullptr) {
    control.ReadProperties(*stored);
  } else {
    // A control placed at design time and then run: its new settings, stored and loaded.
    control.InitProperties();
    memory::InMemoryPropertyBag placed;
    control.WriteProperties(placed);
    control.ReadProperties(placed);
  }
  control.Resize();
  QtWindowSystem& windows = attached->container.site().windows();
  windows.ApplyTrackingLimits(windows.HandleOf(form));
  if (attached->container.form().loaded()) control.FormLoad();
  return std::shared_ptr<Fitwell>(attached, &control);
}

}  // namespace fitwell::qt
