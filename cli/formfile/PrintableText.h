#pragma once

// Text from a form file as the commands print it: names and captions come from files people edit,
// and must not be able to move the cursor, start a new line or recolour the terminal, so that a
// form cannot forge lines of the output.

#include <string>
#include <string_view>

namespace fitwell::cli {

// text with every C0 and C1 control character, DEL, the line and paragraph separators and the
// bidirectional overrides written as \u0001-style escapes, as error messages already show them.
std::string Printable(std::string_view text);

}  // namespace fitwell::cli
