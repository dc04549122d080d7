#pragma once

// A form's layout worked out ahead: its controls at a few form sizes, moved by a copy of the
// rules run through the engine on stand-ins of the controls. The form, its controls and the rules
// themselves are only read, so a preview changes nothing a user has made or stored.

#include <fitwell/Export.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/design/LayoutCheck.h>
#include <fitwell/host/Member.h>
#include <fitwell/model/ResizeObjects.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fitwell::design {

struct PreviewSize {
  std::string title;
  Twips width = 0;
  Twips height = 0;
};

struct PreviewedControl {
  std::string key;   // the rule key: cmdGo.2
  std::string name;  // as the developer sees it: cmdGo(2)
  Place place;
  // The name of the control that holds it, as the developer sees it; empty: the form.
  std::string container;
  // The page of the container it is on, and the area of the container it lies in (see
  // PlacedControl).
  std::optional<std::int32_t> page;
  std::optional<AreaSize> area;
  // Per axis (left, top, width, height), the form size at which a held axis is released; 0 for
  // a free axis.
  std::array<Twips, 4> held_until{};
  // Not where it stands at the design size.
  bool moved = false;
};

struct PreviewedForm {
  PreviewSize size;
  // Every control with a place, in the form's order.
  std::vector<PreviewedControl> controls;
  // The first kMostLayoutFindings findings, and how many there are.
  std::vector<LayoutFinding> findings;
  std::uint64_t finding_count = 0;
};

// The form sizes a control lets its window take; 0 x 0 for a limit it does not hold.
struct FormLimits {
  Twips minimum_width = 0;
  Twips minimum_height = 0;
  Twips maximum_width = 0;
  Twips maximum_height = 0;
};

// The whole pixels a toolkit sizes its windows in: a window can take no size between them.
struct PixelGrid {
  float twips_per_pixel_x = 0;
  float twips_per_pixel_y = 0;
};

// The sizes the window can have, as the design views draw them: its minimum (75% of the design
// size when none is held), the design size and the largest it may take (its maximum when one is
// held, else 150% of the design size); on a grid, each brought to whole pixels.
FITWELL_EXPORT std::vector<PreviewSize> PreviewSizes(Twips design_width, Twips design_height,
                                                     const FormLimits& limits,
                                                     const std::optional<PixelGrid>& grid = {});

// size brought to the nearest whole pixels of grid, as the window would take it.
FITWELL_EXPORT PreviewSize OnGrid(PreviewSize size, const PixelGrid& grid);

// Each size once, under every name it has (minimum/design), in the order first named.
FITWELL_EXPORT std::vector<PreviewSize> MergeSameSizes(std::span<const PreviewSize> sizes);

// Changes the copy of the rule a dialog has open, as its OK would.
using RuleChange = std::function<void(ResizeObject& copy)>;
// Where the control of a key lies: the key of the control that holds it (a frame, a group box, a
// tab widget), whose coordinates its place is in, empty for the form; the page of that control it
// is on; and the area of it that it lies in, when that is not the control's own box.
struct Holder {
  std::string key;
  std::optional<std::int32_t> page;
  std::optional<AreaSize> area;
};
using ContainerOf = std::function<Holder(std::string_view key)>;

// The form among parent_controls at each size, each from the design size, with a copy of rules;
// the copy of the rule under changed_key gets change first. Empty without a form whose size can
// be read.
FITWELL_EXPORT std::vector<PreviewedForm> PreviewLayout(
    std::span<const std::shared_ptr<Member>> parent_controls, const ResizeObjects& rules,
    std::span<const PreviewSize> sizes, std::string_view changed_key = {},
    const RuleChange& change = {}, const ContainerOf& container_of = {});

// The limits control holds its form to while it runs: none when it does not enforce them, and a
// maximum only when it has both a width and a height.
FITWELL_EXPORT FormLimits HeldLimits(const Fitwell& control);

// The live preview of control's rules on the form among parent_controls, at its PreviewSizes on
// grid, a size equal to another drawn once.
FITWELL_EXPORT std::vector<PreviewedForm> PreviewControl(
    std::span<const std::shared_ptr<Member>> parent_controls, Fitwell& control,
    std::string_view changed_key = {}, const RuleChange& change = {},
    const ContainerOf& container_of = {}, const std::optional<PixelGrid>& grid = {});

}  // namespace fitwell::design
