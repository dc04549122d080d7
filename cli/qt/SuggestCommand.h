#pragma once

// fitwell-qt suggest: fitwell suggest on a Qt Designer form (.ui), which with write changes only
// the Fitwell's settings string.

#include <cli/Suggest.h>

#include <filesystem>

namespace fitwell::cli::qt {

// Suggests rules as fitwell suggest does for the form the .ui stands for, the members' kinds
// taken from their Qt classes. With write it replaces the Fitwell's settings string, holding the
// file's lock from the read to the rename; settings that come out as they were stored leave the
// file as it was. Needs a QApplication. Raises as SuggestRules does, leaving the file as it was.
SuggestedRules SuggestUiForm(const std::filesystem::path& path, bool write, bool keep);

}  // namespace fitwell::cli::qt
