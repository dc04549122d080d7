/*
 * Creates the widget on the form's window and wraps its control in a shared pointer whose release
 * deletes the widget.
 */
#include <fitwell/qt/Attach.h>

#include <fitwell/host/Failure.h>
#include <fitwell/qt/FitwellWidget.h>

#include <QPointer>

namespace fitwell::qt {

std::shared_ptr<Fitwell> AttachFitwell(QWidget& form, const PropertyBag* stored,
                                       const QString& name) {
  auto* widget = new FitwellWidget(form.window(), stored);
  widget->setObjectName(name);
  Fitwell* control = widget->control();
  if (control == nullptr) Raise("Fitwell could not be placed on " + name.toStdString());
  // The widget goes when the result is released, or with its form, whichever is first.
  auto holder = std::shared_ptr<QPointer<FitwellWidget>>(new QPointer<FitwellWidget>(widget),
                                                         [](QPointer<FitwellWidget>* held) {
                                                           // If the form has already deleted the widget, the
                                                           // QPointer reads null and this delete does nothing.
                                                           delete held->data();
                                                           delete held;
                                                         });
  // The aliasing constructor points at the control but counts references on holder, so the widget
  // stays until the last copy goes.
  return std::shared_ptr<Fitwell>(holder, control);
}

}  // namespace fitwell::qt
