#include <cli/files/RegularFile.h>

#include <cli/files/InvalidFileError.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fitwell::cli {

namespace {

[[noreturn]] void CannotRead(const std::filesystem::path& path, const std::string& reason) {
  throw InvalidFileError(path.string() + ": cannot read: " + reason);
}

void CheckKind(const std::filesystem::path& path, mode_t mode) {
  if (S_ISDIR(mode)) CannotRead(path, "it is a directory");
  if (!S_ISREG(mode)) CannotRead(path, "not a regular file (" + FileKindOf(mode) + ")");
}

}  // namespace

std::string FileKindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a regular file";
}

int OpenRegularFile(const std::filesystem::path& path) {
  // Checked before opening, so that a device is never opened; and again on the descriptor, in
  // case the path was replaced in between. O_NONBLOCK keeps a FIFO from blocking the open.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) CannotRead(path, std::strerror(errno));
  CheckKind(path, before.st_mode);
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) CannotRead(path, std::strerror(errno));
  struct stat opened {};
  if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    const mode_t mode = opened.st_mode;
    ::close(descriptor);
    CheckKind(path, mode);
  }
  return descriptor;
}

std::string ReadAll(int descriptor, const std::filesystem::path& path) {
  // Read into the text itself, at the size the file has; one more byte of room shows, at the end
  // of the file, that it has not grown meanwhile, and a file that has is read on in steps.
  std::string text;
  struct stat status {};
  const std::size_t size = ::fstat(descriptor, &status) == 0 && status.st_size > 0
                               ? static_cast<std::size_t>(status.st_size)
                               : 0;
  text.resize(size + 1);
  std::size_t filled = 0;
  while (true) {
    if (filled == text.size()) text.resize(text.size() + (1 << 16));
    const ssize_t got = ::read(descriptor, text.data() + filled, text.size() - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      CannotRead(path, std::strerror(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
  text.resize(filled);
  return text;
}

FileIdentity IdentityOf(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return {};
  return {.device = status.st_dev,
          .inode = status.st_ino,
          .size = status.st_size,
          .modified_ns = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                         status.st_mtim.tv_nsec};
}

std::string ReadRegularFile(const std::filesystem::path& path) {
  const int descriptor = OpenRegularFile(path);
  try {
    std::string text = ReadAll(descriptor, path);
    ::close(descriptor);
    return text;
  } catch (...) {
    ::close(descriptor);
    throw;
  }
}

}  // namespace fitwell::cli
