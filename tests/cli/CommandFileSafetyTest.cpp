// What the fitwell command does to the files it writes and the ones it is given: every kind of
// file at the target of edit and --svg, concurrent edits, edits that must not lose data, and
// names from a file that must not forge what it prints or break its drawing.

#include "CommandRunner.h"

#include <cli/formfile/FormFileIo.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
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

// The user the permission cases run as when the tests run as root, who may write anything.
constexpr uid_t kNobody = 65534;

// Describes a symbolic link itself, where stat would describe the file it names. The status starts
// zeroed, so a path that is not there matches no kind of file.
struct stat Lstat(const fs::path& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // A line break at the end of the text adds no empty line after it.
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class CommandFileSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time apart.
    root_ = fs::temp_directory_path() / ("fitwell-file-safety-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Some cases run the command as kNobody, who must be able to pass through this folder to reach
    // the one of the case.
    fs::permissions(root_, fs::perms::all);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A fresh folder with a copy of the login example as form.json.
  fs::path Folder(const std::string& name) {
    const fs::path folder = root_ / name;
    fs::create_directories(folder);
    // The example is copied, so edits do not touch it. The copy throws when form.json is already
    // there, so a test must use a new name for each folder.
    fs::copy_file(fs::path(FITWELL_EXAMPLES) / "login.json", folder / "form.json");
    return folder;
  }
  // The names in folder.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    // A folder is listed in no fixed order, and the lists are compared as wholes.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
};

// What writes the path: fitwell edit, fitwell preview --svg, or fitwell-qt run --screenshot.
enum class Writer { Edit, Svg, Screenshot };

// One row: what stands at the path, the command that writes it, and what must hold after.
struct FileKindCase {
  const char* name;
  // Prepares the folder; returns the path the command writes.
  std::function<std::string(const fs::path& folder)> set_up;
  Writer writer;
  // Takes effect only when the tests run as root. Another user is already held back by the
  // permissions and runs the case as itself.
  bool as_other_user;
  int status;
  // Looked for in standard error only when the expected status is not 0.
  std::string message;
  // The original is the form's text from before set_up ran.
  std::function<void(const fs::path& folder, const std::string& original)> check;
  // As on a full disk.
  std::optional<rlim_t> file_size_limit = std::nullopt;
};

TEST_F(CommandFileSafetyTest, EveryKindOfFileAtTheTarget) {
  // At 254 characters it is one short of the 255 that a Linux file name may usually have, so a
  // temporary name that adds a few characters to it would be too long.
  const std::string long_name = std::string(250, 'n') + ".svg";
  const auto unchanged = [](const fs::path& folder, const std::string& original) {
    EXPECT_EQ(Contents(folder / "form.json"), original);
  };
  const auto picture_kept = [](const fs::path& folder, const std::string&) {
    EXPECT_EQ(Contents(folder / "old.png"), "the old picture");
  };
  const FileKindCase cases[] = {
      {"a symbolic link: the file it names is edited and the link kept",
       [](const fs::path& f) {
         // The link is relative and so is resolved from its own folder, which is also where the
         // command runs.
         fs::rename(f / "form.json", f / "real.json");
         fs::create_symlink("real.json", f / "form.json");
         return "form.json";
       },
       Writer::Edit, false, 0, "",
       [](const fs::path& f, const std::string& original) {
         // Renaming a new file over the link would turn it into a regular file and leave real.json
         // with its old text.
         EXPECT_TRUE(S_ISLNK(Lstat(f / "form.json").st_mode));
         EXPECT_NE(Contents(f / "real.json"), original);
       }},
      {"a 0600 file keeps its mode",
       [](const fs::path& f) {
         // A save that makes a new file would give it the default mode unless it takes over the
         // old one, and others could then read it.
         chmod((f / "form.json").c_str(), 0600);
         return "form.json";
       },
       Writer::Edit, false, 0, "",
       [](const fs::path& f, const std::string&) {
         // The mask drops the bits for the kind of file and keeps the permissions.
         EXPECT_EQ(Lstat(f / "form.json").st_mode & 07777, 0600u);
       }},
      {"another user's file keeps its owner where the user may set it",
       [](const fs::path& f) {
         // Without root this fails and the file stays with the user who runs the test, which the
         // check below allows for.
         chown((f / "form.json").c_str(), kNobody, kNobody);
         return "form.json";
       },
       Writer::Edit, false, 0, "",
       [](const fs::path& f, const std::string&) {
         // Only root may give a file away; anyone else's save makes the file their own.
         const uid_t owner = geteuid() == 0 ? kNobody : geteuid();
         EXPECT_EQ(Lstat(f / "form.json").st_uid, owner);
       }},
      {"a 0444 file is refused for its mode",
       [](const fs::path& f) {
         // The folder is given away too, so that kNobody may create files in it and the mode of
         // the file is the only obstacle.
         chown(f.c_str(), kNobody, kNobody);
         chown((f / "form.json").c_str(), kNobody, kNobody);
         chmod((f / "form.json").c_str(), 0444);
         return "form.json";
       },
       Writer::Edit, true, 2, "form.json: cannot write: the file is not writable (mode 0444)",
       unchanged},
      {"a hard link is refused, both names kept",
       [](const fs::path& f) {
         // Replacing the file would part the two names: one would hold the new text and the other
         // the old.
         fs::create_hard_link(f / "form.json", f / "other.json");
         return "form.json";
       },
       Writer::Edit, false, 2, "form.json: cannot write: it has 2 hard links",
       [](const fs::path& f, const std::string& original) {
         EXPECT_EQ(Lstat(f / "form.json").st_nlink, 2u);
         EXPECT_EQ(Contents(f / "other.json"), original);
       }},
      {"a FIFO as the form is refused without blocking",
       [](const fs::path& f) {
         // Opening a FIFO for reading waits until someone opens it for writing, and here nobody
         // does. A command that opened it that way would be stopped at the time limit and show up
         // as killed.
         mkfifo((f / "pipe").c_str(), 0644);
         return "pipe";
       },
       Writer::Edit, false, 2, "pipe: cannot read: not a regular file (a FIFO)",
       [](const fs::path& f, const std::string&) {
         EXPECT_TRUE(S_ISFIFO(Lstat(f / "pipe").st_mode));
       }},
      {"a FIFO as the drawing",
       [](const fs::path& f) {
         // Opening for writing waits as well, for a reader that does not come.
         mkfifo((f / "pipe").c_str(), 0644);
         return "pipe";
       },
       Writer::Svg, false, 2, "pipe: cannot write: not a regular file (a FIFO)",
       [](const fs::path& f, const std::string&) {
         EXPECT_TRUE(S_ISFIFO(Lstat(f / "pipe").st_mode));
       }},
      {"a device as the form", [](const fs::path&) { return "/dev/null"; }, Writer::Edit, false, 2,
       "/dev/null: cannot read: not a regular file (a character device)",
       [](const fs::path&, const std::string&) {
         // For root a save that renames a new file into place could replace the device itself.
         EXPECT_TRUE(S_ISCHR(Lstat("/dev/null").st_mode));
       }},
      {"a device as the drawing", [](const fs::path&) { return "/dev/null"; }, Writer::Svg, false,
       2, "/dev/null: cannot write: not a regular file (a character device)",
       [](const fs::path&, const std::string&) {
         EXPECT_TRUE(S_ISCHR(Lstat("/dev/null").st_mode));
       }},
      {"the drawing is the form, through a link",
       [](const fs::path& f) {
         // The names differ and only the files are the same, so comparing paths as text would not
         // notice it and the drawing would overwrite the form.
         fs::create_symlink("form.json", f / "drawing.svg");
         return "drawing.svg";
       },
       Writer::Svg, false, 2, "drawing.svg: cannot write: it is form.json, the file being read",
       unchanged},
      {"a folder the user may not create files in",
       [](const fs::path& f) {
         // With mode 0555 even the owner may only list and enter the folder. The form in it can
         // still be read, so the run fails at the drawing.
         chown(f.c_str(), kNobody, kNobody);
         chmod(f.c_str(), 0555);
         return "new.svg";
       },
       Writer::Svg, true, 2,
       "new.svg: cannot write: the folder . does not let this user create files",
       [](const fs::path& f, const std::string&) { EXPECT_FALSE(fs::exists(f / "new.svg")); }},
      {"a picture over a link: the file it names is replaced and the link kept",
       [](const fs::path& f) {
         // The old contents are not a picture, so the PNG signature checked below can only come
         // from the new one.
         Write(f / "old.png", "the old picture");
         fs::create_symlink("old.png", f / "picture.png");
         return "picture.png";
       },
       Writer::Screenshot, false, 0, "",
       [](const fs::path& f, const std::string&) {
         EXPECT_TRUE(S_ISLNK(Lstat(f / "picture.png").st_mode));
         EXPECT_THAT(Contents(f / "old.png"), ::testing::StartsWith("\x89PNG"));
       }},
      {"a picture on a full disk keeps the old one",
       [](const fs::path& f) {
         // The limit of 400 bytes cuts the new picture short. The old one survives only if it is
         // not opened for writing before the new one is complete.
         Write(f / "old.png", "the old picture");
         return "old.png";
       },
       Writer::Screenshot, false, 2, "old.png: cannot write: File too large", picture_kept, 400},
      {"a FIFO as the picture",
       [](const fs::path& f) {
         mkfifo((f / "pipe").c_str(), 0644);
         return "pipe";
       },
       Writer::Screenshot, false, 2, "pipe: cannot write: not a regular file (a FIFO)",
       [](const fs::path& f, const std::string&) {
         EXPECT_TRUE(S_ISFIFO(Lstat(f / "pipe").st_mode));
       }},
      {"the picture is the form", [](const fs::path&) { return "form.json"; }, Writer::Screenshot,
       false, 2, "form.json: cannot write: it is form.json, the file being read", unchanged},
      {"a name as long as a folder takes", [&](const fs::path&) { return long_name; }, Writer::Svg,
       false, 0, "",
       [&](const fs::path& f, const std::string&) {
         EXPECT_THAT(Contents(f / long_name), HasSubstr("<svg"));
       }},
  };
  int number = 0;
  for (const FileKindCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted before the skip below, so a case has the same folder number with and without Qt.
    ++number;
#ifndef FITWELL_QT_COMMAND
    if (c.writer == Writer::Screenshot) continue;  // built without Qt
#endif
    const fs::path folder = Folder("case" + std::to_string(number));
    // Read before set_up, which may rename the form.
    const std::string original = Contents(folder / "form.json");
    const std::string target = c.set_up(folder);
    // Taken after set_up, so links and pipes made for the case are expected and only names added
    // by the command count.
    const auto names_before = Names(folder);
    // The output prefix is beside the folder, not in it, or the run's own output files would
    // appear among the names.
    fitwell::test::RunOptions options{.file_size_limit = c.file_size_limit,
                                      .output_prefix = root_ / ("case" + std::to_string(number))};
    std::vector<std::string> arguments;
    switch (c.writer) {
      case Writer::Edit:
        arguments = {"edit", target, "Fitwell1", "txtUser", "--active", "no"};
        break;
      case Writer::Svg:
        arguments = {"preview", "form.json", "--svg", target};
        break;
      case Writer::Screenshot:
#ifdef FITWELL_QT_COMMAND
        // The other two writers use the program that the options name by default.
        options.program = FITWELL_QT_COMMAND;
#endif
        arguments = {"run", "form.json", "--screenshot", target, "--size", "4800x2800"};
        break;
    }
    if (c.as_other_user && geteuid() == 0) options.user = kNobody;
    const Outcome run = RunCommand(folder, arguments, options);
    // Shows that the run ended by itself and did not hang on a pipe.
    EXPECT_FALSE(run.killed);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status != 0) {
      EXPECT_THAT(run.err, HasSubstr(c.message));
    }
    c.check(folder, original);
    // No temporary file stays behind; a new drawing is the only new name.
    auto names_after = Names(folder);
    // Only the case with the long name creates it. In the others this removes nothing.
    std::erase(names_after, long_name);
    EXPECT_EQ(names_after, names_before);
  }
}

