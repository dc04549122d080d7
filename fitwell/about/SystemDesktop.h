#pragma once

// The desktop's open operation of the system the library is built for: the shell's on Windows,
// xdg-open elsewhere.

#ifdef _WIN32
#include <fitwell/about/ShellExecuteDesktop.h>
#else
#include <fitwell/about/XdgOpenDesktop.h>
#endif

namespace fitwell::about {

#ifdef _WIN32
using SystemDesktop = ShellExecuteDesktop;
#else
using SystemDesktop = XdgOpenDesktop;
#endif

}  // namespace fitwell::about
