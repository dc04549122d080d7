#pragma once

// The window system of one Qt user-interface thread. Each window a form's handle is asked of gets
// an event filter that stands for its window procedure chain: the procedure installed on it, the
// one it was created with, and the tracking-size query. Qt has no such query at the start of a
// border drag, so the answer is given to Qt ahead of time: the installed procedure is asked with
// WM_GETMINMAXINFO and its ptMinTrackSize and ptMaxTrackSize (outer size, pixels) become the
// window's minimum and maximum size, which the window manager and QWidget::resize hold it to. A
// window that has not been shown yet gets them once its first showing is over, so that it opens
// at its own size, its form loads at that size, and a size outside the limits is then brought
// within them by a resize, as a user's drag would be. Reinstalling the window's own procedure gives
// the window back the limits it had before.
//
// The chains, handles and procedure identifiers are WindowProcedures', as in the in-memory window
// system; a window is added when its handle is first asked for. A window's own procedure answers
// every message with the default handling, 0, and leaves the tracking limits as they are. Calling
// an identifier that names no procedure fails with Raise().

#include <fitwell/Export.h>
#include <fitwell/host/WindowProcedures.h>
#include <fitwell/host/WindowSystem.h>

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <map>

namespace fitwell::qt {

// What the frame adds to a window's size: Qt's minimum and maximum sizes leave it out, a form's
// outer size and the tracking sizes include it. Before the window is shown, what its platform
// window says (zero on a desktop whose window manager has not framed it yet, and without one).
FITWELL_EXPORT QSize FrameExtra(const QWidget& window);

class FITWELL_EXPORT QtWindowSystem : public WindowSystem {
 public:
  // The window table of form size enforcement is one per thread and keeps one window system, so the
  // forms of a thread share this one.
  static QtWindowSystem& ForThisThread();

  // The window's handle; the first call registers the window. Never 0.
  WindowHandle HandleOf(QWidget& window);
  // The window of a handle; null for a handle that names no window or a window that is gone.
  QWidget* WindowOf(WindowHandle window) const;

  WindowProcId IdOf(WindowProcedure procedure) override;
  // As on the platform, a handle that names no window or an index other than kGwlWndProc changes
  // nothing and returns 0. Reinstalling the window's own procedure restores its limits at once; any
  // other procedure is asked for its limits once the current event is over, as the caller may not
  // be ready to answer before it returns.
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

  // Asks the installed procedure for the window's tracking limits and applies them now; a window
  // with its own procedure keeps the limits it had. Nothing for a handle that names no window, a
  // window that is gone, or one not shown yet (its first showing asks). A failing procedure
  // raises.
  void ApplyTrackingLimits(WindowHandle window);
  // The same once the current event is over; requests made meanwhile make one query.
  void ScheduleTrackingLimits(WindowHandle window);

 private:
  class WindowFilter;
  struct Window {
    QPointer<QWidget> widget;
    QPointer<WindowFilter> filter;
    // Shown at least once since it was registered.
    bool shown = false;
    // The limits the window had before a procedure of ours was installed.
    bool limited = false;
    QSize original_minimum;
    QSize original_maximum;
  };

  void RestoreLimits(Window& window);

  WindowProcedures procedures_;
  std::map<WindowHandle, Window> windows_;
};

}  // namespace fitwell::qt
