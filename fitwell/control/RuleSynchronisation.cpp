#include <fitwell/control/ControlKey.h>
#include <fitwell/control/Fitwell.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fitwell {

namespace {

// The form and every Fitwell control never get a rule.
bool CanHaveRule(Member& member) {
  return member.AsForm() == nullptr && !member.IsFitwell();
}

Twips ReadTwips(const Member& member, MemberProperty property) {
  return RoundToInt32(member.ReadLength(property));
}

// A rule for every member that has a position and a size and no rule yet, which keeps it where it
// is.
void AddMissingRules(ResizeObjects& rules,
                     std::span<const std::shared_ptr<Member>> parent_controls) {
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
      const auto rule = rules.Add(kInternal, std::move(key), member, lftFixed, topFixed, rtFixed,
                                  btFixed, width, height);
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
}

// The rules of members whose key is no longer the one their rule is held under: each is to take
// the member's key, so that a renamed member keeps its rule.
std::vector<storage::KeyChange> Renamings(
    const ResizeObjects& rules, std::span<const std::shared_ptr<Member>> parent_controls) {
  std::unordered_map<const Member*, std::string> key_of;
  for (const auto& member : parent_controls) {
    if (!CanHaveRule(*member)) continue;
    SkipStepOnFailure([&] { key_of.emplace(member.get(), ControlKey(*member)); });
  }
  std::vector<storage::KeyChange> changes;
  rules.ForEach(kInternal, [&](const ResizeObject& rule, std::size_t) {
    const auto found = key_of.find(rule.TargetControl(kInternal).get());
    if (found != key_of.end() && found->second != rule.ObjectName()) {
      changes.push_back({rule.ObjectName(), found->second});
    }
  });
  return changes;
}

// With refresh_minimums the linked active rules read their minimums marked "use current" again.
// relinked, when given, gets the keys of the rules that pass from one control to another.
void LinkRules(ResizeObjects& rules, std::span<const std::shared_ptr<Member>> parent_controls,
               bool drop_missing, bool refresh_minimums,
               std::vector<std::string>* relinked = nullptr) {
  // Every rule is linked to the member with its key, or to none. Linking reads no geometry, so a
  // stored rule of a control without a size is linked too. The links are gathered here and given
  // to the rules in the sweep below, so that the rules are walked once however many there are;
  // of two members with one key the later wins, as if each link were made in member order.
  std::vector<std::pair<const ResizeObject*, std::shared_ptr<Member>>> links;
  for (const auto& member : parent_controls) {
    if (!CanHaveRule(*member)) continue;
    SkipStepOnFailure([&] {
      if (const ResizeObject* rule = rules.Find(kInternal, ControlKey(*member))) {
        links.emplace_back(rule, member);
      }
    });
  }
  const auto by_rule = [](const auto& a, const auto& b) { return a.first < b.first; };
  std::stable_sort(links.begin(), links.end(), by_rule);
  const auto link_of = [&](const ResizeObject& rule) -> const std::shared_ptr<Member>* {
    const auto after = std::upper_bound(links.begin(), links.end(),
                                        std::make_pair(&rule, std::shared_ptr<Member>()), by_rule);
    return after != links.begin() && std::prev(after)->first == &rule ? &std::prev(after)->second
                                                                      : nullptr;
  };

  // One sweep links each rule, refreshes the minimums of a linked active rule from its control
  // and drops a rule whose control is gone. A refresh that fails ends the refreshing and the
  // dropping there: the rules after it are still linked and kept, those before it stay dropped,
  // and the failure reaches the caller once the sweep is over.
  std::exception_ptr failure;
  // The sweep must not throw, so nothing it adds may allocate.
  if (relinked != nullptr) relinked->reserve(static_cast<std::size_t>(rules.Count()));
  rules.Sweep(kInternal, [&](ResizeObject& rule) {
    const std::shared_ptr<Member>* link = links.empty() ? nullptr : link_of(rule);
    // Written only when it changes, so that a sweep over rules that stay as they are only reads.
    if (link == nullptr) {
      if (rule.TargetControl(kInternal) != nullptr) rule.SetTargetControl(kInternal, nullptr);
    } else if (rule.TargetControl(kInternal) != *link) {
      if (relinked != nullptr && rule.TargetControl(kInternal) != nullptr) {
        relinked->push_back(rule.ObjectName());
      }
      rule.SetTargetControl(kInternal, *link);
    }
    if (failure) return false;
    Member* control = rule.TargetControl(kInternal).get();
    try {
      if (refresh_minimums && control != nullptr && rule.Active() != kFalse) {
        if (rule.UseCurrentHeight() != kFalse) {
          rule.SetMinimumHeightTwips(ReadTwips(*control, MemberProperty::Height));
        }
        if (rule.UseCurrentLeft() != kFalse) {
          rule.SetMinLeftTwips(ReadTwips(*control, MemberProperty::Left));
        }
        if (rule.UseCurrentTop() != kFalse) {
          rule.SetMinTopTwips(ReadTwips(*control, MemberProperty::Top));
        }
        if (rule.UseCurrentWidth() != kFalse) {
          rule.SetMinimumWidthTwips(ReadTwips(*control, MemberProperty::Width));
        }
      }
    } catch (...) {
      failure = std::current_exception();
      return false;
    }
    return drop_missing && control == nullptr;
  });
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

void Fitwell::SyncRules(Boolean remove_missing) {
  UpdateRuleList(remove_missing);
  if (container_.UserMode()) {
    Engine().CaptureControlSizePositions(ResizeObjects(), container_.ParentControls(), kTrue);
  }
  rules_synchronised_ = kTrue;
}

void Fitwell::UpdateRuleList(Boolean remove_missing) {
  auto& rules = *ResizeObjects();
  const auto parent_controls = container_.ParentControls();
  AddMissingRules(rules, parent_controls);
  LinkRules(rules, parent_controls, remove_missing != kFalse, true);
}

void Fitwell::MembershipChanged() {
  auto& rules = *ResizeObjects();
  const auto parent_controls = container_.ParentControls();
  // Renamed first, so that a renamed member's rule is not taken for a gone one's.
  std::vector<storage::KeyChange> renamed =
      rules.Rename(kInternal, Renamings(rules, parent_controls));
  AddMissingRules(rules, parent_controls);
  std::vector<std::string> relinked;
  LinkRules(rules, parent_controls, true, false, &relinked);
  if (container_.UserMode()) {
    Engine().UpdateControlSizePositions(ResizeObjects(), parent_controls, std::move(renamed),
                                        relinked);
  }
}

}  // namespace fitwell
