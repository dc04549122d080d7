/*
 * Takes the file's exclusive lock, reads its text and notes its identity, all in the constructor,
 * and keeps the descriptor open so that the lock lasts as long as the object. A caller must hold
 * the object until its new file has replaced the old one, with CheckUnchanged called just before.
 * That check goes by path, not by descriptor, since a program that ignores the lock may have put
 * another file there.
 */
#include <cli/files/FileLock.h>

#include <cli/files/AtomicFile.h>
#include <cli/files/InvalidFileError.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <thread>

namespace fitwell::cli {

FileIdentity CurrentIdentity(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return {};
  const FileIdentity identity = IdentityOf(descriptor);
  ::close(descriptor);
  return identity;
}

LockedFile::LockedFile(std::filesystem::path path, std::chrono::milliseconds wait,
                       const WhileWaiting& while_waiting)
    : path_(std::move(path)) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // On the clock that stamps files' modification times.
  timespec locked_at{};
  auto pause = std::chrono::milliseconds(1);
  while (true) {
    descriptor_ = OpenRegularFile(path_);
    bool held = false;
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
      // The holder before us may have renamed a new file over the one we opened.
      struct stat named {};
      struct stat locked {};
      // Device and inode together tell whether path still names the locked file; if not, the lock
      // is on a file no longer found there, and the loop opens the path again.
      if (::stat(path_.c_str(), &named) == 0 && ::fstat(descriptor_, &locked) == 0 &&
          named.st_dev == locked.st_dev && named.st_ino == locked.st_ino) {
        ::clock_gettime(CLOCK_REALTIME_COARSE, &locked_at);
        break;
      }
    } else if (errno != EWOULDBLOCK && errno != EINTR) {
      const std::string reason = std::strerror(errno);
      ::close(descriptor_);
      throw InvalidFileError(path_.string() + ": cannot lock: " + reason);
    } else {
      // Stays false after an interrupted call or a replaced file, so while_waiting runs only when
      // another holder was met.
      held = errno == EWOULDBLOCK;
    }
    ::close(descriptor_);
    descriptor_ = -1;
    // Checked after an attempt, so that even a wait of zero tries the lock once.
    if (std::chrono::steady_clock::now() >= deadline) {
      throw InvalidFileError(
          path_.string() + ": another program is saving this file; gave up after waiting " +
          std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count()) + " s");
    }
    if (held && while_waiting) while_waiting();
    std::this_thread::sleep_for(pause);
    // The pauses run 1, 2, 4, 8, 16 and then 20 ms.
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
  // A constructor that throws gets no destructor call, so the descriptor is closed here.
  try {
    text_ = ReadAll(descriptor_, path_);
  } catch (...) {
    ::close(descriptor_);
    throw;
  }
  identity_ = IdentityOf(descriptor_);
  // A killed save's temporary file was last written before its lock was released, so before
  // this one was had.
  RemoveStaleTemporaries(path_, locked_at);
}

LockedFile::~LockedFile() {
  // Closing the descriptor releases the lock.
  if (descriptor_ >= 0) ::close(descriptor_);
}

void LockedFile::CheckUnchanged() const {
  if (CurrentIdentity(path_) != identity_) {
    throw InvalidFileError(path_.string() +
                           ": another program changed the file while it was being edited; the "
                           "edit was not saved: run it again");
  }
}

}  // namespace fitwell::cli
