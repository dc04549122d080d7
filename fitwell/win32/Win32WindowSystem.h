#pragma once

// The window system of one Win32 user-interface thread: real subclassing. A procedure's identifier
// is its address, a window handle is the HWND, and installing a procedure replaces the window's
// procedure with SetWindowLongPtrW, so that the procedure the window had before gets every message
// the installed one passes on through CallWindowProcW. On 64-bit Windows handles and procedures are
// pointer-wide, which the 32-bit SetWindowLongA and CallWindowProcA cannot hold; the calls here
// keep their names, as the window table calls them by these names on every platform.

#include <fitwell/Export.h>
#include <fitwell/host/WindowSystem.h>

namespace fitwell::win32 {

class FITWELL_EXPORT Win32WindowSystem : public WindowSystem {
 public:
  // The window table of form size enforcement is one per thread and keeps one window system, so
  // the forms of a thread share this one.
  static Win32WindowSystem& ForThisThread();

  // The procedure's address: the window procedure signature of 64-bit Windows is the same.
  WindowProcId IdOf(WindowProcedure procedure) override;
  // SetWindowLongPtrW with GWLP_WNDPROC; any other index, or a handle that names no window of
  // this process, changes nothing and returns 0.
  WindowProcId SetWindowLongA(WindowHandle window, std::int32_t index,
                              WindowProcId new_procedure) override;
  // CallWindowProcW and DefWindowProcW.
  WindowResult CallWindowProcA(WindowProcId procedure, WindowHandle window, std::uint32_t message,
                               WindowParam wparam, WindowLParam lparam) override;
  WindowResult DefWindowProcA(WindowHandle window, std::uint32_t message, WindowParam wparam,
                              WindowLParam lparam) override;
  void MoveBytes(void* destination, const void* source, std::size_t length) override;

  // The procedure installed on the window now; 0 for a handle that names no window.
  static WindowProcId InstalledProcedure(WindowHandle window);
};

}  // namespace fitwell::win32
