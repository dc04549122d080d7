#pragma once

// The open operation of a Windows desktop: the shell's ShellExecuteW with the verb "open", the
// address in UTF-16, no parameters and no working directory, the new window shown.

#include <fitwell/Export.h>
#include <fitwell/about/Desktop.h>
#include <fitwell/host/WindowSystem.h>

namespace fitwell::about {

class FITWELL_EXPORT ShellExecuteDesktop : public Desktop {
 public:
  // The window that owns what the shell shows (its messages, the new window); 0 for none.
  explicit ShellExecuteDesktop(WindowHandle owner = 0) : owner_(owner) {}

  // False when the address is not UTF-8 or the shell reports a failure.
  bool Open(const std::string& address) override;

 private:
  WindowHandle owner_;
};

}  // namespace fitwell::about
