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
using ::testing::Not;

// Every file under folder with its contents.
std::map<fs::path, std::string> Snapshot(const fs::path& folder) {
  // Folders are entered too, under a fixed text, so a new empty folder makes two snapshots differ
  // just as a changed file does.
  std::map<fs::path, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files[entry.path()] = entry.is_regular_file() ? Contents(entry.path()) : "(folder)";
  }
  return files;
}

// Left open after a comma: whoever uses it adds the members and the closing brace.
constexpr const char* kForm = R"({"form": {"name": "frmMain", "width": 9000, "height": 6000},)";

std::string WithMembers(const std::string& members) {
  return std::string(kForm) + R"( "members": [)" + members + "]}";
}

// The value is put in as raw JSON text without quotes, so NaN or an integer of 21 digits reaches
// the parser as written.
std::string WithBagValue(const std::string& value) {
  return WithMembers(R"({"type": "Fitwell", "name": "Fitwell1", "properties": {"Enabled": )" +
                     value + "}}");
}

// A form file of 50 MB: small values, many of them.
std::string FiftyMegabytes() {
  std::string text = std::string(kForm) + R"( "members": [)";
  // The spare hundred bytes hold the ending, so the text is not copied to a larger buffer on the
  // way. At two bytes a value the loop adds about 25 million zeros.
  text.reserve(50'000'100);
  while (text.size() < 50'000'000) text += "0,";
  // The last zero has no comma after it, which keeps the JSON well formed: the number of values is
  // the only thing wrong with it.
  return text + "0]}";
}

// The text is a function so that the 50 MB row is built when its turn comes and freed once it is
// written. The message is the part of standard error that must appear.
struct DamagedFile {
  const char* name;
  std::function<std::string()> text;
  std::string message;
};

class CommandBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("fitwell-bad-input-" + std::to_string(getpid()));
    folder_ = root_ / "work";
    // Clears what an earlier process with the same id may have left after it was stopped before
    // TearDown.
    fs::remove_all(root_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs the command and checks what every failed run must show: status 2, the message, and
  // every file in the folder as it was.
  Outcome ExpectRejected(const std::vector<std::string>& arguments, const std::string& message,
                         std::optional<rlim_t> file_size_limit = std::nullopt,
                         const std::string& program = FITWELL_COMMAND) {
    // Taken before the run and compared after it, so a changed file, a lost one and a temporary
    // file left behind all fail the same check.
    const auto before = Snapshot(folder_);
    Outcome run =
        RunCommand(folder_, arguments, {.file_size_limit = file_size_limit, .program = program});
    // These are EXPECTs, not ASSERTs, because the function must still return the run: callers go
    // on to check its standard output.
    EXPECT_FALSE(run.killed) << "still running after the time limit";
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_THAT(run.err, HasSubstr(message));
    EXPECT_EQ(Snapshot(folder_), before) << "a file in the folder changed";
    return run;
  }

  fs::path root_;
  fs::path folder_;
};

TEST_F(CommandBadInputTest, DamagedFilesAreRejectedByEverySubcommand) {
  // Each row has one fault in a text that is otherwise well formed, and a column in a message can
  // be counted from the text. The truncated file is cut after 40 characters, inside 9000, so the
  // error is at column 41. In the 1e999 row the form takes 60 characters, the start of members 13
  // and the label up to the number's end 45, which gives 118. 3.5e38 fits a double but not a
  // float, whose largest value is about 3.4e38, so it gets another message than 1e999.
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
    // Written once for all the commands of a row: ExpectRejected fails if one of them changes it
    // for the next.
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
      // Nothing may be printed before the whole file is accepted, or a reader of standard output
      // would take part of a table for a result.
      EXPECT_THAT(run.out, IsEmpty());
    }
  }
}

TEST_F(CommandBadInputTest, FilesThatCannotBeReadAreRejected) {
  // A folder can be opened for reading on Linux and fails only when read, so it needs a message of
  // its own.
  fs::create_directory(folder_ / "forms");
  const std::pair<const char*, const char*> cases[] = {
      {"missing.json", "missing.json: cannot read: No such file or directory"},
      {"forms", "forms: cannot read: it is a directory"},
  };
  // The paths are relative to the folder of the run, and the message must name them as they were
  // given.
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    for (const char* subcommand : {"simulate", "preview", "rules", "check"}) {
      EXPECT_THAT(ExpectRejected({subcommand, path}, message).out, IsEmpty());
    }
  }
}

