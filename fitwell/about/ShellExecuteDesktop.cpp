#include <fitwell/about/ShellExecuteDesktop.h>

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <limits>
#include <string>

namespace fitwell::about {

namespace {

// False for text that is not UTF-8 (or too long for the conversion).
bool ToWide(const std::string& text, std::wstring& wide) {
  wide.clear();
  if (text.empty()) return true;
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  const int length = static_cast<int>(text.size());
  const int wide_length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (wide_length <= 0) return false;
  wide.resize(static_cast<std::size_t>(wide_length));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(),
                             wide_length) == wide_length;
}

}  // namespace

bool ShellExecuteDesktop::Open(const std::string& address) {
  std::wstring wide;
  if (!ToWide(address, wide)) return false;
  // The shell may hand the address to an extension that needs COM on this thread; a thread that
  // has it already keeps its own.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const HINSTANCE result = ShellExecuteW(reinterpret_cast<HWND>(owner_), L"open", wide.c_str(),
                                         nullptr, nullptr, SW_SHOWNORMAL);
  if (SUCCEEDED(com)) CoUninitialize();
  // The shell reports success as a value above 32.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace fitwell::about