// The value of a stored rule's field, found by the rule's control.
std::optional<fitwell::BagValue> StoredField(const fitwell::cli::FormFile& form,
                                             const std::string& control, const std::string& field) {
  // A rule's entries share a number as their prefix. For a control stored under 0001ObjectName,
  // taking off the 10 letters of ObjectName leaves 0001, and the field MinimumWidthTwips is then
  // looked up as 0001MinimumWidthTwips. A control without a rule, or a rule without the field,
  // gives nullopt.
  for (const auto& member : form.members) {
    if (!member.properties) continue;
    for (const auto& entry : *member.properties) {
      if (entry.key.ends_with("ObjectName") && entry.value == fitwell::BagValue(control)) {
        const std::string prefix = entry.key.substr(0, entry.key.size() - 10);
        for (const auto& other : *member.properties) {
          if (other.key == prefix + field) return other.value;
        }
      }
    }
  }
  return std::nullopt;
}

// Eight processes edit different rules of one file at once, round after round: every edit that
// exits 0 is in the file at the end, and one that is not says so with a non-zero status.
TEST_F(CommandFileSafetyTest, ConcurrentEditsOfDifferentRulesAllLand) {
  constexpr int kProcesses = 8;
  // With eight processes at a time this makes 400 edits of one file.
  constexpr int kRounds = 50;
  const fs::path folder = root_ / "concurrent";
  fs::create_directories(folder);
  std::string members = R"({"type": "Form"}, {"type": "Fitwell", "name": "Fitwell1"})";
  for (int p = 0; p < kProcesses; ++p) {
    members += R"(, {"type": "TextBox", "name": "txt)" + std::to_string(p) +
               R"(", "left": 100, "top": 100, "width": 1000, "height": 300})";
  }
  Write(folder / "form.json",
        R"({"form": {"name": "frmMain", "width": 9000, "height": 6000}, "members": [)" + members +
            "]}");

  // The value -1 stands for no edit landed. Both vectors have their full size before the threads
  // start and each thread writes only its own element, so they need no lock.
  std::vector<int> last_landed(kProcesses, -1);
  std::vector<std::vector<std::string>> failures(kProcesses);
  std::vector<std::thread> editors;
  for (int p = 0; p < kProcesses; ++p) {
    // The number p is copied because the loop changes it while the thread runs. The rest is taken
    // by reference and outlives the threads, which are joined below.
    editors.emplace_back([&, p] {
      for (int round = 0; round < kRounds; ++round) {
        // Each round stores another width, from 1000 to 1049, so the file shows which round was
        // the last to land. Each thread has its own output prefix, or the runs would overwrite
        // each other's messages.
        const Outcome run =
            RunCommand(folder,
                       {"edit", "form.json", "Fitwell1", "txt" + std::to_string(p), "--width",
                        "with-form", "--min-width", std::to_string(1000 + round)},
                       {.output_prefix = root_ / ("editor" + std::to_string(p))});
        // An edit may fail if it says why. The round is then not recorded, and the file must still
        // hold the one that landed before it.
        if (run.status == 0) {
          last_landed[p] = round;
        } else if (run.err.empty()) {
          failures[p].push_back("status " + std::to_string(run.status) + " without a message");
        }
      }
    });
  }
  // The file and the vectors may be read only after the last edit has ended.
  for (auto& editor : editors) editor.join();

  const auto form = fitwell::cli::ReadScenarioFile(folder / "form.json").form_file;
  for (int p = 0; p < kProcesses; ++p) {
    SCOPED_TRACE("txt" + std::to_string(p));
    EXPECT_THAT(failures[p], ::testing::IsEmpty());
    // Stops here, as the comparison below would otherwise expect a width of 999.
    ASSERT_GE(last_landed[p], 0) << "no edit landed";
    // An edit that read the file before another's save and wrote it afterwards would bring back an
    // older width here.
    EXPECT_EQ(StoredField(form, "txt" + std::to_string(p), "MinimumWidthTwips"),
              fitwell::BagValue(1000 + last_landed[p]));
  }
  // Neither temporary files nor lock files may be left over.
  EXPECT_EQ(Names(folder), std::vector<std::string>{"form.json"});
}

