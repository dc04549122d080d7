#pragma once

// The range check of a form's lengths that every command but simulate makes before it runs a
// form: a length no 32-bit integer can hold would stop the Fitwell reading it, which would then
// move nothing and report nothing.

#include <cli/formfile/FormFile.h>

#include <string>

namespace fitwell::cli {

// Raises InvalidFileError naming the file, the place, the control, the property and the value of
// the first length of the screen, the host form or a member beyond kLongestTwips either way.
void RefuseLengthsBeyondTwips(const FormFile& form, const std::string& file_name);

}  // namespace fitwell::cli
