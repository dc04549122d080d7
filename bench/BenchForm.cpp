/*
 * Builds the same generated form in several shapes: live objects in a container, a property bag,
 * rules added straight to a collection, and a form file. A control's name and geometry come from
 * its index alone, and a rule's values from its index and the style, so the shapes agree without
 * sharing state. Rules name their controls, so rules for n controls fit a BenchForm of n, while a
 * smaller form leaves some without one. The form file takes its entries from the bag.
 */
#include "BenchForm.h"

#include <fitwell/control/RuleFields.h>
#include <fitwell/model/Edge.h>
#include <fitwell/model/ModelInternals.h>

#include <utility>

namespace fitwell::bench {

namespace {

// The form goes in first, hence the extra place reserved. The pointers are shared, so a change
// made through the container shows in BenchForm's own form and controls.
std::shared_ptr<memory::InMemoryContainer::Members> MembersOf(
    const std::shared_ptr<memory::InMemoryForm>& form,
    const std::vector<std::shared_ptr<memory::InMemoryControl>>& controls) {
  auto members = std::make_shared<memory::InMemoryContainer::Members>();
  members->reserve(controls.size() + 1);
  members->push_back(form);
  for (const auto& control : controls) members->push_back(control);
  return members;
}

std::vector<std::shared_ptr<memory::InMemoryControl>> MakeControls(std::int32_t n) {
  std::vector<std::shared_ptr<memory::InMemoryControl>> controls;
  controls.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 1; i <= n; ++i) {
    controls.push_back(std::make_shared<memory::InMemoryControl>("TextBox", ControlName(i),
                                                                 std::nullopt, ControlGeometry(i)));
  }
  return controls;
}

}  // namespace

std::string ControlName(std::int32_t i) {
  return "txtField" + std::to_string(i);
}

// A grid of 40 columns and 30 rows, 240 twips apart: control 1 is at 540, 300 and control 41 at
// 540, 540. The furthest right edge is 9660 + 1500 = 11160, inside the 12000 wide form. Positions
// repeat every 1200 controls, and neighbours overlap.
memory::Geometry ControlGeometry(std::int32_t i) {
  const auto column = static_cast<float>(i % 40);
  const auto row = static_cast<float>((i / 40) % 30);
  return memory::Geometry::Of(300 + column * 240, 300 + row * 240, 1500, 315);
}

// The count is written as given, not checked against the groups that follow, so a caller can store
// one that does not match them.
void WriteSettings(PropertyBag& bag, std::int32_t resize_object_count) {
  bag.Write("Enabled", kTrue);
  bag.Write("EnforceFormSize", kFalse);
  bag.Write("UseCurrentFormSizeAsMin", kFalse);
  bag.Write("MinFormSizeX", Twips{0});
  bag.Write("MinFormSizeY", Twips{0});
  bag.Write("MaxFormSizeX", Twips{0});
  bag.Write("MaxFormSizeY", Twips{0});
  bag.Write("UseScreenSizeAsMax", kFalse);
  bag.Write("ResizeObjectCount", resize_object_count);
}

void WriteRuleGroup(PropertyBag& bag, std::int32_t index, const std::string& name,
                    const std::array<RuleAxis, 4>& axes, Boolean use_current) {
  const std::string prefix = RuleGroupPrefix(index);
  for (const RuleField& field : kRuleFields) {
    const RuleAxis& axis = axes[IndexOf(field.edge)];
    // The Active case keeps this initial value, so every group is written as active.
    BagValue value = kTrue;
    switch (field.value) {
      case RuleValue::Active:
        break;
      case RuleValue::ObjectName:
        value = name;
        break;
      case RuleValue::Action:
        value = axis.action;
        break;
      case RuleValue::Minimum:
        value = axis.minimum;
        break;
      case RuleValue::UseCurrent:
        value = use_current;
        break;
      case RuleValue::PercentageAmount:
        value = axis.amount;
        break;
    }
    bag.Write(prefix + std::string(field.name), std::move(value));
  }
}

void WriteRuleGroups(PropertyBag& bag, std::int32_t first, std::int32_t last, RuleStyle style) {
  for (std::int32_t i = first; i <= last; ++i) {
    // Odd rules take the whole change and even ones a fraction; the amount is stored for both.
    const std::int32_t action = i % 2 == 1 ? kActionWithForm : kActionPercentage;
    const RuleAxis axis{.action = action, .amount = style.percentage_amount, .minimum = 0};
    WriteRuleGroup(bag, i, ControlName(i), {axis, axis, axis, axis}, style.use_current);
  }
}

