#pragma once

// fitwell-qt run: a form file or a .ui opened as a real window, its Fitwell controls loaded from
// their stored settings; or, with screenshots, rendered at each size and written as PNG files.

#include <cli/FormSize.h>
#include <cli/formfile/FormFile.h>
#include <cli/qt/ShownForm.h>

#include <optional>
#include <string>
#include <vector>

namespace fitwell::cli::qt {

struct Screenshot {
  std::string path;  // the PNG file to write
  // The form's outer size in twips; none: the size the form is shown with, its design size.
  std::optional<FormSize> size;
};

// Needs a QApplication. Without screenshots it shows the window and runs the event loop until the
// window closes; with them it resizes the window to each size in turn and writes each picture,
// raising InvalidFileError for one that cannot be written. Returns the process's exit status.
int RunForm(ShownForm& window, const std::vector<Screenshot>& screenshots);

}  // namespace fitwell::cli::qt