// An edit that finds another program holding the file's lock says so while it waits, not once the
// wait is over, and lands once the lock is released.
TEST_F(CommandFileSafetyTest, AnEditSaysAtOnceThatItWaitsForALock) {
  const fs::path folder = Folder("waiting");
  const fs::path prefix = root_ / "waiting-run";
  // The holder reads the edit's standard error from this file while the edit is still running.
  const fs::path err = prefix.string() + ".stderr";
  const std::string said = "fitwell: waiting for another program saving form.json...\n";
  // Through this pipe the holder tells the test that it has the lock. Without it the edit could
  // start first and find nothing to wait for.
  int locked[2];
  ASSERT_EQ(pipe(locked), 0);
  // The holder ends with 0 when it saw the message while it held the lock, 1 when it gave up.
  const pid_t holder = fork();
  // The child leaves with _exit on each path, so it does not run the test program's own cleanup or
  // go on with its tests.
  if (holder == 0) {
    const int descriptor = open((folder / "form.json").c_str(), O_RDONLY);
    if (descriptor < 0 || flock(descriptor, LOCK_EX) != 0) _exit(2);
    if (write(locked[1], "l", 1) != 1) _exit(2);
    // Up to 2000 looks 10 ms apart, about 20 seconds.
    for (int i = 0; i < 2000; ++i) {
      // Leaving closes the descriptor and so releases the lock, which lets the edit go on. An edit
      // that spoke only after its wait would keep the holder here until it gives up with 1.
      if (Contents(err).find("waiting") != std::string::npos) _exit(0);
      usleep(10000);
    }
    _exit(1);
  }
  // With the test's own writing end closed, a holder that fails early makes the read return 0
  // instead of waiting forever.
  close(locked[1]);
  char byte = 0;
  ASSERT_EQ(read(locked[0], &byte, 1), 1);
  close(locked[0]);
  // Returns only when the edit has ended, and so after the holder has let go of the lock.
  const Outcome run =
      RunCommand(folder, {"edit", "form.json", "Fitwell1", "txtUser", "--active", "no"},
                 {.output_prefix = prefix});
  int status = -1;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the wait was silent";
  EXPECT_EQ(run.status, 0) << run.err;
  // Compared as a whole: the message comes once and nothing follows it.
  EXPECT_EQ(run.err, said);
  // In the login example the rule of txtUser is number 0002.
  EXPECT_THAT(Contents(folder / "form.json"), HasSubstr("\"0002Active\": false"));
}

