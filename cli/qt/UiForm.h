#pragma once

// A Qt Designer form (.ui) in the commands: read with every check, turned into the form file it
// stands for, and written back with new settings strings and every other byte as it was.
//
// The form file holds Designer's pixels as twips at 15 twips a pixel (96 DPI), whatever the
// screen: a .ui is laid out in Designer's pixels. It is marked as living on whole pixels, so that
// fitwell preview lays it out as the window does.

#include <cli/formfile/FormFile.h>
#include <cli/formfile/FormFileIo.h>
#include <cli/qt/UiEncoding.h>

#include <QByteArray>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fitwell::qt {
class QtFormSite;
}

namespace fitwell::cli::qt {

inline constexpr float kUiTwipsPerPixel = 15;

// What a .ui may hold, checked before Qt reads it: Qt's loader recurses once an element and would
// overflow the stack on a deep file, and takes time and memory by the widget; a form's Fitwells
// are few, and each is found by its name.
inline constexpr std::size_t kUiMaxDepth = 256;
inline constexpr auto kUiMaxWidgets = static_cast<std::size_t>(kLargestFormControls);
inline constexpr std::size_t kUiMaxFitwells = 16;
// The largest form's file: 100000 widgets of about a kilobyte each and a Fitwell with a rule for
// each.
inline constexpr std::uintmax_t kUiMaxBytes = std::uintmax_t{256} << 20;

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
    // A new string replaces the bytes [begin, end) with prefix, its escaped text and suffix,
    // encoded as the file is: the old text; in an empty settings property or string, its end; for
    // a Fitwell without a settings property, nothing at the end of its start tag.
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string prefix;
    std::string suffix;
  };

  // Raises InvalidFileError naming file_name: an encoding it cannot read, not XML, no <ui>, entity
  // declarations, a Fitwell without a name or with the name of another, settings that are not one
  // string of a JSON object of stored values (the place in them is named), and a file beyond the
  // limits above.
  UiForm(std::string bytes, std::string file_name);

  const std::string& bytes() const { return bytes_; }
  UiEncoding encoding() const { return encoding_; }
  // The form as Qt's loader takes it: UTF-8, which every build of Qt reads. A UTF-8 file's bytes
  // are not copied: the array is valid while this form lives.
  QByteArray LoaderBytes() const;
  const std::string& file_name() const { return file_name_; }
  const std::vector<Fitwell>& fitwells() const { return fitwells_; }

  // The form file it stands for: the screen it is exported on, the form's name, outer size (the
  // .ui's client size and the window's frame) and caption, every member by the
  // member rule with its place in its container's coordinates, caption and nearest member type,
  // each Fitwell with its settings as properties. Needs a QApplication; raises InvalidFileError
  // when Qt cannot load the form.
  FormFile ToFormFile() const;
  // The checks of ToFormFile on a form loaded from this one, so that a program's own load needs no
  // other: call it before the form is shown, while its widgets are where the file puts them.
  // Raises InvalidFileError for a length no 32-bit integer of twips holds.
  void RefuseLengthsBeyondTwips(QWidget& loaded) const;

  // The file with the settings of the Fitwells named, every other byte unchanged, read back before
  // it is handed out: raises InvalidFileError ("not saved") unless it holds the same widgets, the
  // same other Fitwells' settings and exactly the new ones, or when a name is no Fitwell's.
  std::string WithSettings(const std::map<std::string, std::string>& settings) const;

 private:
  std::string bytes_;
  std::string file_name_;
  UiEncoding encoding_ = UiEncoding::Utf8;
  std::string line_end_;
  // Of every widget's class and name in the file's order, so that a rewrite shows a change.
  std::uint64_t widgets_hash_ = 0;
  std::vector<Fitwell> fitwells_;

  // The form file a loaded form stands for, but for the settings of newly placed Fitwells.
  FormFile ReadLoaded(QWidget& form, fitwell::qt::QtFormSite& site) const;
};

// Reads the .ui at path, refusing a file beyond kUiMaxBytes before reading it; raises
// InvalidFileError.
UiForm ReadUiForm(const std::filesystem::path& path);

// Raises InvalidFileError when the file at path is larger than a .ui may be.
void RefuseOversizedUi(const std::filesystem::path& path);

}  // namespace fitwell::cli::qt
