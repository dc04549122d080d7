#pragma once

// The window system of one in-memory user-interface thread: windows with handles, the window
// procedure installed on each, message sending, and the tracking-size query of a border drag.
//
// The chains, handles and procedure identifiers are WindowProcedures'. A window's own procedure
// keeps a log of the messages it receives and answers them with the default handling, which answers
// 0. Calling a procedure identifier that names no procedure fails with Raise().

#include <fitwell/Export.h>
#include <fitwell/host/WindowProcedures.h>
#include <fitwell/host/WindowSystem.h>

#include <map>
#include <vector>

namespace fitwell::memory {

class FITWELL_EXPORT InMemoryWindowSystem : public WindowSystem {
 public:
  struct Message {
    WindowHandle window;
    std::uint32_t message;
    WindowParam wparam;
    WindowLParam lparam;
  };

  // The platform's CreateWindow: a new window with a procedure of its own; handles count from
  // 1001 upward.
  WindowHandle NewWindow();

  // A null procedure has no identifier: 0.
  WindowProcId IdOf(WindowProcedure procedure) override;
  // As on the platform, a handle that names no window or an index other than kGwlWndProc changes
  // nothing and returns 0.
  WindowProcId SetWindowLongA(WindowHandle window, std::int32_t index,
                              WindowProcId new_procedure) override;
  WindowResult CallWindowProcA(WindowProcId procedure, WindowHandle window, std::uint32_t message,
                               WindowParam wparam, WindowLParam lparam) override;
  WindowResult DefWindowProcA(WindowHandle window, std::uint32_t message, WindowParam wparam,
                              WindowLParam lparam) override;
  void MoveBytes(void* destination, const void* source, std::size_t length) override;

  // The procedure installed on the window now, and the one it was created with; 0 for a handle
  // that names no window.
  WindowProcId InstalledProcedure(WindowHandle window) const;
  WindowProcId OwnProcedure(WindowHandle window) const;
  // The platform's SendMessage: sends a message to the procedure installed on the window; 0 for a
  // handle that names no window.
  WindowResult SendWindowMessage(WindowHandle window, std::uint32_t message, WindowParam wparam,
                                 WindowLParam lparam);
  // The messages each window's own procedure received, oldest first, with the handle each was
  // called for. Fails for a handle that names no window.
  const std::vector<Message>& OwnProcedureLog(WindowHandle window) const;

  // What a drag of the window's border toward asked (pixels) ends at: a MINMAXINFO with
  // ptMinTrackSize (0, 0) and ptMaxTrackSize max_track is sent as kWmGetMinMaxInfo to the
  // installed procedure, and the asked size is clamped into the answer's track sizes, per axis. An
  // answer whose minimum exceeds its maximum ends the drag at the minimum. Fails for a handle that
  // names no window.
  POINT TrackSize(WindowHandle window, POINT asked, POINT max_track);

 private:
  WindowProcedures procedures_;
  // What each window's own procedure received.
  std::map<WindowHandle, std::vector<Message>> logs_;
};

}  // namespace fitwell::memory
