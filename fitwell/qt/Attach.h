#pragma once

// Fitwell on a form a program builds in code: the control's widget joins the form, and the control
// is sited in a container of its own that runs the form.

#include <fitwell/control/Fitwell.h>
#include <fitwell/host/PropertyBag.h>

#include <QString>
#include <QWidget>

#include <memory>

namespace fitwell::qt {

// Adds a FitwellWidget named name to form and a control for it, loaded from stored (settings and
// rules as WriteProperties writes them) or, without it, with a newly placed control's settings:
// the form's size now as its minimum, the screen's as its maximum, and a rule that keeps every
// control in place until the program changes it. The control takes hold of the form: from the
// form's first showing its Load, Resize and Unload reach the control; on a form that is shown
// already it gets Load at once. The form size limits apply before this returns.
//
// The result owns the control and its container; releasing it ends the control (Terminate) and
// removes its widget. Failures of the control's handlers reach the caller.
std::shared_ptr<Fitwell> AttachFitwell(QWidget& form, const PropertyBag* stored = nullptr,
                                       const QString& name = QStringLiteral("Fitwell1"));

}  // namespace fitwell::qt
