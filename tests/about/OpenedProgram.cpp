// A program for the shell to open: it leaves a file beside itself, its own path with ".opened"
// appended, so that a test sees that it ran.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

int main() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return 1;
  path.resize(length);
  std::ofstream(std::filesystem::path(path + L".opened")) << "opened\n";
  return 0;
}
