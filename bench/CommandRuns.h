#pragma once

// What the whole-command benchmarks share: their work files and running a command as a process.

#include <filesystem>
#include <string>
#include <vector>

namespace fitwell::bench {

// Where the benchmarks keep the files they generate: inside the build folder.
std::filesystem::path WorkFile(const std::string& name);

void WriteText(const std::filesystem::path& path, const std::string& text);

// Runs arguments[0] with the arguments, its output sent to /dev/null, and gives its exit status
// (-1 when it did not run or end by itself) and, in peak, its peak resident memory in kilobytes.
int RunCommand(const std::vector<std::string>& arguments, long* peak = nullptr);

}  // namespace fitwell::bench
