#pragma once

// The fitwell command run as a process by the command tests: in a folder, its standard output and
// error caught, killed after a time limit.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fitwell::test {

// Long enough for a 50 MB file under the sanitizers; a run that takes longer is killed and fails.
inline constexpr auto kTimeLimit = std::chrono::seconds(120);

struct Outcome {
  int status = -1;
  bool killed = false;
  std::string out;
  std::string err;
};

inline std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct RunOptions {
  // No file the command writes may grow beyond this many bytes, as on a full disk.
  std::optional<rlim_t> file_size_limit;
  // Run as this user and group (root's tests run as another user to meet permissions).
  std::optional<uid_t> user;
  // Where standard output and error go; by default beside folder.
  std::optional<std::filesystem::path> output_prefix;
  // The executable; by default the fitwell command.
  std::string program = FITWELL_COMMAND;
};

// Runs the command in folder.
inline Outcome RunCommand(const std::filesystem::path& folder,
                          const std::vector<std::string>& arguments,
                          const RunOptions& options = {}) {
  const std::filesystem::path prefix =
      options.output_prefix.value_or(folder.parent_path() / "command");
  const std::filesystem::path out_path = prefix.string() + ".stdout";
  const std::filesystem::path err_path = prefix.string() + ".stderr";
  std::vector<std::string> words = {options.program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(folder.c_str()) != 0) {
      _exit(127);
    }
    if (options.file_size_limit) {
      // A write beyond the limit then fails with EFBIG instead of ending the process.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*options.file_size_limit, *options.file_size_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.user &&
        (setgroups(0, nullptr) != 0 || setgid(*options.user) != 0 || setuid(*options.user) != 0)) {
      _exit(126);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  Outcome run;
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      run.killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = Contents(out_path);
  run.err = Contents(err_path);
  return run;
}

}  // namespace fitwell::test
