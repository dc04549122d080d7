#include <fitwell/control/ControlKey.h>
#include <fitwell/control/Fitwell.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

namespace fitwell {

namespace {

// The form and every Fitwell control never get a rule.
bool CanHaveRule(Member& member) {
  return member.AsForm() == nullptr && !member.IsFitwell();
}

Twips ReadTwips(const Member& member, MemberProperty property) {
  return RoundToInt32(member.ReadLength(property));
}

}  // namespace

void Fitwell::SyncRules(Boolean remove_missing) {
  auto& rules = *ResizeObjects();
  const auto parent_controls = container_.ParentControls();

  for (const auto& rule : rules) rule->SetTargetControl(nullptr);

  // A member without a position or size (a timer) or without a readable name gets no rule.
  for (const auto& member : parent_controls) {
    if (!CanHaveRule(*member)) continue;
    SkipStepOnFailure([&] {
      const Twips left = ReadTwips(*member, MemberProperty::Left);
      const Twips top = ReadTwips(*member, MemberProperty::Top);
      const Twips height = ReadTwips(*member, MemberProperty::Height);
      const Twips width = ReadTwips(*member, MemberProperty::Width);
      std::string key = ControlKey(*member);
      if (rules.Exists(key) != kFalse) return;
      const auto rule =
          rules.Add(std::move(key), member, lftFixed, topFixed, rtFixed, btFixed, width, height);
      rule->SetActive(kTrue);
      rule->SetMinTopTwips(top);
      rule->SetMinLeftTwips(left);
      rule->SetUseCurrentHeight(kTrue);
      rule->SetUseCurrentLeft(kTrue);
      rule->SetUseCurrentTop(kTrue);
      rule->SetUseCurrentWidth(kTrue);
      // One hundred times the change, not the whole of it; it matters only for an action set to
      // a percentage without an amount.
      rule->SetTopPercentageAmount(100);
      rule->SetLeftPercentageAmount(100);
      rule->SetHeightPercentageAmount(100);
      rule->SetWidthPercentageAmount(100);
    });
  }

  // Linking reads no geometry, so a stored rule of a control without a size is linked too.
  for (const auto& member : parent_controls) {
    if (!CanHaveRule(*member)) continue;
    SkipStepOnFailure([&] {
      if (ResizeObject* rule = rules.Find(ControlKey(*member))) rule->SetTargetControl(member);
    });
  }

  // Rules whose control is gone are dropped in one sweep after the walk. Refreshing reads only
  // the linked controls, so the rules and minimums that remain are those of dropping each rule as
  // the walk meets it. A refresh that fails ends the synchronisation; the rules before it are
  // dropped all the same.
  std::int32_t walked = 0;
  const auto drop_missing = [&] {
    if (remove_missing != kFalse) rules.RemoveUnlinked(walked);
  };
  try {
    for (const auto& rule : rules) {
      Member* control = rule->TargetControl().get();
      if (control != nullptr && rule->Active() != kFalse) {
        if (rule->UseCurrentHeight() != kFalse) {
          rule->SetMinimumHeightTwips(ReadTwips(*control, MemberProperty::Height));
        }
        if (rule->UseCurrentLeft() != kFalse) {
          rule->SetMinLeftTwips(ReadTwips(*control, MemberProperty::Left));
        }
        if (rule->UseCurrentTop() != kFalse) {
          rule->SetMinTopTwips(ReadTwips(*control, MemberProperty::Top));
        }
        if (rule->UseCurrentWidth() != kFalse) {
          rule->SetMinimumWidthTwips(ReadTwips(*control, MemberProperty::Width));
        }
      }
      ++walked;
    }
  } catch (...) {
    drop_missing();
    throw;
  }
  drop_missing();

  if (container_.UserMode()) {
    Engine().CaptureControlSizePositions(ResizeObjects(), parent_controls, kTrue);
  }
  rules_synchronised_ = kTrue;
}

}  // namespace fitwell
