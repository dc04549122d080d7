#pragma once

// The open operation of a Linux desktop: runs xdg-open with the address as its one argument,
// without a shell, and waits for its answer.

#include <fitwell/Export.h>
#include <fitwell/about/Desktop.h>

namespace fitwell::about {

class FITWELL_EXPORT XdgOpenDesktop : public Desktop {
 public:
  // False when xdg-open cannot be started or reports a failure.
  bool Open(const std::string& address) override;
};

}  // namespace fitwell::about
