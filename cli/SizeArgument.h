#pragma once

// The --size argument of the commands: WIDTHxHEIGHT in twips, such as 9000x6000.

#include <cli/FormSize.h>

#include <CLI/CLI.hpp>

#include <string>

namespace fitwell::cli {

// Throws CLI::ValidationError naming --size when the text is not a size within the float32 range.
FormSize ParseSizeArgument(const std::string& text);

}  // namespace fitwell::cli
