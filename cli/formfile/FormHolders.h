#pragma once

// Where each member of a form file lies: the member that holds it, the page of that member it is
// on, and the area it lies in when that member gives one (a scroll area's contents), as check and
// preview judge its place.

#include <cli/formfile/FormFile.h>
#include <fitwell/design/LayoutPreview.h>

namespace fitwell::cli {

// By the member's rule key (cmdGo.2); the form's members are copied, so the form may go.
design::ContainerOf HoldersOf(const FormFile& form);

}  // namespace fitwell::cli
