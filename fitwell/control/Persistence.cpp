#include <fitwell/control/Fitwell.h>

#include <fitwell/control/RuleFields.h>
#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace fitwell {

namespace {

constexpr std::string_view kObjectNameField = RuleFieldOf(RuleValue::ObjectName).name;

// The numbers of the groups that can load: those whose name key is in the bag, up to count, in
// ascending order. A group without its name is skipped whole, so reading only these leaves the
// same rules as trying every number from 1 to count, also when a damaged count is huge.
std::vector<std::int32_t> GroupsToRead(const PropertyBag& bag, std::int32_t count) {
  std::vector<std::int32_t> groups;
  for (const std::string& name : bag.NamesEndingWith(kObjectNameField)) {
    if (name.size() <= kObjectNameField.size()) continue;
    const std::string_view digits(name.data(), name.size() - kObjectNameField.size());
    std::int32_t i = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    if (error != std::errc() || end != digits.data() + digits.size()) continue;
    if (i < 1 || i > count || RuleGroupPrefix(i) != digits) continue;
    groups.push_back(i);
  }
  std::sort(groups.begin(), groups.end());
  return groups;
}

}  // namespace

void Fitwell::WriteProperties(PropertyBag& bag) {
  bag.Write("Enabled", enabled_);
  bag.Write("EnforceFormSize", enforce_form_size_);
  bag.Write("UseCurrentFormSizeAsMin", use_current_form_size_as_min_);
  bag.Write("MinFormSizeX", min_form_size_x_);
  bag.Write("MinFormSizeY", min_form_size_y_);
  bag.Write("MaxFormSizeX", max_form_size_x_);
  bag.Write("MaxFormSizeY", max_form_size_y_);
  bag.Write("UseScreenSizeAsMax", use_screen_size_as_max_);

  const auto& rules = *ResizeObjects();
  const std::int32_t count = rules.Count();
  bag.Write("ResizeObjectCount", count);
  for (std::int32_t i = 1; i <= count; ++i) {
    const auto rule = rules.Item(i);
    const std::string prefix = RuleGroupPrefix(i);
    for (const RuleField& field : kRuleFields) {
      bag.Write(prefix + std::string(field.name), StoredValue(*rule, field));
    }
  }
}

// Loading never fails on stored data: every read and assignment is a step of its own, and a step
// whose key is absent, whose value does not convert or whose target refuses it leaves the target
// as it was.
void Fitwell::ReadProperties(const PropertyBag& bag) {
  rules_ = std::make_shared<fitwell::ResizeObjects>();
  auto& rules = *rules_;

  const auto boolean = [&](std::string_view key) { return BagValueToBoolean(bag.Read(key)); };
  const auto int32 = [&](std::string_view key) { return BagValueToInt32(bag.Read(key)); };

  // Enabled and EnforceFormSize are stored without their setters, which would synchronise, run a
  // pass or hook the form. The sizes come after the two setters that can change them.
  std::int32_t count = 0;
  SkipStepOnFailure([&] { enabled_ = boolean("Enabled"); });
  SkipStepOnFailure([&] { count = int32("ResizeObjectCount"); });
  SkipStepOnFailure([&] { enforce_form_size_ = boolean("EnforceFormSize"); });
  SkipStepOnFailure([&] { SetUseScreenSizeAsMax(boolean("UseScreenSizeAsMax")); });
  SkipStepOnFailure([&] { SetUseCurrentFormSizeAsMin(boolean("UseCurrentFormSizeAsMin")); });
  SkipStepOnFailure([&] { min_form_size_x_ = int32("MinFormSizeX"); });
  SkipStepOnFailure([&] { min_form_size_y_ = int32("MinFormSizeY"); });
  SkipStepOnFailure([&] { max_form_size_x_ = int32("MaxFormSizeX"); });
  SkipStepOnFailure([&] { max_form_size_y_ = int32("MaxFormSizeY"); });

  const std::vector<std::int32_t> groups = GroupsToRead(bag, count);
  rules.ReserveRoom(kInternal, static_cast<std::int32_t>(groups.size()));
  for (const std::int32_t i : groups) {
    const std::string prefix = RuleGroupPrefix(i);
    const auto read = [&](const RuleField& field) {
      return bag.Read(prefix + std::string(field.name));
    };

    // A group whose name, actions or size minimums cannot be read, or whose name is taken, is
    // skipped whole.
    std::shared_ptr<ResizeObject> rule;
    SkipStepOnFailure([&] {
      std::string name = BagValueToString(read(RuleFieldOf(RuleValue::ObjectName)));
      std::array<std::int32_t, 4> actions{};
      for (const Edge edge : kEdges) {
        actions[IndexOf(edge)] = BagValueToInt32(read(RuleFieldOf(RuleValue::Action, edge)));
      }
      const Twips minimum_width =
          BagValueToInt32(read(RuleFieldOf(RuleValue::Minimum, Edge::Width)));
      const Twips minimum_height =
          BagValueToInt32(read(RuleFieldOf(RuleValue::Minimum, Edge::Height)));
      rule = rules.Add(kInternal, std::move(name), nullptr,
                       static_cast<LeftPositionActions>(actions[IndexOf(Edge::Left)]),
                       static_cast<TopPositionActions>(actions[IndexOf(Edge::Top)]),
                       static_cast<WidthResizeActions>(actions[IndexOf(Edge::Width)]),
                       static_cast<HeightResizeActions>(actions[IndexOf(Edge::Height)]),
                       minimum_width, minimum_height);
    });
    if (!rule) continue;

    for (const RuleField& field : kRuleFields) {
      if (SetWhenAdded(field)) continue;
      SkipStepOnFailure([&] { AssignStoredValue(*rule, field, read(field)); });
    }
    for (const Edge edge : kEdges) {
      rule->Axis(kInternal, edge).hold_until = 0;
      rule->Axis(kInternal, edge).hold_rest = 0;
    }
  }

  // Only a running form is taken hold of; while it is designed the control receives no events.
  if (!container_.UserMode()) return;
  for (const auto& member : container_.ParentControls()) {
    if (member->AsForm() == nullptr) continue;
    SetHostForm(member);
    SkipStepOnFailure([&] { StartFormSizeEnforcement(); });
    break;
  }
}

}  // namespace fitwell
