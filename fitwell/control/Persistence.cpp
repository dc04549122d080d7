#include <fitwell/control/Fitwell.h>

#include <fitwell/host/Failure.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace fitwell {

namespace {

// The prefix of rule group i: at least four digits, with leading zeros (0001, 0042, 10000).
std::string GroupPrefix(std::int32_t i) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", i);
  return text;
}

constexpr std::string_view kObjectNameField = "ObjectName";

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
    if (i < 1 || i > count || GroupPrefix(i) != digits) continue;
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
    const std::string prefix = GroupPrefix(i);
    bag.Write(prefix + "Active", rule->Active());
    bag.Write(prefix + "HeightResizeAction", static_cast<std::int32_t>(rule->HeightResizeAction()));
    bag.Write(prefix + "LeftPositionAction", static_cast<std::int32_t>(rule->LeftPositionAction()));
    bag.Write(prefix + "MinimumHeightTwips", rule->MinimumHeightTwips());
    bag.Write(prefix + "MinimumWidthTwips", rule->MinimumWidthTwips());
    bag.Write(prefix + "MinTopTwips", rule->MinTopTwips());
    bag.Write(prefix + "MinLeftTwips", rule->MinLeftTwips());
    bag.Write(prefix + "ObjectName", rule->ObjectName());
    bag.Write(prefix + "TopPositionAction", static_cast<std::int32_t>(rule->TopPositionAction()));
    bag.Write(prefix + "WidthResizeAction", static_cast<std::int32_t>(rule->WidthResizeAction()));
    bag.Write(prefix + "UseCurrentHeight", rule->UseCurrentHeight());
    bag.Write(prefix + "UseCurrentLeft", rule->UseCurrentLeft());
    bag.Write(prefix + "UseCurrentTop", rule->UseCurrentTop());
    bag.Write(prefix + "UseCurrentWidth", rule->UseCurrentWidth());
    bag.Write(prefix + "WidthPercentageAmount", rule->WidthPercentageAmount());
    bag.Write(prefix + "HeightPercentageAmount", rule->HeightPercentageAmount());
    bag.Write(prefix + "TopPercentageAmount", rule->TopPercentageAmount());
    bag.Write(prefix + "LeftPercentageAmount", rule->LeftPercentageAmount());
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
  const auto amount = [&](std::string_view key) { return BagValueToFloat(bag.Read(key)); };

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
  rules.ReserveIndexRoom(static_cast<std::int32_t>(groups.size()));
  for (const std::int32_t i : groups) {
    const std::string prefix = GroupPrefix(i);
    const auto key = [&](std::string_view field) { return prefix + std::string(field); };

    // A group whose name, actions or size minimums cannot be read, or whose name is taken, is
    // skipped whole.
    std::shared_ptr<ResizeObject> rule;
    SkipStepOnFailure([&] {
      std::string name = BagValueToString(bag.Read(key(kObjectNameField)));
      const auto left = static_cast<LeftPositionActions>(int32(key("LeftPositionAction")));
      const auto top = static_cast<TopPositionActions>(int32(key("TopPositionAction")));
      const auto width = static_cast<WidthResizeActions>(int32(key("WidthResizeAction")));
      const auto height = static_cast<HeightResizeActions>(int32(key("HeightResizeAction")));
      const Twips minimum_width = int32(key("MinimumWidthTwips"));
      const Twips minimum_height = int32(key("MinimumHeightTwips"));
      rule = rules.Add(std::move(name), nullptr, left, top, width, height, minimum_width,
                       minimum_height);
    });
    if (!rule) continue;

    SkipStepOnFailure([&] { rule->SetActive(boolean(key("Active"))); });
    SkipStepOnFailure([&] { rule->SetMinTopTwips(int32(key("MinTopTwips"))); });
    SkipStepOnFailure([&] { rule->SetMinLeftTwips(int32(key("MinLeftTwips"))); });
    SkipStepOnFailure([&] { rule->SetUseCurrentHeight(boolean(key("UseCurrentHeight"))); });
    SkipStepOnFailure([&] { rule->SetUseCurrentLeft(boolean(key("UseCurrentLeft"))); });
    SkipStepOnFailure([&] { rule->SetUseCurrentTop(boolean(key("UseCurrentTop"))); });
    SkipStepOnFailure([&] { rule->SetUseCurrentWidth(boolean(key("UseCurrentWidth"))); });
    SkipStepOnFailure(
        [&] { rule->SetWidthPercentageAmount(amount(key("WidthPercentageAmount"))); });
    SkipStepOnFailure(
        [&] { rule->SetHeightPercentageAmount(amount(key("HeightPercentageAmount"))); });
    SkipStepOnFailure([&] { rule->SetTopPercentageAmount(amount(key("TopPercentageAmount"))); });
    SkipStepOnFailure([&] { rule->SetLeftPercentageAmount(amount(key("LeftPercentageAmount"))); });
    rule->SetWidthHoldUntil(0);
    rule->SetHeightHoldUntil(0);
    rule->SetTopHoldUntil(0);
    rule->SetLeftHoldUntil(0);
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
