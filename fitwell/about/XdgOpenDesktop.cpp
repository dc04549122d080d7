/*
 * Starts xdg-open, found through PATH, waits for that child and turns its exit status into a bool.
 */
#include <fitwell/about/XdgOpenDesktop.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace fitwell::about {

bool XdgOpenDesktop::Open(const std::string& address) {
  std::string program = "xdg-open";
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  // A signal can interrupt the wait; retrying still collects the child's status.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace fitwell::about
