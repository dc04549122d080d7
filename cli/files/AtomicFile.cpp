#include <cli/files/AtomicFile.h>

#include <cli/files/InvalidFileError.h>
#include <cli/files/RegularFile.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace fitwell::cli {

namespace {

constexpr std::array<int, 3> kCleanUpSignals = {SIGINT, SIGTERM, SIGHUP};

// The temporary file of the save in progress, for the signal handler; it is set and cleared with
// the signals blocked.
char g_temporary[PATH_MAX + 1];
volatile std::sig_atomic_t g_has_temporary = 0;

extern "C" void RemoveTemporaryAndDie(int signal) {
  if (g_has_temporary != 0) ::unlink(g_temporary);
  // The default action ends the process with the signal, as it would have without the save.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  ::raise(signal);
}

sigset_t CleanUpSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kCleanUpSignals) sigaddset(&set, signal);
  return set;
}

// While alive, the signals remove the temporary file before they end the process. A signal the
// process ignores stays ignored.
class SignalCleanUp {
 public:
  SignalCleanUp() {
    for (std::size_t i = 0; i < kCleanUpSignals.size(); ++i) {
      ::sigaction(kCleanUpSignals[i], nullptr, &previous_[i]);
      if (previous_[i].sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = RemoveTemporaryAndDie;
      action.sa_mask = CleanUpSignalSet();
      ::sigaction(kCleanUpSignals[i], &action, nullptr);
    }
  }
  ~SignalCleanUp() {
    Forget();
    for (std::size_t i = 0; i < kCleanUpSignals.size(); ++i) {
      ::sigaction(kCleanUpSignals[i], &previous_[i], nullptr);
    }
  }
  SignalCleanUp(const SignalCleanUp&) = delete;
  SignalCleanUp& operator=(const SignalCleanUp&) = delete;

  // Creates the file exclusively; once it exists the handler knows it.
  int Create(const std::string& name) {
    if (name.size() > PATH_MAX) {
      errno = ENAMETOOLONG;
      return -1;
    }
    const sigset_t set = CleanUpSignalSet();
    sigset_t old;
    ::sigprocmask(SIG_BLOCK, &set, &old);
    const int descriptor = ::open(
        name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const int error = errno;
    if (descriptor >= 0) {
      std::memcpy(g_temporary, name.c_str(), name.size() + 1);
      g_has_temporary = 1;
    }
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return descriptor;
  }
  // The temporary file is gone or has become the target.
  void Forget() {
    const sigset_t set = CleanUpSignalSet();
    sigset_t old;
    ::sigprocmask(SIG_BLOCK, &set, &old);
    g_has_temporary = 0;
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
  }

 private:
  std::array<struct sigaction, kCleanUpSignals.size()> previous_{};
};

// The file a path names once its links are followed; the path itself when it is no link.
std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  // As the system gives up on a chain of links, after 40.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::array<char, PATH_MAX + 1> target{};
    const ssize_t length = ::readlink(current.c_str(), target.data(), PATH_MAX);
    if (length < 0) return current;
    const std::filesystem::path link(std::string(target.data(), static_cast<std::size_t>(length)));
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  return current;
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLetters = 12;

// A short name, so that it fits the folder whatever the target's name, one nobody can guess, and
// one that says whose it is, so that a later save of the same target can clear it away.
std::string TemporaryName(const std::filesystem::path& target) {
  std::array<unsigned char, kRandomLetters> random{};
  std::size_t got = 0;
  while (got < random.size()) {
    const ssize_t n = ::getrandom(random.data() + got, random.size() - got, 0);
    if (n < 0 && errno != EINTR) throw InvalidFileError("no random bytes for a temporary name");
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  std::string name = TemporaryPrefix(target);
  for (const unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

bool IsTemporaryNameOf(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kRandomLetters || !name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  return name.find_first_not_of(std::string_view(kLetters, sizeof kLetters - 1)) ==
         std::string_view::npos;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Hands each buffer of the text to the file; the first failure is kept, and nothing is written
// after it.
class FileOutput final : public TextOutput {
 public:
  explicit FileOutput(int descriptor) : descriptor_(descriptor) {}

  int error() const { return error_; }

 private:
  void Deliver(std::string_view piece) override {
    if (error_ == 0 && !WriteAll(descriptor_, piece)) error_ = errno;
  }

  int descriptor_;
  int error_ = 0;
};

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string TemporaryPrefix(const std::filesystem::path& target) {
  // FNV-1a: the same name gives the same digits in every process and every build.
  std::uint32_t hash = 2166136261u;
  for (const char c : FollowLinks(target).filename().string()) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
  return std::string(".fitwell-") + digits + "-";
}

void RemoveStaleTemporaries(const std::filesystem::path& path, timespec locked_at) {
  const std::filesystem::path target = FollowLinks(path);
  const std::string prefix = TemporaryPrefix(target);
  DIR* folder = ::opendir(FolderOf(target).c_str());
  if (folder == nullptr) return;
  const int folder_descriptor = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const char* name = entry->d_name;
    if (!IsTemporaryNameOf(name, prefix)) continue;
    const int descriptor = ::openat(folder_descriptor, name,
                                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) continue;
    struct stat opened {};
    struct stat named {};
    // The lock tells a save in progress; the time one that began after this lock was had; and the
    // name must still be the file checked.
    if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
        Before(opened.st_mtim, locked_at) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder_descriptor, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      ::unlinkat(folder_descriptor, name, 0);
    }
    ::close(descriptor);
  }
  ::closedir(folder);
}

void RefuseUnwritable(const std::filesystem::path& path) {
  const auto fail = [&](const std::string& reason) {
    throw InvalidFileError(path.string() + ": cannot write: " + reason);
  };
  const std::filesystem::path target = FollowLinks(path);
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) return;
  if (S_ISDIR(old.st_mode)) fail("it is a directory");
  if (!S_ISREG(old.st_mode)) fail("not a regular file (" + FileKindOf(old.st_mode) + ")");
  if (old.st_nlink > 1) {
    fail("it has " + std::to_string(old.st_nlink) +
         " hard links, which replacing it would separate; write to a copy instead");
  }
  // As the effective user, who does the writing.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno == EACCES) fail("the file is not writable (mode " + ModeText(old.st_mode) + ")");
    fail(std::strerror(errno));
  }
}

void WriteTextFile(const std::filesystem::path& path, std::string_view bytes,
                   const BeforeReplace& before_replace) {
  WriteFile(
      path, [&](TextOutput& out) { out.Append(bytes); }, before_replace);
}

void WriteFile(const std::filesystem::path& path, const PrintText& print,
               const BeforeReplace& before_replace) {
  const auto fail = [&](const std::string& reason) {
    throw InvalidFileError(path.string() + ": cannot write: " + reason);
  };
  const std::filesystem::path target = FollowLinks(path);
  const std::filesystem::path folder = FolderOf(target);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  RefuseUnwritable(path);

  SignalCleanUp clean_up;
  std::string temporary;
  int descriptor = -1;
  for (int attempt = 0; descriptor < 0 && attempt < 100; ++attempt) {
    temporary = (folder / TemporaryName(target)).string();
    descriptor = clean_up.Create(temporary);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) {
    if (errno == EACCES || errno == EPERM) {
      fail("the folder " + folder.string() + " does not let this user create files in it (" +
           std::strerror(errno) + ")");
    }
    fail(std::strerror(errno));
  }
  // Until it has become the target, the temporary file is closed and removed on every way out. It
  // is locked as long as it is ours, through a second descriptor of the same open file, so that
  // writing can be closed (and its errors seen) before the rename.
  struct Pending {
    int descriptor;
    const std::string& path;
    SignalCleanUp& clean_up;
    int lock = -1;
    bool renamed = false;
    ~Pending() {
      if (descriptor >= 0) ::close(descriptor);
      if (!renamed) ::unlink(path.c_str());
      if (lock >= 0) ::close(lock);
      clean_up.Forget();
    }
  } pending{descriptor, temporary, clean_up};
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) fail(std::strerror(errno));
  pending.lock = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (pending.lock < 0) fail(std::strerror(errno));

  FileOutput out(descriptor);
  print(out);
  out.Flush();
  if (out.error() != 0) fail(std::strerror(out.error()));
  if (::fsync(descriptor) != 0) fail(std::strerror(errno));
  if (exists) {
    // The owner and group are kept where the user may set them (root, or a group of the user's).
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] const int ignored = ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(descriptor, old.st_mode & 07777) != 0) fail(std::strerror(errno));
  } else if (::fchmod(descriptor, NewFileMode()) != 0) {
    fail(std::strerror(errno));
  }
  pending.descriptor = -1;
  if (::close(descriptor) != 0) fail(std::strerror(errno));
  if (before_replace) before_replace();
  if (::rename(temporary.c_str(), target.c_str()) != 0) fail(std::strerror(errno));
  pending.renamed = true;
  clean_up.Forget();
  // The rename is durable only once the folder is.
  const int folder_descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_descriptor >= 0) {
    const bool synced = ::fsync(folder_descriptor) == 0 || errno == EINVAL;
    const std::string reason = std::strerror(errno);
    ::close(folder_descriptor);
    if (!synced) fail("the new file is in place, but its folder could not be synced: " + reason);
  }
}

void RefuseOverwritingInput(const std::filesystem::path& output,
                            const std::filesystem::path& input) {
  struct stat out {};
  struct stat in {};
  if (::stat(output.c_str(), &out) != 0 || ::stat(input.c_str(), &in) != 0) return;
  if (out.st_dev == in.st_dev && out.st_ino == in.st_ino) {
    throw InvalidFileError(output.string() + ": cannot write: it is " + input.string() +
                           ", the file being read");
  }
}

}  // namespace fitwell::cli
