#pragma once

// The one writer of every file the commands write: form files, drawings and pictures. A reader of
// the path sees the old file or the whole new one, never a part; a failure, or SIGINT, SIGTERM or
// SIGHUP during the save, leaves the old file as it was and no temporary file behind.

#include <cli/files/InvalidFileError.h>
#include <cli/files/TextOutput.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace fitwell::cli {

// Called just before the new file takes the old one's place; it raises InvalidFileError to
// abandon the save (the file changed since it was read, say).
using BeforeReplace = std::function<void()>;

// Writes bytes to path. A symbolic link is followed to the file it names, which is replaced and
// the link kept. A temporary file with an unpredictable name is created exclusively beside that
// file (never through a link), written and synced, given the old file's mode, owner and group
// where the user may set them, and renamed over it; the folder is synced after. Refused, with
// InvalidFileError naming the path and the cause: a directory or any other file that is not
// regular, a file the user may not write (its mode is named), a folder where the user may not
// create files, and a file with more than one hard link, which a replacement would separate from
// its other names.
void WriteTextFile(const std::filesystem::path& path, std::string_view bytes,
                   const BeforeReplace& before_replace = {});

// The same for text printed as it is made: print puts it into the temporary file through a
// buffer, so that the whole text is never held in memory. A refusal print raises, at any point,
// leaves the old file as it was.
using PrintText = std::function<void(TextOutput&)>;
void WriteFile(const std::filesystem::path& path, const PrintText& print,
               const BeforeReplace& before_replace = {});

// The checks WriteTextFile makes of an existing file before it writes, for a command to make before
// its work: raises InvalidFileError as WriteTextFile would.
void RefuseUnwritable(const std::filesystem::path& path);

// Raises InvalidFileError when output names the same file as input (an output that would
// overwrite the file being read).
void RefuseOverwritingInput(const std::filesystem::path& output,
                            const std::filesystem::path& input);

// The start of the name of every temporary file a save of target (links followed) makes beside it:
// ".fitwell-", eight hexadecimal digits of a hash of the target's file name and "-"; twelve
// random letters and digits follow. A save holds its temporary file locked (flock) until it has
// become the target or is gone.
std::string TemporaryPrefix(const std::filesystem::path& target);

// Removes what saves of path (links followed) that were killed left beside it: the regular files
// whose names are exactly such a temporary name of that target, that no save holds locked and that
// were last modified before locked_at (the time the caller had path's lock, on
// CLOCK_REALTIME_COARSE, which stamps files). Nothing else is touched; a file that cannot be
// opened or removed stays.
void RemoveStaleTemporaries(const std::filesystem::path& path, timespec locked_at);

}  // namespace fitwell::cli