// Edits that would lose what the file holds are refused and leave it as it was, or say what they
// leave out; one that changes a value changes one line.
TEST_F(CommandFileSafetyTest, EditsKeepWhatTheFileHolds) {
  // Ends just before the count, so that each row puts in its own count, the rule and the closing
  // braces.
  const std::string form_start =
      R"({"form": {"name": "frmMain", "width": 9000, "height": 6000}, "members": [{"type": "Form"},
    {"type": "TextBox", "name": "Text1", "left": 100, "top": 100, "width": 1000, "height": 300},
    {"type": "Fitwell", "name": "Fitwell1", "properties": {"ResizeObjectCount": )";
  // Seven entries, the number that the message about the damaged count gives. It starts with a
  // comma and a blank, which the row without a count drops with substr(2).
  const std::string rule_group =
      R"(, "0001ObjectName": "Text1", "0001LeftPositionAction": 0, "0001TopPositionAction": 0,
      "0001WidthResizeAction": 1, "0001HeightResizeAction": 0, "0001MinimumWidthTwips": 0,
      "0001MinimumHeightTwips": 0)";
  // A message is looked for in the run that succeeds as well: with a count of 1, the entry
  // numbered 0002 and Colour are the two that the save reports as left out.
  const struct {
    const char* name;
    std::string text;
    int status;
    std::string message;
  } cases[] = {
      {"a scenario's userMode", form_start + "1" + rule_group + R"(}}], "userMode": false})", 2,
       "form.json has userMode: it is a scenario file, and edit takes a form file"},
      {"a scenario's webHost", form_start + "1" + rule_group + R"(}}], "webHost": "example.org"})",
       2, "form.json has webHost"},
      {"a damaged count", form_start + "-5" + rule_group + "}}]}", 2,
       "Fitwell1's stored ResizeObjectCount is -5, so its 7 stored rule entries could not be "
       "loaded"},
      {"a missing count",
       R"({"form": {"name": "frmMain", "width": 9000, "height": 6000}, "members": [{"type": "Form"},
    {"type": "TextBox", "name": "Text1"}, {"type": "Fitwell", "name": "Fitwell1", "properties": {)" +
           rule_group.substr(2) + "}}]}",
       2, "Fitwell1's stored ResizeObjectCount is missing"},
      {"entries the control does not read",
       form_start + "1" + rule_group + R"(, "0002ObjectName": "Text9", "Colour": 3}}]})", 0,
       "fitwell: Fitwell1: the save left out 2 stored entries the control does not read: "
       "0002ObjectName, Colour"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = root_ / ("keep" + std::to_string(++number));
    fs::create_directories(folder);
    Write(folder / "form.json", c.text);
    // The output prefix ends in -run and so is beside the folder of the case.
    const Outcome run =
        RunCommand(folder, {"edit", "form.json", "Fitwell1", "Text1", "--active", "no"},
                   {.output_prefix = folder.string() + "-run"});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.message));
    if (c.status != 0) {
      // A refusal must keep the text byte for byte, not merely the values in it.
      EXPECT_EQ(Contents(folder / "form.json"), c.text);
      continue;
    }
    // Saved over the stored bag: the names kept in their stored order, those the file lacked
    // after them, those the control does not read gone.
    const auto saved = fitwell::cli::ReadScenarioFile(folder / "form.json");
    // The Fitwell is the last member in the row that gets this far.
    const auto& bag = *saved.form_file.members.back().properties;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < bag.size(); ++i) keys.emplace_back(bag.Key(i));
    const std::vector<std::string> stored = {"ResizeObjectCount",      "0001ObjectName",
                                             "0001LeftPositionAction", "0001TopPositionAction",
                                             "0001WidthResizeAction",  "0001HeightResizeAction",
                                             "0001MinimumWidthTwips",  "0001MinimumHeightTwips"};
    // Makes sure that the first eight keys exist before they are copied, and that the save has
    // added more after them.
    ASSERT_GT(keys.size(), stored.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + stored.size()), stored);
    // The rule was stored without this key, and the edit with --active sets it.
    EXPECT_THAT(keys, ::testing::Contains("0001Active"));
    EXPECT_THAT(keys, ::testing::Not(::testing::Contains("Colour")));
    EXPECT_THAT(keys, ::testing::Not(::testing::Contains("0002ObjectName")));
  }

  const fs::path folder = Folder("one-line");
  const std::string before = Contents(folder / "form.json");
  const Outcome run =
      RunCommand(folder, {"edit", "form.json", "Fitwell1", "txtUser", "--active", "no"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto old_lines = Lines(before);
  const auto new_lines = Lines(Contents(folder / "form.json"));
  // The lines are compared by index, so an added or lost line must end the test here.
  ASSERT_EQ(new_lines.size(), old_lines.size());
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < old_lines.size(); ++i) {
    if (old_lines[i] != new_lines[i]) changed.push_back(old_lines[i] + " -> " + new_lines[i]);
  }
  // One element means one changed line, and it held true before the edit. Reordered keys or
  // another indentation would add more.
  EXPECT_THAT(changed, ::testing::ElementsAre(HasSubstr("Active\": true, -> ")));
}

