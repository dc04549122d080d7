#pragma once

// A read-modify-write of one file holds the file's advisory lock (flock) from the read to the
// rename of its save, so that saves by several processes take turns instead of losing each
// other's changes.

#include <cli/files/RegularFile.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace fitwell::cli {

// How long a save waits for another one's turn to end before it gives up.
inline constexpr std::chrono::seconds kLockWait{30};

// Called while another program holds the lock: at once when the wait begins, then between
// attempts (at most 20 ms apart), so that a command can say why it waits and a window can keep
// drawing.
using WhileWaiting = std::function<void()>;

class LockedFile {
 public:
  // Opens the regular file at path (links followed), locks it exclusively and reads it. When the
  // file is replaced while waiting, the new one is opened and locked. Once locked, it removes the
  // temporary files that saves of this file killed before they could (RemoveStaleTemporaries in
  // AtomicFile.h). Raises InvalidFileError when the file cannot be read, or the lock is not had
  // within wait.
  explicit LockedFile(std::filesystem::path path, std::chrono::milliseconds wait = kLockWait,
                      const WhileWaiting& while_waiting = {});
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  const std::string& text() const { return text_; }
  // Hands the text over, so that it can go once it is read.
  std::string TakeText() { return std::move(text_); }
  const FileIdentity& identity() const { return identity_; }
  // Raises InvalidFileError unless path still names the file that was read, unchanged: a program
  // that ignores the lock replaced or rewrote it meanwhile.
  void CheckUnchanged() const;

 private:
  std::filesystem::path path_;
  int descriptor_ = -1;
  std::string text_;
  FileIdentity identity_;
};

// What path names now, or an empty identity when it names nothing readable.
FileIdentity CurrentIdentity(const std::filesystem::path& path);

}  // namespace fitwell::cli
