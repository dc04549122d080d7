// The address editor as a Win32 dialog from a resource script, its controls kept in place by
// Fitwell with the rules of its RCDATA resource. Run it and drag the dialog's border.
//
//   fitwell_win32_address.exe [--pictures DIRECTORY]
//
// With --pictures it shows the dialog at its own size, smaller and larger instead, writes them as
// win32-address-design.png, win32-address-small.png and win32-address-wide.png into DIRECTORY,
// and ends.

#include <fitwell/win32/FitwellWin32.h>

#include <cli/win32/WindowPicture.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "resource.h"

namespace {

const wchar_t* pictures = nullptr;

void TakePictures(HWND dialog) {
  // The dialog shows once its first messages are over; a picture needs it shown.
  ShowWindow(dialog, SW_SHOWNORMAL);
  // Outer sizes in pixels: its own (none), smaller, larger.
  const struct {
    SIZE size;
    const wchar_t* name;
  } shots[] = {{{0, 0}, L"design"}, {{400, 300}, L"small"}, {{760, 460}, L"wide"}};
  for (const auto& shot : shots) {
    if (shot.size.cx > 0) {
      SetWindowPos(dialog, nullptr, 0, 0, shot.size.cx, shot.size.cy, SWP_NOMOVE | SWP_NOZORDER);
    }
    const std::wstring path = std::wstring(pictures) + L"\\win32-address-" + shot.name + L".png";
    if (!fitwell::cli::win32::WriteWindowPicture(dialog, path)) {
      std::fwprintf(stderr, L"fitwell_win32_address: cannot write %ls\n", path.c_str());
    }
  }
}

INT_PTR CALLBACK AddressDialog(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      // The names the rules know the controls by.
      const FITWELL_NAME names[] = {{IDC_NAME_LABEL, L"lblName"},
                                    {IDC_NAME, L"txtName"},
                                    {IDC_STREET_LABEL, L"lblStreet"},
                                    {IDC_STREET, L"txtStreet"},
                                    {IDC_CITY_LABEL, L"lblCity"},
                                    {IDC_CITY, L"txtCity"},
                                    {IDC_ZIP, L"txtZip"},
                                    {IDC_NOTES_LABEL, L"lblNotes"},
                                    {IDC_NOTES, L"txtNotes"},
                                    {IDOK, L"cmdSave"}};
      FITWELL_PLACEMENT placement{};
      placement.FormName = L"frmAddress";
      placement.Names = names;
      placement.NameCount = ARRAYSIZE(names);
      placement.Module = GetModuleHandleW(nullptr);
      placement.Resource = MAKEINTRESOURCEW(IDR_ADDRESS_RULES);
      if (FAILED(FitwellPlace(dialog, &placement, nullptr))) {
        MessageBoxW(dialog, L"The dialog's rules could not be loaded.", L"Address", MB_ICONERROR);
      }
      if (pictures != nullptr) PostMessageW(dialog, WM_APP, 0, 0);
      return TRUE;
    }
    case WM_APP:
      TakePictures(dialog);
      EndDialog(dialog, IDOK);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wparam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (count == 3 && std::wstring(arguments[1]) == L"--pictures") pictures = arguments[2];
  const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ADDRESS),
                                         nullptr, AddressDialog, 0);
  return result == -1 ? 1 : 0;
}
