#pragma once

// Reading the files the commands take: only regular files, opened so that a FIFO or a device
// named as a form can neither block the command nor be read from.

#include <cli/files/InvalidFileError.h>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace fitwell::cli {

// Which file a path named when it was read, and how it stood: a save that must replace exactly
// that file compares it with what the path names just before.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;

  bool operator==(const FileIdentity&) const = default;
};

// What a file of this mode is, for messages: "a FIFO", "a character device", ...
std::string FileKindOf(mode_t mode);

// The text of the regular file at path (links followed). Raises InvalidFileError naming the path:
// "cannot read: it is a directory", "cannot read: not a regular file (a FIFO)", or the system's
// reason.
std::string ReadRegularFile(const std::filesystem::path& path);

// Opens path for reading without blocking on it and checks that it is a regular file; returns the
// descriptor, close-on-exec. Raises as ReadRegularFile does.
int OpenRegularFile(const std::filesystem::path& path);
// The rest of the open file's text, and its identity.
std::string ReadAll(int descriptor, const std::filesystem::path& path);
FileIdentity IdentityOf(int descriptor);

}  // namespace fitwell::cli
