#pragma once

// What form size enforcement needs of the desktop window system: replacing a window's window
// procedure, passing a message on to a given procedure, the default handling of a message, and
// the tracking-size query with its structure.
//
// A window procedure is known by an identifier, as the platform knows it by its address: a
// distinct positive value per procedure (0 none). Identifiers, handles and message parameters are
// pointer-wide, where the platform's 32-bit interface held them in 32 bits.
//
// Names that <windows.h> defines as macros are renamed, so that a Windows program can include
// both; each says which platform name it stands for.

#include <fitwell/Export.h>

#include <cstddef>
#include <cstdint>

namespace fitwell {

using WindowHandle = std::intptr_t;
using WindowProcId = std::intptr_t;
using WindowParam = std::uintptr_t;
using WindowLParam = std::intptr_t;
using WindowResult = std::intptr_t;
using WindowProcedure = WindowResult (*)(WindowHandle window, std::uint32_t message,
                                         WindowParam wparam, WindowLParam lparam);

// The platform's GWL_WNDPROC.
inline constexpr std::int32_t kGwlWndProc = -4;
// The platform's WM_GETMINMAXINFO, the tracking-size query; lparam points at a MINMAXINFO.
inline constexpr std::uint32_t kWmGetMinMaxInfo = 0x24;

struct FITWELL_EXPORT POINT {
  std::int32_t x;
  std::int32_t y;
};

// The query's 40-byte structure: x is always the width, y the height.
struct FITWELL_EXPORT MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
static_assert(sizeof(MINMAXINFO) == 40);

class FITWELL_EXPORT WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // The identifier under which a procedure of ours can be installed; the same on every call for
  // the same procedure.
  virtual WindowProcId IdOf(WindowProcedure procedure) = 0;
  // With kGwlWndProc: installs the procedure on the window and returns the one it replaces.
  virtual WindowProcId SetWindowLongA(WindowHandle window, std::int32_t index,
                                      WindowProcId new_procedure) = 0;
  virtual WindowResult CallWindowProcA(WindowProcId procedure, WindowHandle window,
                                       std::uint32_t message, WindowParam wparam,
                                       WindowLParam lparam) = 0;
  virtual WindowResult DefWindowProcA(WindowHandle window, std::uint32_t message,
                                      WindowParam wparam, WindowLParam lparam) = 0;
  // The platform's RtlMoveMemory, a byte copy.
  virtual void MoveBytes(void* destination, const void* source, std::size_t length) = 0;
};

}  // namespace fitwell
