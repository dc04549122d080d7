/*
 * Flushes standard output and turns the command's status into kBadInput, with a message on
 * standard error, when the stream has failed.
 */
#include <cli/StandardOutput.h>

#include <cli/ExitStatus.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace fitwell::cli {

int StatusOnceFlushed(std::string_view program, int status, bool after_save) {
  std::cout.flush();
  if (std::cout) return status;
  std::cerr << program << ": " << (after_save ? "the edit is saved, but " : "")
            << "cannot write to standard output: " << std::strerror(errno) << '\n';
  return kBadInput;
}

}  // namespace fitwell::cli