memory::InMemoryPropertyBag StoredBag(std::int32_t n, RuleStyle style) {
  memory::InMemoryPropertyBag bag;
  WriteSettings(bag, n);
  WriteRuleGroups(bag, 1, n, style);
  return bag;
}

void AddStoredRules(ResizeObjects& rules, std::int32_t n, RuleStyle style) {
  rules.ReserveRoom(kInternal, n);
  for (std::int32_t i = 1; i <= n; ++i) {
    // The same odd and even choice as in WriteRuleGroups; change both together, or these rules no
    // longer match the ones loaded from StoredBag.
    const std::int32_t action = i % 2 == 1 ? kActionWithForm : kActionPercentage;
    const auto rule =
        rules.Add(kInternal, ControlName(i), nullptr, static_cast<LeftPositionActions>(action),
                  static_cast<TopPositionActions>(action), static_cast<WidthResizeActions>(action),
                  static_cast<HeightResizeActions>(action), 0, 0);
    rule->SetActive(kTrue);
    rule->SetMinTopTwips(0);
    rule->SetMinLeftTwips(0);
    rule->SetUseCurrentHeight(style.use_current);
    rule->SetUseCurrentLeft(style.use_current);
    rule->SetUseCurrentTop(style.use_current);
    rule->SetUseCurrentWidth(style.use_current);
    rule->SetWidthPercentageAmount(style.percentage_amount);
    rule->SetHeightPercentageAmount(style.percentage_amount);
    rule->SetTopPercentageAmount(style.percentage_amount);
    rule->SetLeftPercentageAmount(style.percentage_amount);
  }
}

// Members are initialised in the order the class declares them, so container_ must stay declared
// after form_ and controls_, which it is built from.
BenchForm::BenchForm(std::int32_t controls)
    : form_(std::make_shared<memory::InMemoryForm>(kFormName, static_cast<float>(kFormWidth),
                                                   static_cast<float>(kFormHeight))),
      controls_(MakeControls(controls)),
      container_(MembersOf(form_, controls_)) {
  container_.set_user_mode(true);
}

cli::FormFile BenchFormFile(std::int32_t n, RuleStyle style) {
  cli::FormFile file;
  file.form.name = kFormName;
  file.form.width = static_cast<float>(kFormWidth);
  file.form.height = static_cast<float>(kFormHeight);
  // Two more than the controls: the host form before them and Fitwell1 after them.
  file.members.reserve(static_cast<std::size_t>(n) + 2);
  file.members.push_back({.kind = cli::MemberSpec::Kind::HostForm, .type = "Form"});
  for (std::int32_t i = 1; i <= n; ++i) {
    const memory::Geometry g = ControlGeometry(i);
    file.members.push_back({.kind = cli::MemberSpec::Kind::Control,
                            .type = "TextBox",
                            .name = ControlName(i),
                            .left = g.left,
                            .top = g.top,
                            .width = g.width,
                            .height = g.height});
  }
  cli::BagEntries entries;
  const memory::InMemoryPropertyBag bag = StoredBag(n, style);
  for (const auto& entry : bag.entries()) entries.Add(entry.name, entry.value);
  // Fitwell1 must stay the last member: SavedBenchForm in the form file benchmarks finds the
  // stored bag through members.back().
  file.members.push_back({.kind = cli::MemberSpec::Kind::Fitwell,
                          .type = "Fitwell",
                          .name = "Fitwell1",
                          .left = 120,
                          .top = 120,
                          .width = 480,
                          .height = 480,
                          .properties = std::move(entries)});
  return file;
}

// Control i's left, top, width and height start at 4 * (i - 1), so two results compare place by
// place. A length the control lacks becomes -1, which keeps later ones in position.
std::vector<float> GeometryOf(const BenchForm& form) {
  std::vector<float> lengths;
  lengths.reserve(form.controls().size() * 4);
  for (const auto& control : form.controls()) {
    const auto& g = control->geometry();
    for (const auto& length : {g.left, g.top, g.width, g.height}) {
      lengths.push_back(length.value_or(-1));
    }
  }
  return lengths;
}

}  // namespace fitwell::bench
