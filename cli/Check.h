#pragma once

// The check command: a form run at its minimum form size, its design size, the size its first
// showing holds it to when its design size is outside its limits, its maximum (or the screen) and
// any given sizes, with each control that leaves the form, loses its width or height, or newly
// overlaps another control reported. A front end that reads other form files (fitwell-qt check for
// .ui files) turns them into a FormFile and calls the same two functions.

#include <cli/FormSize.h>
#include <cli/formfile/FormFile.h>
#include <fitwell/control/SettingsCheck.h>
#include <fitwell/design/LayoutPreview.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fitwell::cli {

// The findings a check prints before it only counts them.
inline constexpr std::size_t kMostPrintedFindings = design::kMostLayoutFindings;

struct CheckedSize {
  design::PreviewSize size;
  // The first design::kMostLayoutFindings findings, and how many there are.
  std::vector<design::LayoutFinding> findings;
  std::uint64_t finding_count = 0;
};

struct FormCheck {
  // The Fitwell member checked.
  std::string control;
  // What its settings hold that keeps the form from being resized, before any size.
  std::vector<SettingsProblem> settings;
  std::vector<CheckedSize> sizes;
};

// The form's first Fitwell member's settings, and its rules at each size, in the order named, a
// size already checked once. Raises InvalidFileError for a form without a Fitwell member, for
// stored settings that do not load as they are (naming each rule or setting that does not) or
// whose minimum form size lies above the maximum, and when the rules fail to load with the form;
// CLI::ValidationError for a given size that is no whole number of twips. On a grid every size is
// first brought to whole pixels, as a window of that toolkit takes it.
FormCheck CheckForm(const FormFile& form, const std::vector<FormSize>& given,
                    const std::optional<design::PixelGrid>& grid = {});

// One line per finding naming the control, the size or setting and what is wrong, or with json
// one JSON object per line; a clean form gets one line saying so, or none with json. Beyond the
// first kMostPrintedFindings, one line (one object) counts the rest. True when clean.
bool PrintCheck(const FormCheck& checked, bool json, std::ostream& out);

}  // namespace fitwell::cli
