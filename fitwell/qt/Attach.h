#pragma once

// Fitwell on a form a program builds in code, held by a handle rather than by the form: a
// FitwellWidget (FitwellWidget.h) that the result owns. Most programs want the widget itself,
// which lives and dies with its form.

#include <fitwell/Export.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/host/PropertyBag.h>

#include <QString>
#include <QWidget>

#include <memory>

namespace fitwell::qt {

// Adds a FitwellWidget named name to the window of form and returns its control, loaded from
// stored (settings and rules as WriteProperties writes them) or, without it, with a newly placed
// control's settings: the form's size now as its minimum, the screen's as its maximum, and a rule
// for every widget that keeps it in place until the program changes it. The control takes hold of
// the form: from the form's next showing its Load, Resize and Unload reach the control; on a form
// that is shown already it loads at once. The form size limits apply before this returns.
//
// The result owns the control: releasing it ends the control (Terminate) and removes its widget,
// so dropping it at once is a mistake the compiler reports.
[[nodiscard]] FITWELL_EXPORT std::shared_ptr<Fitwell> AttachFitwell(
    QWidget& form, const PropertyBag* stored = nullptr,
    const QString& name = QStringLiteral("Fitwell1"));

}  // namespace fitwell::qt
