#pragma once

// How every drawing of a previewed form looks, the SVG of fitwell preview and the design views'
// live preview alike: the colours of the form, of a control, of a moved one, of the control being
// edited, of a held axis and of a control the check finds fault with, and the legend that names
// them.

#include <array>

namespace fitwell::design::look {

inline constexpr const char* kFormFill = "#f4f4f4";
inline constexpr const char* kFormStroke = "#333333";
inline constexpr const char* kControlFill = "#ffffff";
inline constexpr const char* kControlStroke = "#4a4a4a";
inline constexpr const char* kMovedFill = "#cfe3ff";
// A held axis: a dashed outline in this colour. Holding is the rules working, not a fault, so it
// stays clear of the error colours.
inline constexpr const char* kHeldStroke = "#1f5fbf";
// The control whose rule is open or selected.
inline constexpr const char* kHighlightFill = "#ffe08a";
inline constexpr const char* kHighlightStroke = "#b07800";
// A control that leaves the form, shrinks to nothing or newly overlaps another.
inline constexpr const char* kErrorFill = "#f7b6b6";
inline constexpr const char* kErrorStroke = "#a50021";

// One sample box of a legend and what it stands for.
struct LegendEntry {
  const char* text;
  const char* fill;
  const char* stroke;
  bool dashed;
};

inline constexpr LegendEntry kMovedEntry{"moved", kMovedFill, kControlStroke, false};
inline constexpr LegendEntry kHeldEntry{"held at its minimum", kControlFill, kHeldStroke, true};
inline constexpr LegendEntry kFoundEntry{"found by check", kErrorFill, kErrorStroke, false};
inline constexpr LegendEntry kEditedEntry{"the control being edited", kHighlightFill,
                                          kHighlightStroke, false};

// The live preview's legend, in the order it shows it.
inline constexpr std::array<LegendEntry, 4> kPaneLegend{kMovedEntry, kHeldEntry, kFoundEntry,
                                                        kEditedEntry};

}  // namespace fitwell::design::look
