#pragma once

// Rules for a whole form worked out from where its controls lie: controls near the right or
// bottom edge of what holds them keep their distance to it, the largest growable control of a row
// or column grows (controls of the same sort side by side share the growth), labels, check boxes
// and buttons keep their size, single-line boxes grow only in width; and the smallest form size
// at which those rules still lay the form out cleanly.

#include <fitwell/Export.h>
#include <fitwell/design/LayoutCheck.h>
#include <fitwell/host/Types.h>
#include <fitwell/model/ResizeObject.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fitwell::design {

// What a control can do as its form changes size.
enum class MemberKind {
  KeepsSize,   // a label, check box or button, and any control of a type not known
  SingleLine,  // a single-line box or drop-down list: grows only in width
  Growing,     // a list, table, tree or multi-line box
  Container,   // a frame, group box, tab widget or plain widget holding others
};

// The kind of a control by its type, as the in-memory platform and form files name it
// (CommandButton, TextBox, ListBox, Frame, ...) or by its Qt class (QPushButton, QLineEdit, ...).
// A text box taller than a line of text is a multi-line one.
FITWELL_EXPORT MemberKind KindOfType(std::string_view type, Twips height);

// One axis of a rule as the definition dialog's OK stores it.
struct SuggestedAxis {
  std::int32_t action = 0;
  Amount amount = 1.0f;
  Twips minimum = 0;
  bool use_current = true;

  bool operator==(const SuggestedAxis&) const = default;
};

// Per axis, in the order of kEdges: Left, Top, Width, Height.
using SuggestedRule = std::array<SuggestedAxis, 4>;

struct SuggestMember {
  std::string key;
  MemberKind kind = MemberKind::KeepsSize;
  Place place;
  // The key of the member that holds it; empty: the form.
  std::string container;
  std::optional<std::int32_t> page;
  // The area of its holder it lies in, when that is not the holder's box (a scroll area's
  // contents, which keep their size).
  std::optional<AreaSize> area;
  // The smallest size the host says the control is usable at, where it knows one.
  std::optional<AreaSize> minimum_size;
  // A rule to keep as it is and lay the others out around; absent: one is suggested.
  std::optional<SuggestedRule> kept;
};

struct SuggestedForm {
  // One rule a member, in the members' order.
  std::vector<SuggestedRule> rules;
  Twips minimum_width = 0;
  Twips minimum_height = 0;
};

// The rules for members of a form designed at form_width x form_height (outer size, twips), each
// member listed after the member that holds it, and the form's smallest width at its design
// height, then its smallest height at that width, in steps of step_x and step_y twips (a pixel),
// at which the rules leave every control inside what holds it, with width and height, clear of
// the controls it did not overlap, and at least its usable size. An axis made to move or grow
// takes the value it has at that minimum as its minimum.
FITWELL_EXPORT SuggestedForm SuggestRules(std::span<const SuggestMember> members, Twips form_width,
                                          Twips form_height, Twips step_x = 1, Twips step_y = 1);

// The values of a rule that synchronisation makes for a control at place: every axis fixed, an
// amount of 100 and the control's current value as its minimum, taken from the control.
FITWELL_EXPORT SuggestedRule NewRuleValues(const Place& place);

// The axes of rule as the suggester reads them.
FITWELL_EXPORT SuggestedRule RuleValues(const ResizeObject& rule);

// Writes the suggestion into rule through its setters; the rule becomes active.
FITWELL_EXPORT void ApplySuggestedRule(const SuggestedRule& suggested, ResizeObject& rule);

}  // namespace fitwell::design
