#pragma once

// What the definition dialog's OK would write, read from its widgets before OK, for a preview of
// the rule being edited.

#include <fitwell/Export.h>
#include <fitwell/design/FrmDefineResize.h>
#include <fitwell/model/ResizeObject.h>

namespace fitwell::design {

// Writes the dialog's choices into rule as OK would. A field OK would refuse (a minimum that is
// no number, an action not chosen) keeps the rule's own value, so that a preview follows every
// field the developer has finished.
FITWELL_EXPORT void ApplyDialogChoices(const FrmDefineResize& dialog, ResizeObject& rule);

}  // namespace fitwell::design
