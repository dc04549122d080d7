#pragma once

// How every drawing of a previewed form looks, the SVG of fitwell preview and the design views'
// live preview alike: the colours of the form, of a control, of the control being edited, of a
// held axis and of a control the check finds fault with.

namespace fitwell::design::look {

inline constexpr const char* kFormFill = "#f4f4f4";
inline constexpr const char* kFormStroke = "#333333";
inline constexpr const char* kControlFill = "#ffffff";
inline constexpr const char* kControlStroke = "#4a4a4a";
inline constexpr const char* kMovedFill = "#cfe3ff";
// A held axis: a dashed outline in this colour.
inline constexpr const char* kHeldStroke = "#d62728";
// The control whose rule is open or selected.
inline constexpr const char* kHighlightFill = "#ffe08a";
inline constexpr const char* kHighlightStroke = "#b07800";
// A control that leaves the form, shrinks to nothing or newly overlaps another.
inline constexpr const char* kErrorFill = "#f7b6b6";
inline constexpr const char* kErrorStroke = "#a50021";

}  // namespace fitwell::design::look
