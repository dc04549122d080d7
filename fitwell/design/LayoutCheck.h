#pragma once

// What is wrong with a form's layout at one size: a control that extends beyond the form, that has
// no width or height left, or that overlaps a control it did not overlap at the design size. The
// check command prints these and the design views' live preview draws them.

#include <fitwell/Export.h>
#include <fitwell/host/Types.h>

#include <span>
#include <string>
#include <vector>

namespace fitwell::design {

// A control's place on its form in twips.
struct Place {
  Twips left = 0;
  Twips top = 0;
  Twips width = 0;
  Twips height = 0;

  bool operator==(const Place&) const = default;
};

struct PlacedControl {
  std::string name;  // as the developer sees it: cmdGo(2)
  // In the coordinates of the control that holds it (a frame, a group box), named here; empty: the
  // form's.
  Place place;
  std::string container;
};

struct LayoutFinding {
  enum class Kind { BeyondForm, NoWidth, NoHeight, NewOverlap };
  Kind kind;
  std::string control;
  // The control a NewOverlap overlaps.
  std::string other;
  // What is wrong, in words, without the control's name or the size.
  std::string text;
};

// The machine-readable name of a kind: beyond-form, no-width, no-height, new-overlap.
FITWELL_EXPORT const char* KindName(LayoutFinding::Kind kind);

// The findings of one size, in control order. design and now hold the same controls in the same
// order: now[i] is design[i] at the form size form_width x form_height (outer size, twips). A
// contained control must stay within its container and can overlap only the controls beside it.
FITWELL_EXPORT std::vector<LayoutFinding> CheckLayout(std::span<const PlacedControl> design,
                                                      std::span<const PlacedControl> now,
                                                      Twips form_width, Twips form_height);

}  // namespace fitwell::design
