#pragma once

// The window procedure chains of one window system: each window's handle, the procedure it was
// created with and the one installed on it now, and the procedures of ours installed by IdOf.
// Handles count from 1001 upward; procedure identifiers from 1 upward in the order they are first
// needed (a window's own procedure when the window is added, a procedure of ours when IdOf first
// sees it), as a window system implementation hands them out. Each window system keeps its chains
// here and adds only what its platform does with them.

#include <fitwell/Export.h>
#include <fitwell/host/WindowSystem.h>

#include <map>
#include <optional>

namespace fitwell {

class FITWELL_EXPORT WindowProcedures {
 public:
  // A new window, its own procedure installed.
  WindowHandle AddWindow();
  bool HasWindow(WindowHandle window) const;

  // The identifier of a procedure of ours, the same on every call; 0 for a null procedure.
  WindowProcId IdOf(WindowProcedure procedure);
  // SetWindowLongA's bookkeeping: installs the procedure on the window and returns the one it
  // replaces; nothing for a handle that names no window or an index other than kGwlWndProc, which
  // change nothing.
  std::optional<WindowProcId> Install(WindowHandle window, std::int32_t index,
                                      WindowProcId procedure);

  // The procedure installed on the window now, and the one it was created with; 0 for a handle
  // that names no window.
  WindowProcId Installed(WindowHandle window) const;
  WindowProcId Own(WindowHandle window) const;
  // Whether the window's own procedure is the installed one; false for a handle that names no
  // window.
  bool OwnInstalled(WindowHandle window) const;

  // The window whose own procedure this is, if it is one.
  std::optional<WindowHandle> OwnerOf(WindowProcId procedure) const;
  // Calls the procedure of ours with this identifier; fails with Raise() for an identifier that
  // names no procedure.
  WindowResult CallOurs(WindowProcId procedure, WindowHandle window, std::uint32_t message,
                        WindowParam wparam, WindowLParam lparam) const;

 private:
  struct Chain {
    WindowProcId own;
    WindowProcId installed;
  };

  WindowProcId next_id_ = 1;
  WindowHandle next_handle_ = 1001;
  std::map<WindowHandle, Chain> windows_;
  std::map<WindowProcId, WindowHandle> own_;
  std::map<WindowProcId, WindowProcedure> ours_;
};

}  // namespace fitwell
