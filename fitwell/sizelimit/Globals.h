#pragma once

// Form size enforcement's window table and window procedure. The module knows nothing of forms or
// controls, only window handles and pixel sizes. Every failure in here is ignored.
//
// The table exists once per user-interface thread, and ends with it: the window procedure runs on
// its window's thread and so finds that thread's entries.

#include <fitwell/Export.h>
#include <fitwell/host/WindowSystem.h>

#include <cstdint>
#include <vector>

// Globals is the module name stored forms and automation callers know.
namespace fitwell::Globals {

// Six columns indexed together from 0 to LastHookIndex(). Entry 0 never belongs to a window;
// entries are never removed or reused, and unhooking clears only the handle and the procedure.
struct FITWELL_EXPORT WindowTable {
  std::vector<WindowHandle> HookedWindows;
  std::vector<WindowProcId> PreviousWindowProcs;
  std::vector<std::int32_t> MinTrackWidths;
  std::vector<std::int32_t> MinTrackHeights;
  std::vector<std::int32_t> MaxTrackWidths;
  std::vector<std::int32_t> MaxTrackHeights;
  // The thread's window system, which the window procedure passes messages through.
  WindowSystem* windows = nullptr;

  std::int32_t LastHookIndex() const { return static_cast<std::int32_t>(HookedWindows.size()) - 1; }
};

// This thread's table, or null before the first hooking.
FITWELL_EXPORT const WindowTable* CurrentWindowTable();
// Forgets this thread's table, as a new thread starts without one.
FITWELL_EXPORT void DropWindowTable();

// Subclasses the window with SizeLimitWindowProc and the given limits in pixels; a window that is
// in the table already only takes the new limits. The table keeps the window system for the window
// procedure. A null handle names no window: it creates the table but adds no entry.
FITWELL_EXPORT void HookWindow(WindowSystem& windows, WindowHandle hWnd, std::int32_t MinWidth,
                               std::int32_t MinHeight, std::int32_t MaxWidth,
                               std::int32_t MaxHeight);
// Reinstalls the window's previous procedure and clears its entry; an unknown window is ignored.
FITWELL_EXPORT void UnhookWindow(WindowSystem& windows, WindowHandle hWnd);
// Answers WM_GETMINMAXINFO from the table and passes every other message on to the procedure it
// replaced. For a window without an entry, WM_GETMINMAXINFO gets the default handling with the
// structure untouched and any other message is answered with 0; without a table every message is
// answered with 0. A failure while answering is answered with 0.
FITWELL_EXPORT WindowResult SizeLimitWindowProc(WindowHandle hWnd, std::uint32_t uMsg,
                                                WindowParam wParam, WindowLParam lParam);

}  // namespace fitwell::Globals
