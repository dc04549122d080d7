/*
 * Keeps resize rules in one keyed collection, reachable by name or by a position that callers
 * count from 1. Every lookup and change goes through that collection, which reads a rule's key
 * from its ObjectName, so name and key must change together. Failed lookups, adds and removals
 * become raised errors here, while Exists turns the same tests into a Boolean.
 */
#include <fitwell/model/ResizeObjects.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>

namespace fitwell {

std::shared_ptr<ResizeObject> ResizeObjects::Item(std::string_view key) const {
  auto rule = rules_.FindShared(key);
  if (rule == nullptr) Raise("ResizeObjects: no rule under the key \"" + std::string(key) + "\"");
  return rule;
}

std::shared_ptr<ResizeObject> ResizeObjects::Item(std::int32_t position) const {
  // With three rules, position 3 gives slot 2, while 0 and 4 give no value and raise below.
  const auto at = ZeroBasedPosition(position, rules_.Count());
  if (!at) {
    Raise("ResizeObjects: position " + std::to_string(position) + " is outside 1 to " +
          std::to_string(Count()));
  }
  return rules_.SharedAt(*at);
}

Boolean ResizeObjects::Exists(std::string_view key) const {
  return ToBoolean(rules_.Find(key) != nullptr);
}

Boolean ResizeObjects::Exists(std::int32_t position) const {
  return ToBoolean(ZeroBasedPosition(position, rules_.Count()).has_value());
}

std::shared_ptr<ResizeObject> ResizeObjects::Add(const InternalKey&, std::string name,
                                                 std::shared_ptr<Member> control,
                                                 LeftPositionActions left, TopPositionActions top,
                                                 WidthResizeActions width,
                                                 HeightResizeActions height, Twips minimum_width,
                                                 Twips minimum_height) {
  // The rule is made in the collection's storage only once the key is known to be free; a rule
  // that could not be appended would be dropped unseen all the same.
  ResizeObject* rule = rules_.TryAdd(name, [&](ResizeObject& made) {
    // Passed as a copyable name, not moved, because the duplicate message below still needs it.
    made.SetObjectName(name);
    made.SetTargetControl(kInternal, std::move(control));
    made.SetLeftPositionAction(left);
    made.SetTopPositionAction(top);
    made.SetWidthResizeAction(width);
    made.SetHeightResizeAction(height);
    made.SetMinimumWidthTwips(minimum_width);
    made.SetMinimumHeightTwips(minimum_height);
    made.SetActive(kTrue);
  });
  if (rule == nullptr) {
    Raise("ResizeObjects: a rule under the key \"" + name + "\" exists already");
  }
  // The new rule was appended last, so the last slot yields its shared pointer.
  return rules_.SharedAt(rules_.Count() - 1);
}

void ResizeObjects::Remove(const InternalKey&, std::string_view key) {
  if (!rules_.TryRemove(key)) {
    Raise("ResizeObjects: no rule under the key \"" + std::string(key) + "\" to remove");
  }
}

std::vector<storage::KeyChange> ResizeObjects::Rename(const InternalKey&,
                                                      std::vector<storage::KeyChange> changes) {
  // The callback writes each new key into the rule's ObjectName, from which RuleKey reads it back.
  return rules_.Rename(std::move(changes),
                       [](ResizeObject& rule, const std::string& key) { rule.SetObjectName(key); });
}

std::size_t ResizeObjects::RemoveUnlinked(const InternalKey&, std::int32_t among) {
  std::int32_t visited = 0;
  return rules_.RemoveIf([&](const ResizeObject& rule) {
    // The counter advances for linked and dropped rules alike, so among refers to places before
    // the removal. With among 2 and only the first of three rules linked, the second goes and the
    // third stays, since 2 < 2 fails. Zero or less removes nothing.
    return visited++ < among && !rule.TargetControl(kInternal);
  });
}

}  // namespace fitwell
