// The fitwell command run as a process on damaged files and arguments: each run must end with
// exit status 2 and a message naming what is wrong, print nothing on standard output when the
// input cannot be read, and leave every file in its folder as it was.

#include "CommandRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fitwell::test::Contents;
using fitwell::test::Outcome;
using fitwell::test::RunCommand;
using fitwell::test::Write;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Every file under folder with its contents.
std::map<fs::path, std::string> Snapshot(const fs::path& folder) {
  // Since the map is keyed by path, comparing two snapshots shows added, removed and altered
  // entries alike, and a failed comparison prints them in a stable order.
  std::map<fs::path, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Contents is called for regular files alone. Other entries get a fixed marker, so a folder
    // that appears or vanishes still changes the snapshot.
    files[entry.path()] = entry.is_regular_file() ? Contents(entry.path()) : "(folder)";
  }
  return files;
}

// Deliberately incomplete: it stops after the comma behind the form object, so whoever uses it
// must add a further key and the closing brace. It is 60 characters long, which the column numbers
// expected below depend on.
constexpr const char* kForm = R"({"form": {"name": "frmMain", "width": 9000, "height": 6000},)";

// The member text goes in unchecked and unescaped, so a caller can place malformed JSON inside an
// otherwise valid form.
std::string WithMembers(const std::string& members) {
  return std::string(kForm) + R"( "members": [)" + members + "]}";
}

// The value is inserted without quotes, which lets a row supply a bare token such as NaN.
std::string WithBagValue(const std::string& value) {
  return WithMembers(R"({"type": "Fitwell", "name": "Fitwell1", "properties": {"Enabled": )" +
                     value + "}}");
}

// A form file of 50 MB: small values, many of them.
std::string FiftyMegabytes() {
  std::string text = std::string(kForm) + R"( "members": [)";
  // The 73-character start grows by two characters a turn and stops at 50,000,001, so the reserved
  // space covers the whole loop without reallocation.
  text.reserve(50'000'100);
  while (text.size() < 50'000'000) text += "0,";
  // The last zero follows the final comma, keeping the array well-formed. The file is therefore
  // rejected for its number of values, about 25 million, and not for its syntax.
  return text + "0]}";
}

struct DamagedFile {
  const char* name;
  // A function rather than a string, so the 50 MB text is built only when its row is reached.
  std::function<std::string()> text;
  std::string message;
};

class CommandBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("fitwell-bad-input-" + std::to_string(getpid()));
    // One level below root_ because RunCommand puts its .stdout and .stderr files beside the
    // folder by default. Inside it, they would show up in the snapshots.
    folder_ = root_ / "work";
    fs::remove_all(root_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs the command and checks what every failed run must show: status 2, the message, and
  // every file in the folder as it was.
  Outcome ExpectRejected(const std::vector<std::string>& arguments, const std::string& message,
                         std::optional<rlim_t> file_size_limit = std::nullopt) {
    // Whatever input a test needs must be written before this call, since the folder's state at
    // this moment is what the run is compared with.
    const auto before = Snapshot(folder_);
    Outcome run = RunCommand(folder_, arguments, {.file_size_limit = file_size_limit});
    EXPECT_FALSE(run.killed) << "still running after the time limit";
    // A command that could not be started reports 126 or 127 and one ended by a signal 128 plus
    // its number, so neither passes for a rejection.
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_THAT(run.err, HasSubstr(message));
    EXPECT_EQ(Snapshot(folder_), before) << "a file in the folder changed";
    // Standard output is left to the caller to judge, because a preview that fails while writing
    // its drawing has already printed its tables.
    return run;
  }

  fs::path root_;
  fs::path folder_;
};

