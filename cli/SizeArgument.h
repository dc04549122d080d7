#pragma once

// The --size argument of the commands: WIDTHxHEIGHT in twips, such as 9000x6000; and edit's form
// size limits, WIDTHxHEIGHT in whole twips.

#include <cli/Edit.h>
#include <cli/FormSize.h>

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace fitwell::cli {

// Throws CLI::ValidationError naming --size when the text is not a size within the float32 range.
FormSize ParseSizeArgument(const std::string& text);

// Throws CLI::ValidationError naming option when the text is not two whole numbers of twips within
// the 32-bit range. Lengths in pixels (a px suffix) are taken at twips_per_pixel for a form laid
// out in pixels; with 0, for a form file, which holds twips, they are refused saying so.
FormLimit ParseFormLimitArgument(const std::string& option, const std::string& text,
                                 std::int32_t twips_per_pixel = 0);

}  // namespace fitwell::cli
