/*
 * Reads a whole disk file into a string through Win32 calls, turning a failed call into an
 * InvalidFileError with the path and the system's reason. The path's attributes are checked first,
 * then the type of the opened handle, and only then is anything read.
 */
#include <cli/files/RegularFile.h>

#include <cli/files/InvalidFileError.h>

#include <windows.h>

#include <system_error>

namespace fitwell::cli {

namespace {

[[noreturn]] void CannotRead(const std::filesystem::path& path, const std::string& reason) {
  throw InvalidFileError(path.string() + ": cannot read: " + reason);
}

std::string SystemReason(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

}  // namespace

std::string ReadRegularFile(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) CannotRead(path, SystemReason(GetLastError()));
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) CannotRead(path, "it is a directory");
  // Sharing for reading only keeps others from opening the file to write while it is read; the
  // open fails if a writer already has it.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) CannotRead(path, SystemReason(GetLastError()));
  // A device or a pipe named as a form is never read from.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    CannotRead(path, "not a regular file");
  }
  std::string text;
  char buffer[1 << 16];
  while (true) {
    DWORD got = 0;
    if (ReadFile(file, buffer, sizeof buffer, &got, nullptr) == FALSE) {
      // Fetched before CloseHandle, which may set another error.
      const DWORD error = GetLastError();
      CloseHandle(file);
      CannotRead(path, SystemReason(error));
    }
    // A successful read of no bytes marks the end of the file.
    if (got == 0) break;
    text.append(buffer, got);
  }
  CloseHandle(file);
  return text;
}

}  // namespace fitwell::cli
