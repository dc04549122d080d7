#pragma once

// fitwell-qt edit: fitwell edit on a Qt Designer form (.ui), which changes only the edited
// Fitwell's settings string.

#include <cli/Edit.h>

#include <filesystem>

namespace fitwell::cli::qt {

// Edits the Fitwell's settings and rule as fitwell edit does on the form the .ui stands for, and
// replaces its settings string, holding the file's lock from the read to the rename; an edit that
// leaves the stored values as they were leaves the file as it was. Needs a QApplication. Raises
// InvalidFileError and EditRefusedError, leaving the file as it was.
EditedForm EditUiForm(const std::filesystem::path& path, const RuleEdit& edit);

}  // namespace fitwell::cli::qt
