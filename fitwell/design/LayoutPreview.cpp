#include <fitwell/design/LayoutPreview.h>

#include <fitwell/control/ControlKey.h>
#include <fitwell/engine/DezazeDeposition.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/TextCase.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/model/Edge.h>
#include <fitwell/model/ModelInternals.h>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace fitwell::design {

namespace {

struct DesignControl {
  std::string key;
  std::string type;
  std::optional<std::string> name;
  std::optional<std::int32_t> index;
  Place place;
};

struct DesignForm {
  std::string name;
  Twips width = 0;
  Twips height = 0;
  std::vector<DesignControl> controls;
};

// A failing read passes through to the caller, and both uses lie inside SkipStepOnFailure, so one
// unreadable length drops the whole form or control rather than leaving a zero in it.
Twips Read(const Member& member, MemberProperty property) {
  return RoundToInt32(member.ReadLength(property));
}

// The form and its controls as they stand; a member whose name or place cannot be read is left
// out, as rule synchronisation leaves it without a rule.
std::optional<DesignForm> ReadDesign(std::span<const std::shared_ptr<Member>> parent_controls) {
  std::optional<DesignForm> design;
  for (const auto& member : parent_controls) {
    if (member->AsForm() == nullptr) continue;
    // The assignment happens only after all three reads succeed, so a failure leaves design empty
    // and the function returns nothing.
    SkipStepOnFailure([&] {
      design = DesignForm{.name = member->ReadName(),
                          .width = Read(*member, MemberProperty::Width),
                          .height = Read(*member, MemberProperty::Height)};
    });
    // Only the first form counts: the loop ends here even when reading it failed.
    break;
  }
  if (!design) return design;
  for (const auto& member : parent_controls) {
    // The form is the frame of the layout, not a control in it, and Fitwell's own controls take no
    // part in the preview.
    if (member->AsForm() != nullptr || member->IsFitwell()) continue;
    SkipStepOnFailure([&] {
      DesignControl control{.key = ControlKey(*member), .type = member->TypeName()};
      control.place = {Read(*member, MemberProperty::Left), Read(*member, MemberProperty::Top),
                       Read(*member, MemberProperty::Width), Read(*member, MemberProperty::Height)};
      control.name = member->ReadName();
      control.index = ArrayIndexOf(*member);
      // Added last, so a control whose reads fail partway never gets into the list.
      design->controls.push_back(std::move(control));
    });
  }
  return design;
}

// Everything but the hold values: the copy starts free.
void CopySettings(const ResizeObject& from, ResizeObject& to) {
  to.SetActive(from.Active());
  for (const Edge edge : kEdges) {
    const RuleAxis& axis = from.Axis(kInternal, edge);
    RuleAxis& copy = to.Axis(kInternal, edge);
    copy.action = axis.action;
    copy.amount = axis.amount;
    copy.minimum = axis.minimum;
    to.UseCurrent(kInternal, edge) = from.UseCurrent(kInternal, edge);
  }
}

// The minimums a load takes from the control's place, as rule synchronisation refreshes them.
void RefreshUseCurrent(ResizeObject& rule, const Place& place) {
  // An inactive rule keeps the minimums copied from the original.
  if (rule.Active() == kFalse) return;
  // A minimum marked as use-current is replaced by the design measure: a control 1200 twips wide
  // gets a minimum width of 1200, whatever amount was stored.
  if (rule.UseCurrentHeight() != kFalse) rule.SetMinimumHeightTwips(place.height);
  if (rule.UseCurrentLeft() != kFalse) rule.SetMinLeftTwips(place.left);
  if (rule.UseCurrentTop() != kFalse) rule.SetMinTopTwips(place.top);
  if (rule.UseCurrentWidth() != kFalse) rule.SetMinimumWidthTwips(place.width);
}

PreviewedForm RunAt(const DesignForm& design, const ResizeObjects& rules, const PreviewSize& size,
                    std::string_view changed_key, const RuleChange& change,
                    const ContainerOf& container_of) {
  auto form = std::make_shared<memory::InMemoryForm>(design.name, static_cast<float>(design.width),
                                                     static_cast<float>(design.height));
  std::vector<std::shared_ptr<Member>> members{form};
  std::vector<std::shared_ptr<memory::InMemoryControl>> stand_ins;
  std::unordered_map<std::string, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual> by_key;
  for (const DesignControl& control : design.controls) {
    const Place& p = control.place;
    stand_ins.push_back(std::make_shared<memory::InMemoryControl>(
        control.type, control.name, control.index,
        memory::Geometry::Of(static_cast<float>(p.left), static_cast<float>(p.top),
                             static_cast<float>(p.width), static_cast<float>(p.height))));
    members.push_back(stand_ins.back());
    // The index serves stand_ins and design.controls alike, since both grow in the same order.
    // Keys match whatever their case, and a repeated key leads to the last control that has it.
    by_key[control.key] = stand_ins.size() - 1;
  }

  auto copy = std::make_shared<ResizeObjects>();
  for (const auto& rule : rules) {
    const auto found = by_key.find(rule->ObjectName());
    // A rule without a control in the design has nothing to move and is left out; of several rules
    // for one name the first is kept.
    if (found == by_key.end() || copy->Exists(rule->ObjectName()) != kFalse) continue;
    // The fixed actions and zero amounts only fill the call; CopySettings then writes the rule's
    // real settings over them.
    const auto made = copy->Add(kInternal, rule->ObjectName(), stand_ins[found->second], lftFixed,
                                topFixed, rtFixed, btFixed, 0, 0);
    CopySettings(*rule, *made);
    // The change comes after the copied settings, which would otherwise overwrite it, and before
    // the refresh, so that a use-current flag it switches on takes effect in this same run. An
    // empty change must not be called, hence the test.
    if (change && EqualIgnoringCase(rule->ObjectName(), changed_key)) change(*made);
    RefreshUseCurrent(*made, design.controls[found->second].place);
  }

  DezazeDeposition engine;
  engine.CaptureControlSizePositions(copy, members);
  form->SetOuterSize(static_cast<float>(size.width), static_cast<float>(size.height));
  engine.FormChangedSize(design.name, size.width, size.height);
  engine.Resize(copy, design.name);

  PreviewedForm previewed{.size = size};
  std::vector<PlacedControl> before;
  std::vector<PlacedControl> after;
  for (std::size_t i = 0; i < design.controls.size(); ++i) {
    const DesignControl& control = design.controls[i];
    const memory::Geometry& g = stand_ins[i]->geometry();
    PreviewedControl shown{.key = control.key, .name = DisplayName(control.key)};
    if (container_of) {
      // An empty holder key means the form itself; page and area are then ignored.
      if (const Holder holder = container_of(control.key); !holder.key.empty()) {
        shown.container = DisplayName(holder.key);
        shown.page = holder.page;
        shown.area = holder.area;
      }
    }
    shown.place = {RoundToInt32(g.left.value_or(0)), RoundToInt32(g.top.value_or(0)),
                   RoundToInt32(g.width.value_or(0)), RoundToInt32(g.height.value_or(0))};
    // Compared after rounding to whole twips, so a fraction that rounds away does not count as a
    // move.
    shown.moved = shown.place != control.place;
    // A control without a rule keeps the zeros, the mark of a free axis.
    if (const ResizeObject* rule = copy->Find(kInternal, control.key)) {
      shown.held_until = {rule->LeftHoldUntil(kInternal), rule->TopHoldUntil(kInternal),
                          rule->WidthHoldUntil(kInternal), rule->HeightHoldUntil(kInternal)};
    }
    // Both lists get an entry for every control, in the same order, because CheckLayout pairs them
    // by position. They copy from shown, so this must precede the move below.
    before.push_back({shown.name, control.place, shown.container, shown.page, shown.area});
    after.push_back({shown.name, shown.place, shown.container, shown.page, shown.area});
    previewed.controls.push_back(std::move(shown));
  }
  LayoutFindings found = CheckLayout(before, after, size.width, size.height, kMostLayoutFindings);
  previewed.findings = std::move(found.first);
  previewed.finding_count = found.count;
  return previewed;
}

// Multiplies in 64 bits so the product cannot overflow, then drops the fraction: 75 percent of
// 4801 is 3600.
Twips Percent(Twips length, std::int64_t percent) {
  return static_cast<Twips>(std::int64_t{length} * percent / 100);
}

Twips OnPixels(Twips length, float twips_per_pixel) {
  return RoundToInt32(PixelsToTwips(TwipsToPixels(length, twips_per_pixel), twips_per_pixel));
}

}  // namespace