// The drawing fails after the tables are printed; whatever stood at the target stays as it was.
TEST_F(CommandBadInputTest, UnwritableDrawingLeavesTheTargetAsItWas) {
  // The form itself is valid, so the run gets as far as writing the drawing.
  Write(folder_ / "form.json", WithMembers(R"({"type": "Form"}, {"type": "TextBox", "name": "T",
      "left": 0, "top": 0, "width": 100, "height": 100})"));
  Write(folder_ / "old.svg", "<svg>the old drawing</svg>");
  // A plain file in the place of a parent folder: plain/new.svg cannot be created under it.
  Write(folder_ / "plain", "a file, not a folder");
  fs::create_directory(folder_ / "drawings");

  // Standard output is not checked for being empty here, since the tables come before the drawing.
  // The snapshots show that neither a half-written drawing nor a temporary file stays.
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

// Text1 comes after the form and the Fitwell, so it is members[2] in the messages. The place is
// the rest of its keys as JSON text.
std::string WithText1At(const std::string& place) {
  return WithMembers(R"({"type": "Form"}, {"type": "Fitwell", "name": "Fitwell1"},
      {"type": "TextBox", "name": "Text1", )" +
                     place + "}");
}

#ifdef FITWELL_QT_COMMAND
// A .ui of a Fitwell and one line edit whose geometry is x, y, width, height in pixels.
std::string UiWithLineEdit(const std::string& geometry) {
  // The geometry goes inside the rect as XML elements. The form's 600 by 400 pixels are 9000 by
  // 6000 twips at 15 twips a pixel.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmMain</class>
 <widget class="QWidget" name="frmMain">
  <property name="geometry"><rect><x>0</x><y>0</y><width>600</width><height>400</height></rect></property>
  <widget class="fitwell::qt::FitwellWidget" name="Fitwell1"/>
  <widget class="QLineEdit" name="txtName">
   <property name="geometry"><rect>)" +
         geometry + R"(</rect></property>
  </widget>
 </widget>
</ui>
)";
}
#endif

// A length beyond what a 32-bit integer holds would stop the Fitwell reading it, which would then
// move nothing and report nothing: every command that runs the form refuses it before it runs.
TEST_F(CommandBadInputTest, LengthsBeyondTwipsAreRefusedByEveryCommandThatRunsTheForm) {
  // The lengths are floats, which below 2147483648 lie 128 apart, so 2147483520 is the largest one
  // that a 32-bit integer holds. That is why 2147483647 is reported as 2147483648: it is rounded
  // up when read. Above that the step is 256, and -2147483904 is the first float below
  // -2147483648. In the last row substr(1) drops the opening brace, so that screen and form stand
  // in one object.
  const std::pair<std::string, std::string> forms[] = {
      {R"({"form": {"name": "frmMain", "width": 3e9, "height": 6000}, "members": [
           {"type": "Fitwell", "name": "Fitwell1"}]})",
       "form.json: form.width: frmMain's width is 3e+09 twips, beyond the 2147483520 twips"},
      {WithText1At(R"("left": 2147483647, "top": 0, "width": 100, "height": 100)"),
       "form.json: members[2].left: Text1's left is 2147483648 twips"},
      {WithText1At(R"("left": 0, "top": -2147483904, "width": 100, "height": 100)"),
       "form.json: members[2].top: Text1's top is -2147483904 twips"},
      {WithText1At(R"("left": 0, "top": 0, "width": 3e9, "height": 100)"),
       "form.json: members[2].width: Text1's width is 3e+09 twips"},
      {R"({"screen": {"height": 3e9},)" + WithText1At(R"("left": 0)").substr(1),
       "form.json: screen.height: the screen's height is 3e+09 twips"},
  };
  // The program is the fitwell command unless a row names another, which lets both programs go
  // through the same loops.
  struct Command {
    std::vector<std::string> arguments;
    std::string program = FITWELL_COMMAND;
  };
  std::vector<Command> commands = {{{"check", "form.json"}},
                                   {{"preview", "form.json"}},
                                   {{"rules", "form.json"}},
                                   {{"edit", "form.json", "Fitwell1", "Text1", "--active", "no"}}};
#ifdef FITWELL_QT_COMMAND
  // Added only where the Qt program is built. The screenshot run names a file that does not exist
  // yet, so the snapshot also shows that a refused run does not create it.
  for (std::vector<std::string> arguments :
       {std::vector<std::string>{"check", "form.json"},
        {"run", "--print", "form.json"},
        {"run", "form.json", "--screenshot", "form.png", "--size", "9000x6000"}}) {
    commands.push_back({std::move(arguments), FITWELL_QT_COMMAND});
  }