TEST_F(CommandBadInputTest, DamagedFilesAreRejectedByEverySubcommand) {
  // The positions follow from the text. Truncation leaves 40 characters, ending in "90", so the
  // error is at column 41. The 1e999 member starts after 73 characters and its number ends 45
  // further on, at column 118. The number rows probe different layers: 1e999 overflows a double
  // and fails in the parser, while 3.5e38 fits a double but exceeds the float32 maximum of about
  // 3.4e38, so it fails at the member's field. Likewise 2147483648 is one more than the largest
  // int32.
  const DamagedFile files[] = {
      {"truncated JSON", [] { return std::string(kForm).substr(0, 40); },
       "form.json: line 1, column 41: invalid JSON: syntax error"},
      {"a wrong type", [] { return WithMembers(R"({"type": "TextBox", "name": 7})"); },
       "form.json: members[0].name: expected a string, found 7"},
      {"an unknown key",
       [] { return WithMembers(R"({"type": "TextBox", "name": "Text1", "colour": 1})"); },
       "form.json: members[0].colour: unknown key of a control member"},
      {"an integer beyond int32",
       [] { return WithMembers(R"({"type": "TextBox", "name": "Text1", "index": 2147483648})"); },
       "form.json: members[0].index: expected an integer within the 32-bit range, found "
       "2147483648"},
      {"an integer beyond 64 bits", [] { return WithBagValue("184467440737095516160"); },
       "members[0].properties.Enabled: expected an integer within the 32-bit range, found "
       "184467440737095516160"},
      {"NaN", [] { return WithBagValue("NaN"); }, "form.json: line 1, column"},
      {"Infinity", [] { return WithBagValue("-Infinity"); }, "invalid JSON"},
      {"1e999", [] { return WithMembers(R"({"type": "Label", "name": "L", "width": 1e999})"); },
       "form.json: line 1, column 118: invalid JSON: number overflow parsing '1e999'"},
      {"a number beyond float32",
       [] { return WithMembers(R"({"type": "Label", "name": "L", "width": 3.5e38})"); },
       "form.json: members[0].width: expected a number within the float32 range, found 3.5e38"},
      {"a 50 MB file", FiftyMegabytes,
       "form.json: holds more than 2800031 values, the most that a form of 100000 controls"},
      {"a raw control character in a name",
       [] { return WithMembers("{\"type\": \"TextBox\", \"name\": \"Te\x01xt\"}"); },
       "must be escaped"},
      {"invalid UTF-8 in a name",
       [] { return WithMembers("{\"type\": \"TextBox\", \"name\": \"Te\xff\xfext\"}"); },
       "ill-formed UTF-8"},
      {"arrays nested 100000 levels",
       [] { return WithMembers(std::string(100000, '[') + std::string(100000, ']')); },
       "form.json: arrays and objects nest more than 64 levels deep"},
  };
  const fs::path input = folder_ / "form.json";
  for (const DamagedFile& file : files) {
    SCOPED_TRACE(file.name);
    // Each row overwrites the same file, so the messages can all name form.json.
    Write(input, file.text());
    // edit would replace the form file: the damaged one must stay as it was.
    const std::vector<std::string> commands[] = {{"simulate", "form.json"},
                                                 {"preview", "form.json"},
                                                 {"rules", "form.json"},
                                                 {"check", "form.json"},
                                                 {"edit", "form.json", "Fitwell1", "Text1"}};
    for (const auto& command : commands) {
      SCOPED_TRACE(command[0]);
      const Outcome run = ExpectRejected(command, file.message);
      // Nothing may be printed before the whole input has been accepted.
      EXPECT_THAT(run.out, IsEmpty());
    }
  }
}

TEST_F(CommandBadInputTest, FilesThatCannotBeReadAreRejected) {
  // Made before the runs so that it is part of both snapshots; missing.json is never created.
  fs::create_directory(folder_ / "forms");
  const std::pair<const char*, const char*> cases[] = {
      {"missing.json", "missing.json: cannot read: No such file or directory"},
      {"forms", "forms: cannot read: it is a directory"},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    for (const char* subcommand : {"simulate", "preview", "rules", "check"}) {
      EXPECT_THAT(ExpectRejected({subcommand, path}, message).out, IsEmpty());
    }
  }
}

// The drawing fails after the tables are printed; whatever stood at the target stays as it was.
TEST_F(CommandBadInputTest, UnwritableDrawingLeavesTheTargetAsItWas) {
  Write(folder_ / "form.json", WithMembers(R"({"type": "Form"}, {"type": "TextBox", "name": "T",
      "left": 0, "top": 0, "width": 100, "height": 100})"));
  Write(folder_ / "old.svg", "<svg>the old drawing</svg>");
  Write(folder_ / "plain", "a file, not a folder");
  fs::create_directory(folder_ / "drawings");

  // Three ways a target can be unusable: it is a folder, its parent is a regular file, or its
  // parent does not exist. ExpectRejected also proves that no run leaves a partial drawing or a
  // new folder behind, so the runs can share one folder.
  ExpectRejected({"preview", "form.json", "--svg", "drawings"},
                 "drawings: cannot write: it is a directory");
  ExpectRejected({"preview", "form.json", "--svg", "plain/new.svg"}, "plain/new.svg: cannot write");
  ExpectRejected({"preview", "form.json", "--svg", "no/such/folder.svg"},
                 "no/such/folder.svg: cannot write: No such file or directory");
  // As on a full disk: no file may grow beyond 400 bytes, enough for the tables and the message
  // but not for the drawing.
  ExpectRejected({"preview", "form.json", "--svg", "old.svg"},
                 "old.svg: cannot write: File too large", 400);
}

TEST_F(CommandBadInputTest, SizesBeyondWhatAFormCanTakeAreRejected) {
  // A valid form, so the size argument is the only thing left to reject.
  Write(folder_ / "form.json", WithMembers(R"({"type": "Form"})"));
  // The range fails at both ends: 41 nines are far above the float32 maximum, and 1e-61 is below
  // the smallest positive float32. The last row has as many digits as the one before it but no x,
  // and must be reported as a wrong format rather than a range error.
  const std::pair<std::string, std::string> cases[] = {
      {"7200by3600", "expected WIDTHxHEIGHT in twips"},
      {std::string(41, '9') + "x10", "each length must lie within the float32 range"},
      {"10x0." + std::string(60, '0') + "1", "each length must lie within the float32 range"},
      {std::string(100000, '1') + "x1", "each length must lie within the float32 range"},
      {std::string(100000, '1') + "y1", "expected WIDTHxHEIGHT in twips"},
  };
  for (const auto& [size, message] : cases) {
    // Shortened because two of the sizes have 100,000 digits.
    SCOPED_TRACE(size.substr(0, 20));
    EXPECT_THAT(ExpectRejected({"preview", "form.json", "--size", size}, message).out, IsEmpty());
  }
}

}  // namespace
