#pragma once

// The desktop's open operation: shows a web address in the default browser, owned by the asking
// window, and says whether it could.

#include <fitwell/Export.h>

#include <string>

namespace fitwell::about {

class FITWELL_EXPORT Desktop {
 public:
  virtual ~Desktop() = default;
  // False when the address could not be opened.
  virtual bool Open(const std::string& address) = 0;
};

}  // namespace fitwell::about
