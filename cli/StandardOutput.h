#pragma once

// How a command ends once it has printed: a report that standard output could not take (a full
// disk, a closed pipe) must not end as a success.

#include <string_view>

namespace fitwell::cli {

// status once what the command printed is flushed; the status of bad input, with a message under
// program's name, when standard output refused it. after_save says that the file is saved all the
// same.
int StatusOnceFlushed(std::string_view program, int status, bool after_save = false);

}  // namespace fitwell::cli
