#pragma once

// The check command: a form run at its minimum form size, its design size, the size its first
// showing holds it to when its design size is outside its limits, its maximum (or the screen) and
// any given sizes, with each control that leaves the form, loses its width or height, or newly
// overlaps another control reported. A front end that reads other form files (fitwell-qt check for
// .ui files) turns them into a FormFile and calls the same two functions.

#include <cli/FormFile.h>
#include <cli/Preview.h>
#include <fitwell/design/LayoutPreview.h>

#include <ostream>
#include <vector>

namespace fitwell::cli {

struct CheckedSize {
  design::PreviewSize size;
  std::vector<design::LayoutFinding> findings;
};

// The form's first Fitwell member's rules at each size, in the order named, a size already
// checked once; raises InvalidFileError for a form without a Fitwell member and
// CLI::ValidationError for a given size that is no whole number of twips.
std::vector<CheckedSize> CheckForm(const FormFile& form, const std::vector<FormSize>& given);

// One line per finding naming the control, the size and what is wrong, or with json one JSON
// object per line; a clean form gets one line saying so, or none with json. True when clean.
bool PrintCheck(const std::vector<CheckedSize>& checked, bool json, std::ostream& out);

}  // namespace fitwell::cli
