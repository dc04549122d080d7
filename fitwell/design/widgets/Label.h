#pragma once

// A caption on a form; it takes no input.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Layout.h>

#include <optional>
#include <string>

namespace fitwell::widgets {

struct FITWELL_EXPORT Label : WidgetBase {
  std::string caption;
  bool word_wrap = false;
  bool auto_size = false;
  bool centred = false;
  // Absent: the form's font.
  std::optional<Font> font;
  // Absent: the platform's text colour.
  std::optional<std::string> colour;
};

}  // namespace fitwell::widgets