PreviewSize OnGrid(PreviewSize size, const PixelGrid& grid) {
  size.width = OnPixels(size.width, grid.twips_per_pixel_x);
  size.height = OnPixels(size.height, grid.twips_per_pixel_y);
  return size;
}

std::vector<PreviewSize> PreviewSizes(Twips design_width, Twips design_height,
                                      const FormLimits& limits,
                                      const std::optional<PixelGrid>& grid) {
  // A limit counts only with both measures above 0; otherwise both come from the percentage. A
  // 4800 x 3600 design without limits gives 3600 x 2700, 4800 x 3600 and 7200 x 5400.
  const bool has_minimum = limits.minimum_width > 0 && limits.minimum_height > 0;
  const bool has_maximum = limits.maximum_width > 0 && limits.maximum_height > 0;
  std::vector<PreviewSize> sizes{
      PreviewSize{has_minimum ? "minimum" : "75%",
                  has_minimum ? limits.minimum_width : Percent(design_width, 75),
                  has_minimum ? limits.minimum_height : Percent(design_height, 75)},
      PreviewSize{"design", design_width, design_height},
      PreviewSize{has_maximum ? "maximum" : "150%",
                  has_maximum ? limits.maximum_width : Percent(design_width, 150),
                  has_maximum ? limits.maximum_height : Percent(design_height, 150)},
  };
  if (grid) {
    // The design size is brought to the grid too, so it can differ slightly from the measures read
    // from the form.
    for (PreviewSize& size : sizes) size = OnGrid(std::move(size), *grid);
  }
  return sizes;
}

