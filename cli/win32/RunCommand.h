#pragma once

// fitwell-win32 run: a form file's form as real windows, printed at each size as fitwell preview
// prints it, or pictured at each size.

#include <cli/FormSize.h>
#include <cli/formfile/FormFile.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fitwell::cli::win32 {

// Shows the form and prints what fitwell preview prints for the same form and sizes, read back
// from the windows: the load, the first showing where it brings the form within its limits, then
// one step a size. Returns the process's exit status.
int PrintForm(const FormFile& file, const std::vector<FormSize>& sizes, std::ostream& out);

struct Screenshot {
  std::string path;  // the PNG file to write
  // The form's outer size in twips; none: the size it is shown with.
  std::optional<FormSize> size;
};

// Shows the form, resizes it to each size in turn and writes each picture. Without screenshots it
// runs the message loop until the form closes.
int RunForm(const FormFile& file, const std::vector<Screenshot>& screenshots);

}  // namespace fitwell::cli::win32
