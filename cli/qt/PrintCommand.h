#pragma once

// fitwell-qt run FORM --print: the form in a real window, printed after it is shown and after each
// size exactly as fitwell preview prints the same form, every length read back from the widgets.

#include <cli/FormSize.h>
#include <cli/formfile/FormFile.h>
#include <cli/qt/ShownForm.h>

#include <ostream>
#include <vector>

namespace fitwell::cli::qt {

// Needs a QApplication. Returns the process's exit status.
int PrintForm(ShownForm& window, const std::vector<FormSize>& sizes, std::ostream& out);

}  // namespace fitwell::cli::qt
