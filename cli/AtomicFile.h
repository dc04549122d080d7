#pragma once

#include <filesystem>
#include <string_view>

namespace fitwell::cli {

// Writes text to a temporary file beside path and renames it over path once it is complete, so
// that a failed write leaves the old file as it was. Raises InvalidFileError naming the path and
// the reason.
void WriteTextFile(const std::filesystem::path& path, std::string_view text);

}  // namespace fitwell::cli
