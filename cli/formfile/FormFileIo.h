#pragma once

// Reading and writing form and scenario files. Reading checks everything and reports the first
// fault with the file, the place in it (members[3].properties.0001Active) and what was expected.
// Writing replaces a file only once the new one is complete.

#include <cli/files/AtomicFile.h>
#include <cli/files/InvalidFileError.h>
#include <cli/files/TextOutput.h>
#include <cli/formfile/FormFile.h>
#include <fitwell/settings/RepeatFinder.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fitwell::cli {

// Every object is checked for a key given twice, one by one while it is small.
using settings::kKeysComparedOneByOne;

// The largest form every command reads and writes: this many controls, each with its rule held by
// one Fitwell member. The reader refuses a file of more values than such a form holds, and the
// writer a form it would refuse.
inline constexpr std::int32_t kLargestFormControls = 100000;

ScenarioFile ReadScenarioFile(const std::filesystem::path& path);
// The same checks on text already in memory; file_name is what messages call it.
ScenarioFile ParseScenario(std::string_view text, const std::string& file_name);

// The JSON text of a form file, float32 values as the shortest decimal that reads back the same.
// Raises InvalidFileError, naming the place, for what no file could hold as it is: a NaN or
// infinite value, a Fitwell member or control without a name, another form without any of its
// keys (it would read back as the host form), a bag name given twice, two members with one key or
// a name with a full stop, more values than the reader takes. Keys are written in the order the
// file they were read from gave them, and only those keys (see KeyOrder).
std::string FormFileText(const FormFile& form);
// The same text printed into out as it is made; a refusal may come once part of it is printed.
void PrintFormFile(const FormFile& form, TextOutput& out);
// Prints the text straight into the file with WriteFile, every check made before the new file
// takes the old one's place; on failure the old file is untouched and InvalidFileError names what
// went wrong.
void WriteFormFile(const std::filesystem::path& path, const FormFile& form,
                   const BeforeReplace& before_replace = {});

}  // namespace fitwell::cli
