#pragma once

// The window procedure identifiers of one window system: each window's own procedure and the
// procedures of ours installed by IdOf, numbered from 1 upward in the order they are first needed,
// as a window system implementation hands them out.

#include <fitwell/Export.h>
#include <fitwell/host/WindowSystem.h>

#include <map>
#include <optional>

namespace fitwell {

class FITWELL_EXPORT WindowProcedures {
 public:
  // A new identifier for the own procedure of window.
  WindowProcId NewOwn(WindowHandle window);
  // The identifier of a procedure of ours, the same on every call; 0 for a null procedure.
  WindowProcId IdOf(WindowProcedure procedure);
  // The window whose own procedure this is, if it is one.
  std::optional<WindowHandle> OwnerOf(WindowProcId procedure) const;
  // Calls the procedure of ours with this identifier; fails with Raise() for an identifier that
  // names no procedure.
  WindowResult CallOurs(WindowProcId procedure, WindowHandle window, std::uint32_t message,
                        WindowParam wparam, WindowLParam lparam) const;

 private:
  WindowProcId next_id_ = 1;
  std::map<WindowProcId, WindowHandle> own_;
  std::map<WindowProcId, WindowProcedure> ours_;
};

}  // namespace fitwell