std::vector<PreviewSize> MergeSameSizes(std::span<const PreviewSize> sizes) {
  std::vector<PreviewSize> unique;
  for (const PreviewSize& size : sizes) {
    // Sizes are the same when width and height agree, whatever their titles. A minimum equal to
    // the design size leaves one entry titled minimum/design, in the place of the first.
    const auto same = std::find_if(unique.begin(), unique.end(), [&](const auto& before) {
      return before.width == size.width && before.height == size.height;
    });
    if (same == unique.end()) {
      unique.push_back(size);
    } else if (same->title != size.title) {
      same->title += "/" + size.title;
    }
  }
  return unique;
}

std::vector<PreviewedForm> PreviewLayout(std::span<const std::shared_ptr<Member>> parent_controls,
                                         const ResizeObjects& rules,
                                         std::span<const PreviewSize> sizes,
                                         std::string_view changed_key, const RuleChange& change,
                                         const ContainerOf& container_of) {
  std::vector<PreviewedForm> forms;
  const std::optional<DesignForm> design = ReadDesign(parent_controls);
  if (!design) return forms;
  for (const PreviewSize& size : sizes) {
    forms.push_back(RunAt(*design, rules, size, changed_key, change, container_of));
  }
  return forms;
}

FormLimits HeldLimits(const Fitwell& control) {
  if (control.EnforceFormSize() != kTrue) return {};
  FormLimits limits{.minimum_width = control.MinFormSizeX(),
                    .minimum_height = control.MinFormSizeY()};
  // A maximum of 9000 x 0 is reported as 0 x 0, and PreviewSizes then falls back to 150 percent.
  // The minimum is passed on as it is, since PreviewSizes tests both of its measures itself.
  if (control.MaxFormSizeX() > 0 && control.MaxFormSizeY() > 0) {
    limits.maximum_width = control.MaxFormSizeX();
    limits.maximum_height = control.MaxFormSizeY();
  }
  return limits;
}

std::vector<PreviewedForm> PreviewControl(std::span<const std::shared_ptr<Member>> parent_controls,
                                          Fitwell& control, std::string_view changed_key,
                                          const RuleChange& change, const ContainerOf& container_of,
                                          const std::optional<PixelGrid>& grid) {
  std::vector<PreviewedForm> forms;
  const std::optional<DesignForm> design = ReadDesign(parent_controls);
  if (!design) return forms;
  // Merging comes after the sizes are on the grid, so two that differ only within a pixel are
  // drawn once.
  for (const PreviewSize& size :
       MergeSameSizes(PreviewSizes(design->width, design->height, HeldLimits(control), grid))) {
    forms.push_back(
        RunAt(*design, *control.ResizeObjects(), size, changed_key, change, container_of));
  }
  return forms;
}

}  // namespace fitwell::design
