// The Linux open operation, with xdg-open replaced on PATH by scripts of the test's own.

#include <fitwell/about/XdgOpenDesktop.h>

#include "../support/Environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fitwell::about {
namespace {

namespace fs = std::filesystem;

// PATH is set to the test folder alone, so the xdg-open found there is the script the test wrote,
// or none at all.
class XdgOpenDesktopTest : public ::testing::Test {
 protected:
  // The test's name in the path keeps the two tests' folders apart.
  XdgOpenDesktopTest()
      : dir_(fs::temp_directory_path() /
             ("fitwell_xdg_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir_);
  }
  ~XdgOpenDesktopTest() override { fs::remove_all(dir_); }
  // An xdg-open that writes its arguments, one a line, and exits with status.
  void FakeXdgOpen(int status) {
    const fs::path script = dir_ / "xdg-open";
    // The path in #!/bin/sh is absolute, so the script starts although PATH holds nothing but this
    // folder. An address split at its blank would show as two lines.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '"
                          << (dir_ / "args").string() << "'\nexit " << status << "\n";
    // A stream creates the file without execute permission, and it could not be started as a
    // program.
    fs::permissions(script, fs::perms::owner_all);
  }
  std::string Arguments() const {
    std::ifstream in(dir_ / "args");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Declared before path_, whose initializer reads it.
  fs::path dir_;
  support::ScopedEnvironment path_{"PATH", dir_.string()};
  XdgOpenDesktop desktop_;
};

TEST_F(XdgOpenDesktopTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  FakeXdgOpen(0);
  // A shell would split this at the blank and the semicolon and turn $(echo no) into no.
  EXPECT_TRUE(desktop_.Open("https://example.org/a b;$(echo no)"));
  EXPECT_EQ(Arguments(), "https://example.org/a b;$(echo no)\n");
}

TEST_F(XdgOpenDesktopTest, ReportsAFailedOrMissingProgram) {
  FakeXdgOpen(3);
  EXPECT_FALSE(desktop_.Open("https://example.org/"));
  fs::remove(dir_ / "xdg-open");
  EXPECT_FALSE(desktop_.Open("https://example.org/"));
}

}  // namespace
}  // namespace fitwell::about
