#include <fitwell/win32/Win32WindowSystem.h>

#include <fitwell/win32/Win32Container.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace fitwell::win32 {

static_assert(sizeof(WindowProcId) == sizeof(LONG_PTR) && sizeof(WindowHandle) == sizeof(HWND),
              "handles and procedures are pointer-wide");

namespace {

HWND Hwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}

}  // namespace

Win32WindowSystem& Win32WindowSystem::ForThisThread() {
  thread_local Win32WindowSystem windows;
  return windows;
}

WindowProcId Win32WindowSystem::IdOf(WindowProcedure procedure) {
  return reinterpret_cast<WindowProcId>(procedure);
}

WindowProcId Win32WindowSystem::SetWindowLongA(WindowHandle window, std::int32_t index,
                                               WindowProcId new_procedure) {
  if (index != GWLP_WNDPROC || !IsWindow(Hwnd(window))) return 0;
  // The windows a program leaves open at its exit are destroyed by the system after the library's
  // own objects are gone, the window table among them; a window procedure of ours must not run
  // then. So the forms still open are closed first, while the table is whole: registered here, on
  // the first subclassing, after the table was made, the closing runs before its end.
  static const bool closing_registered = std::atexit([] { Win32FormSite::CloseAll(); }) == 0;
  static_cast<void>(closing_registered);
  return SetWindowLongPtrW(Hwnd(window), GWLP_WNDPROC, new_procedure);
}

WindowResult Win32WindowSystem::CallWindowProcA(WindowProcId procedure, WindowHandle window,
                                                std::uint32_t message, WindowParam wparam,
                                                WindowLParam lparam) {
  return CallWindowProcW(reinterpret_cast<WNDPROC>(procedure), Hwnd(window), message, wparam,
                         lparam);
}

WindowResult Win32WindowSystem::DefWindowProcA(WindowHandle window, std::uint32_t message,
                                               WindowParam wparam, WindowLParam lparam) {
  return DefWindowProcW(Hwnd(window), message, wparam, lparam);
}

void Win32WindowSystem::MoveBytes(void* destination, const void* source, std::size_t length) {
  std::memmove(destination, source, length);
}

WindowProcId Win32WindowSystem::InstalledProcedure(WindowHandle window) {
  if (!IsWindow(Hwnd(window))) return 0;
  return GetWindowLongPtrW(Hwnd(window), GWLP_WNDPROC);
}

}  // namespace fitwell::win32
