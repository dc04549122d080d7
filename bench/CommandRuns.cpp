#include "CommandRuns.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

extern char** environ;

namespace fitwell::bench {

std::filesystem::path WorkFile(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(FITWELL_BENCH_WORK_DIR) / "forms";
  std::filesystem::create_directories(folder);
  return folder / name;
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// The child is forked rather than spawned: a spawned child shares this process's memory until it
// runs the command, and the system then counts this process's own peak as the child's. A forked
// one starts from what this process holds at the time, which is far less than the command's peak.
int RunCommand(const std::vector<std::string>& arguments, long* peak) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(127);
    execve(argv[0], argv.data(), environ);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return -1;
  if (peak != nullptr) *peak = usage.ru_maxrss;
  return WEXITSTATUS(status);
}

}  // namespace fitwell::bench
