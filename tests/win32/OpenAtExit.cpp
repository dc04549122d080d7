// A program that ends with its form still open, held by a Fitwell: the process must end cleanly,
// its exit status 0, not with a window procedure of ours running after the library's end.

#include <fitwell/win32/FitwellWin32.h>

int main() {
  const HWND form = CreateWindowExW(0, L"#32770", L"Form", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                    nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, form,
                  reinterpret_cast<HMENU>(1001), GetModuleHandleW(nullptr), nullptr);
  if (FAILED(FitwellPlace(form, nullptr, nullptr))) return 1;
  ShowWindow(form, SW_SHOWNORMAL);
  return FitwellIsEnforcingFormSize(FitwellOf(form)) ? 0 : 1;
}
