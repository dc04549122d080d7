#include <fitwell/model/ObjectSizePosTrackings.h>

#include <fitwell/host/Failure.h>

namespace fitwell {

ObjectSizePosTrackings::Record ObjectSizePosTrackings::Add(
    const std::string& object_name, Twips last_known_width, Twips last_known_height,
    Twips last_known_top, Twips last_known_left, Twips current_left, Twips current_top,
    Twips current_width, Twips current_height) {
  auto record = std::make_shared<ObjectSizePosTracking>();
  record->SetObjectName(object_name);
  record->SetLastKnownWidth(last_known_width);
  record->SetLastKnownHeight(last_known_height);
  record->SetLastKnownTop(last_known_top);
  record->SetLastKnownLeft(last_known_left);
  record->SetCurrentLeft(current_left);
  record->SetCurrentTop(current_top);
  record->SetCurrentWidth(current_width);
  record->SetCurrentHeight(current_height);
  if (!records_.TryAdd(object_name, record)) return nullptr;
  return record;
}

ObjectSizePosTrackings::Record ObjectSizePosTrackings::Item(std::string_view key) const {
  const auto* record = records_.FindShared(key);
  return record == nullptr ? nullptr : *record;
}

ObjectSizePosTrackings::Record ObjectSizePosTrackings::Item(std::int32_t position) const {
  const auto* record = records_.AtPosition(position);
  return record == nullptr ? nullptr : *record;
}

void ObjectSizePosTrackings::Remove(std::string_view key) {
  if (!records_.TryRemove(key)) {
    Raise("ObjectSizePosTrackings: no record under the key \"" + std::string(key) + "\"");
  }
}

void ObjectSizePosTrackings::Remove(std::int32_t position) {
  if (!records_.TryRemoveAt(position)) {
    Raise("ObjectSizePosTrackings: position " + std::to_string(position) + " is outside 1 to " +
          std::to_string(Count()));
  }
}

Boolean ObjectSizePosTrackings::Exists(std::string_view key) const {
  return ToBoolean(records_.Find(key) != nullptr);
}

Boolean ObjectSizePosTrackings::Exists(std::int32_t position) const {
  return ToBoolean(records_.AtPosition(position) != nullptr);
}

}  // namespace fitwell
