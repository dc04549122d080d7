/*
 * Saves a text by writing it whole to a sibling file and then renaming that, with one lambda
 * turning each failure into an exception that names the path.
 */
#include <cli/AtomicFile.h>

#include <cli/FormFileIo.h>

#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fitwell::cli {

void WriteTextFile(const std::filesystem::path& path, std::string_view text) {
  const auto fail = [&](const std::string& reason) {
    throw InvalidFileError(path.string() + ": cannot write: " + reason);
  };
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) fail("it is a directory");

  // Unique per process and per call, so that concurrent saves never share a temporary file.
  static std::atomic<unsigned> saves{0};
  std::filesystem::path temporary = path;
  // Process 42's first call for a.ui writes a.ui.tmp-42-0, in the same directory as the target.
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(saves++);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) fail(std::strerror(errno));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      // The reason is taken first, because closing and removing may change errno.
      const std::string reason = std::strerror(errno);
      out.close();
      std::filesystem::remove(temporary, error);
      fail(reason);
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    // Copied before remove, which overwrites error.
    const std::string reason = error.message();
    std::filesystem::remove(temporary, error);
    fail(reason);
  }
}

}  // namespace fitwell::cli
