#pragma once

// The --size argument of the commands: WIDTHxHEIGHT in twips, such as 9000x6000; and edit's form
// size limits, WIDTHxHEIGHT in whole twips.

#include <cli/Edit.h>
#include <cli/FormSize.h>

#include <CLI/CLI.hpp>

#include <string>

namespace fitwell::cli {

// Throws CLI::ValidationError naming --size when the text is not a size within the float32 range.
FormSize ParseSizeArgument(const std::string& text);

// Throws CLI::ValidationError naming option when the text is not two whole numbers of twips within
// the 32-bit range, and says so of lengths in pixels (a px suffix), which a form file does not
// hold.
FormLimit ParseFormLimitArgument(const std::string& option, const std::string& text);

}  // namespace fitwell::cli
