#pragma once

// A Qt Designer form (.ui) in the commands: read with every check, turned into the form file it
// stands for, and written back with new settings strings and every other byte as it was.
//
// The form file holds Designer's pixels as twips at 15 twips a pixel (96 DPI), whatever the
// screen: a .ui is laid out in Designer's pixels. It is marked as living on whole pixels, so that
// fitwell preview lays it out as the window does.

#include <cli/formfile/FormFile.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fitwell::cli::qt {

inline constexpr float kUiTwipsPerPixel = 15;

// Whether the commands read path as a .ui, by its extension.
bool IsUiFile(const std::filesystem::path& path);

class UiForm {
 public:
  // One Fitwell of the form and where its settings string lies in the file.
  struct Fitwell {
    std::string name;
    std::string settings;  // as the file holds it, unescaped
    // The stored values the settings hold, in their order; absent for a newly placed Fitwell.
    std::optional<BagEntries> properties;
    // A new string replaces the bytes [begin, end) with prefix, its escaped text and suffix: the
    // old text, or for a Fitwell without a settings property, nothing at the end of its start tag.
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string prefix;
    std::string suffix;
  };

  // Raises InvalidFileError naming file_name: not XML, no <ui>, a Fitwell without a name, or
  // settings that are not a JSON object of stored values (the place in them is named).
  UiForm(std::string bytes, std::string file_name);

  const std::string& bytes() const { return bytes_; }
  const std::string& file_name() const { return file_name_; }
  const std::vector<Fitwell>& fitwells() const { return fitwells_; }

  // The form file it stands for: the screen it is exported on, the form's name, outer size (the
  // .ui's client size and the window's frame) and caption, every member by the
  // member rule with its place in its container's coordinates, caption and nearest member type,
  // each Fitwell with its settings as properties. Needs a QApplication; raises InvalidFileError
  // when Qt cannot load the form.
  FormFile ToFormFile() const;

  // The file with the settings of the Fitwells named, every other byte unchanged.
  std::string WithSettings(const std::map<std::string, std::string>& settings) const;

 private:
  std::string bytes_;
  std::string file_name_;
  std::vector<Fitwell> fitwells_;
};

// Reads the .ui at path; raises InvalidFileError.
UiForm ReadUiForm(const std::filesystem::path& path);

}  // namespace fitwell::cli::qt
