// The Windows open operation, with a program of the test's own as what the shell opens.

#include <fitwell/about/ShellExecuteDesktop.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fitwell::about {
namespace {

namespace fs = std::filesystem;

// The folder of this test program, where the build puts the opened program too.
fs::path ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  return fs::path(path).parent_path();
}

// Whether the file appears within a few seconds: the shell starts the program and returns.
bool Appears(const fs::path& file) {
  for (int tries = 0; tries < 300; ++tries) {
    if (fs::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(ShellExecuteDesktopTest, OpensAUtf8AddressThroughTheShell) {
  // A folder name beyond ASCII shows that the address reaches the shell as the UTF-16 of its
  // UTF-8.
  const fs::path folder =
      fs::temp_directory_path() / fs::path(u8"fitwell_\u00f6ffnen_\u6253\u5f00");
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path program = folder / "opened.exe";
  fs::copy_file(ProgramFolder() / "fitwell_about_opened.exe", program);

  ShellExecuteDesktop desktop;
  const std::u8string address = program.u8string();
  EXPECT_TRUE(desktop.Open(std::string(address.begin(), address.end())));
  EXPECT_TRUE(Appears(folder / "opened.exe.opened"));
  std::error_code ignored;
  for (int tries = 0;
       tries < 50 && fs::remove_all(folder, ignored) == static_cast<std::uintmax_t>(-1); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

TEST(ShellExecuteDesktopTest, ReportsWhatTheShellCannotOpenAndTextThatIsNotUtf8) {
  ShellExecuteDesktop desktop;
  const fs::path missing = fs::temp_directory_path() / "fitwell_no_such_folder" / "nothing.exe";
  const std::u8string address = missing.u8string();
  EXPECT_FALSE(desktop.Open(std::string(address.begin(), address.end())));
  EXPECT_FALSE(desktop.Open("https://example.org/\xff"));
}

}  // namespace
}  // namespace fitwell::about
