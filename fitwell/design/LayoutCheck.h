#pragma once

// What is wrong with a form's layout at one size: a control that extends beyond the form, that has
// no width or height left, or that overlaps a control it did not overlap at the design size. The
// check command prints these and the design views' live preview draws them.

#include <fitwell/Export.h>
#include <fitwell/host/Types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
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

struct AreaSize {
  Twips width = 0;
  Twips height = 0;

  bool operator==(const AreaSize&) const = default;
};

struct PlacedControl {
  std::string name;  // as the developer sees it: cmdGo(2)
  // In the coordinates of the control that holds it (a frame, a group box), named here; empty: the
  // form's.
  Place place;
  std::string container;
  // The page of its container it is on (a tab of a tab widget), counted from 0: only the controls
  // of one page are seen together. Absent: the container shows all it holds at once.
  std::optional<std::int32_t> page;
  // The size of the area of its container it lies in, when that is not the container's own box (a
  // scroll area's contents, which keep their size as the scroll area changes).
  std::optional<AreaSize> area;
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

// Some of the findings of one size, and how many there are in all.
struct LayoutFindings {
  std::vector<LayoutFinding> first;  // the first of them, in order
  std::uint64_t count = 0;
};

// The findings of one size the check command and the live preview spell out; more are counted.
// Mutually overlapping controls have a finding for each pair of them.
inline constexpr std::size_t kMostLayoutFindings = 1000;

// The machine-readable name of a kind: beyond-form, no-width, no-height, new-overlap.
FITWELL_EXPORT const char* KindName(LayoutFinding::Kind kind);

// The findings of one size, in control order. design and now hold the same controls in the same
// order: now[i] is design[i] at the form size form_width x form_height (outer size, twips). A
// contained control must stay within its container (or the area of it that it lies in) and can
// overlap only the controls beside it: in the same container and on the same page.
FITWELL_EXPORT std::vector<LayoutFinding> CheckLayout(std::span<const PlacedControl> design,
                                                      std::span<const PlacedControl> now,
                                                      Twips form_width, Twips form_height);
// The same findings, of which only the first most are kept, and their count: what is held stays
// within most findings however many controls overlap.
FITWELL_EXPORT LayoutFindings CheckLayout(std::span<const PlacedControl> design,
                                          std::span<const PlacedControl> now, Twips form_width,
                                          Twips form_height, std::size_t most);

// The controls of a form at its design size, worked out once to ask at many sizes whether a
// layout has any finding at all, as the search for a form's smallest clean size does: what the
// design fixes (each control's container, page and design place) is looked up once, and a layout
// is given as places alone and given up at its first finding.
class FITWELL_EXPORT LayoutProbe {
 public:
  explicit LayoutProbe(std::span<const PlacedControl> design);

  // Whether CheckLayout finds nothing with the controls at the places now, in control order,
  // on a form of form_width x form_height.
  bool Clean(std::span<const Place> now, Twips form_width, Twips form_height) const;

 private:
  struct Control {
    Place design;
    std::uint32_t container = 0;  // the same number for the same container, whatever its case
    std::optional<std::int32_t> page;
    std::optional<AreaSize> area;
    // The first control named as its container, where there is one.
    std::optional<std::size_t> holder;
  };
  std::vector<Control> controls_;
};

}  // namespace fitwell::design
