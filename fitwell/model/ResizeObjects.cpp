#include <fitwell/model/ResizeObjects.h>

#include <fitwell/host/Failure.h>

namespace fitwell {

std::shared_ptr<ResizeObject> ResizeObjects::Item(std::string_view key) const {
  const auto* rule = rules_.FindShared(key);
  if (rule == nullptr) Raise("ResizeObjects: no rule under the key \"" + std::string(key) + "\"");
  return *rule;
}

std::shared_ptr<ResizeObject> ResizeObjects::Item(std::int32_t position) const {
  const auto* rule = rules_.AtPosition(position);
  if (rule == nullptr) {
    Raise("ResizeObjects: position " + std::to_string(position) + " is outside 1 to " +
          std::to_string(Count()));
  }
  return *rule;
}

Boolean ResizeObjects::Exists(std::string_view key) const {
  return ToBoolean(rules_.Find(key) != nullptr);
}

Boolean ResizeObjects::Exists(std::int32_t position) const {
  return ToBoolean(rules_.AtPosition(position) != nullptr);
}

std::shared_ptr<ResizeObject> ResizeObjects::Add(std::string name, std::shared_ptr<Member> control,
                                                 LeftPositionActions left, TopPositionActions top,
                                                 WidthResizeActions width,
                                                 HeightResizeActions height, Twips minimum_width,
                                                 Twips minimum_height) {
  auto rule = std::make_shared<ResizeObject>();
  rule->SetObjectName(name);
  rule->SetTargetControl(std::move(control));
  rule->SetLeftPositionAction(left);
  rule->SetTopPositionAction(top);
  rule->SetWidthResizeAction(width);
  rule->SetHeightResizeAction(height);
  rule->SetMinimumWidthTwips(minimum_width);
  rule->SetMinimumHeightTwips(minimum_height);
  rule->SetActive(kTrue);
  if (!rules_.TryAdd(name, rule)) {
    Raise("ResizeObjects: a rule under the key \"" + name + "\" exists already");
  }
  return rule;
}

void ResizeObjects::Remove(std::string_view key) {
  if (!rules_.TryRemove(key)) {
    Raise("ResizeObjects: no rule under the key \"" + std::string(key) + "\" to remove");
  }
}

std::size_t ResizeObjects::RemoveUnlinked(std::int32_t among) {
  std::int32_t visited = 0;
  return rules_.RemoveIf(
      [&](const ResizeObject& rule) { return visited++ < among && !rule.TargetControl(); });
}

}  // namespace fitwell
