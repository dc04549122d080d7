#pragma once

#include <stdexcept>

namespace fitwell::cli {

// A file that cannot be read or written, is not valid JSON, or does not describe a form or
// scenario.
class InvalidFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace fitwell::cli