// A name with an escape sequence, a line break and U+FFFF: rules and preview print it escaped, on
// its own line, and the drawing holds none of it raw.
TEST_F(CommandFileSafetyTest, NamesCannotForgeLinesOrBreakTheDrawing) {
  const fs::path folder = root_ / "names";
  fs::create_directories(folder);
  // In a raw string the backslashes stay, so the file holds JSON escapes and the control
  // characters first appear when the command reads the name.
  Write(
      folder / "form.json",
      R"({"form": {"name": "frmMain", "width": 9000, "height": 6000}, "members": [{"type": "Form"},
    {"type": "Fitwell", "name": "Fitwell1"},
    {"type": "TextBox", "name": "a\u001b[2J\nforged line\uffff\u0085", "left": 100, "top": 100,
     "width": 1000, "height": 300}]})");
  for (const char* command : {"rules", "preview"}) {
    SCOPED_TRACE(command);
    const Outcome run = RunCommand(folder, {command, "form.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The escape, the line break and U+0085 are printed as backslash sequences, while U+FFFF, the
    // bytes EF BF BF, passes through as it is.
    EXPECT_THAT(run.out, HasSubstr("a\\u001B[2J\\u000Aforged line\xEF\xBF\xBF\\u0085"));
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    // A raw line break in the name would put its second half at the start of a line, where it
    // could pass for output of the command.
    for (const std::string& line : Lines(run.out)) EXPECT_NE(line.find("forged line"), 0u);
  }
  const Outcome drawn = RunCommand(folder, {"preview", "form.json", "--svg", "form.svg"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const std::string svg = Contents(folder / "form.svg");
  // XML 1.0 allows neither the escape character nor U+FFFF, even as a reference. The drawing
  // leaves out the escape and the line break and puts U+FFFD, the bytes EF BF BD, in the place of
  // U+FFFF.
  EXPECT_THAT(svg, HasSubstr("a[2Jforged line\xEF\xBF\xBD"));
  EXPECT_EQ(svg.find("\xEF\xBF\xBF"), std::string::npos);
}

}  // namespace