#endif
  for (const auto& [text, message] : forms) {
    SCOPED_TRACE(message);
    Write(folder_ / "form.json", text);
    for (const Command& command : commands) {
      SCOPED_TRACE(command.program + " " + command.arguments[0]);
      // The file size limit is passed as none only to reach the program after it.
      ExpectRejected(command.arguments, message, std::nullopt, command.program);
    }
    // A scenario drives such lengths on purpose.
    EXPECT_EQ(RunCommand(folder_, {"simulate", "form.json"}).status, 0);
  }

  // The longest length either way is run.
  Write(folder_ / "form.json",
        WithText1At(R"("left": -2147483520, "top": 0, "width": 2147483520, "height": 100)"));
  // The left and the width cancel out, so the right edge is at 0 and the lengths themselves are
  // what is tried. The form need not pass the check: a status other than 2 is enough, as long as
  // the message does not speak of the range.
  for (const Command& command : commands) {
    SCOPED_TRACE(command.program + " " + command.arguments[0]);
    const Outcome run = RunCommand(folder_, command.arguments, {.program = command.program});
    EXPECT_NE(run.status, 2) << run.err;
    EXPECT_THAT(run.err, Not(HasSubstr("32-bit")));
  }
}

#ifdef FITWELL_QT_COMMAND
TEST_F(CommandBadInputTest, UiGeometryBeyondTwipsIsRefusedByEveryCommandThatReadsIt) {
  // Both values fit a 32-bit integer as pixels and leave the range only when turned into twips:
  // 2000000000 times 15 is 3e+10, and -150000000 times 15 is -2.25e+09.
  const std::pair<std::string, std::string> files[] = {
      {UiWithLineEdit("<x>2000000000</x><y>0</y><width>100</width><height>20</height>"),
       "form.ui: txtName: x is 2000000000 pixels, 3e+10 twips, beyond the 2147483520 twips"},
      {UiWithLineEdit("<x>0</x><y>-150000000</y><width>100</width><height>20</height>"),
       "form.ui: txtName: y is -150000000 pixels, -2.25e+09 twips"},
  };
  // The screenshot and the export would each create a file, which the snapshot in ExpectRejected
  // would find.
  const std::vector<std::string> commands[] = {
      {"check", "form.ui"},
      {"run", "--print", "form.ui"},
      {"run", "form.ui", "--screenshot", "form.png", "--size", "9000x6000"},
      {"export", "form.ui", "form.json"}};
  for (const auto& [text, message] : files) {
    SCOPED_TRACE(message);
    Write(folder_ / "form.ui", text);
    for (const auto& command : commands) {
      SCOPED_TRACE(command[0]);
      ExpectRejected(command, message, std::nullopt, FITWELL_QT_COMMAND);
    }
  }
}
#endif

#ifdef FITWELL_QT_COMMAND
// A length within the range can still make a form no picture can hold: painting it would take
// gigabytes. The picture is refused and nothing is written.
TEST_F(CommandBadInputTest, AScreenshotOfAFormTooLargeToPaintIsRefused) {
  // At 15 twips a pixel the width of 300000 twips is 20000 pixels, beyond the 16384. The length is
  // far within the range for twips, so the earlier check on lengths lets it pass.
  Write(folder_ / "form.json", R"({"form": {"name": "frmMain", "width": 300000, "height": 6000},
      "members": [{"type": "Form"}, {"type": "Fitwell", "name": "Fitwell1"}]})");
  ExpectRejected({"run", "form.json", "--screenshot", "form.png"},
                 " pixels, beyond the 16384 pixels a side a picture may have", std::nullopt,
                 FITWELL_QT_COMMAND);
}
#endif

TEST_F(CommandBadInputTest, SizesBeyondWhatAFormCanTakeAreRejected) {
  Write(folder_ / "form.json", WithMembers(R"({"type": "Form"})"));
  // Forty-one nines are about 1e41, above the largest float, and the number with sixty zeros after
  // the point is 1e-61, below the smallest one above zero. The last row has the same digits as the
  // one before but no x: its shape is reported, not its range.
  const std::pair<std::string, std::string> cases[] = {
      {"7200by3600", "expected WIDTHxHEIGHT in twips"},
      {std::string(41, '9') + "x10", "each length must lie within the float32 range"},
      {"10x0." + std::string(60, '0') + "1", "each length must lie within the float32 range"},
      {std::string(100000, '1') + "x1", "each length must lie within the float32 range"},
      {std::string(100000, '1') + "y1", "expected WIDTHxHEIGHT in twips"},
  };
  for (const auto& [size, message] : cases) {
    // Cut short, as two of the sizes are 100000 digits long and would fill the test's output.
    SCOPED_TRACE(size.substr(0, 20));
    EXPECT_THAT(ExpectRejected({"preview", "form.json", "--size", size}, message).out, IsEmpty());
  }
}

}  // namespace
