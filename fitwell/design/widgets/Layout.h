#pragma once

// Where a widget stands and how it writes: data of each form, in twips and points, so that a
// toolkit front end can draw the same form the headless widgets hold.

#include <fitwell/Export.h>
#include <fitwell/host/Types.h>

#include <string>

namespace fitwell::widgets {

struct FITWELL_EXPORT Rect {
  Twips left = 0;
  Twips top = 0;
  Twips width = 0;
  Twips height = 0;
};

struct FITWELL_EXPORT Font {
  std::string face = "Tahoma";
  float points = 8.25f;
  bool bold = false;
};

// The part every widget shares: its name on the form, its place, whether it is shown and whether
// it takes input.
struct FITWELL_EXPORT WidgetBase {
  std::string name;
  Rect rect;
  bool visible = true;
  bool enabled = true;
};

}  // namespace fitwell::widgets
