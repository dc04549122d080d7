#pragma once

// The preview command: a form run as a host program would run it, one frame per step, printed as
// tables and drawn as SVG panels side by side.

#include <cli/FormFile.h>
#include <fitwell/host/Types.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fitwell::cli {

// Axes in the order Left, Top, Width, Height.
inline constexpr std::array<const char*, 4> kAxisNames = {"left", "top", "width", "height"};

struct PreviewRow {
  std::string name;  // as the developer sees it: Option1(2)
  std::array<std::optional<float>, 4> geometry;
  std::array<bool, 4> moved{};
  // The form size at which a held axis is released; 0 for a free axis.
  std::array<Twips, 4> held_until{};
  // The name of the member that holds it, whose row comes before it; empty: the form.
  std::string container;
};

struct PreviewFrame {
  std::string title;
  float form_width = 0;
  float form_height = 0;
  std::vector<PreviewRow> rows;
  std::optional<std::string> error;
};

struct FormSize {
  float width;
  float height;
};

// Opens the form, raises Load, then resizes it to each size in turn.
std::vector<PreviewFrame> RunPreview(const FormFile& form, const std::vector<FormSize>& sizes);

void PrintPreview(const std::vector<PreviewFrame>& frames, std::ostream& out);

// One panel per frame: the form's outline with its size, every control as a labelled rectangle,
// moved controls filled and held axes marked.
std::string PreviewSvg(const std::vector<PreviewFrame>& frames);

}  // namespace fitwell::cli
