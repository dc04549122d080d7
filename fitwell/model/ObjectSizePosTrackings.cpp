/*
 * Fills, renames, looks up and removes geometry records, leaving storage and the key index to the
 * keyed collection underneath. Both ways of adding run the same filling step on a record the
 * collection supplies; they differ in whether a taken key is checked for. Callers' positions are
 * turned into 0-based ones before they reach the storage, and a position that does not convert
 * ends as an empty reference, a false or a raised failure, depending on the method.
 */
#include <fitwell/model/ObjectSizePosTrackings.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

namespace fitwell {

namespace {

// The eight geometry fields of a new record, in the order Add takes them; the changes stay 0.
void SetGeometry(ObjectSizePosTracking& record, Twips last_known_width, Twips last_known_height,
                 Twips last_known_top, Twips last_known_left, Twips current_left, Twips current_top,
                 Twips current_width, Twips current_height) {
  record.SetLastKnownWidth(last_known_width);
  record.SetLastKnownHeight(last_known_height);
  record.SetLastKnownTop(last_known_top);
  record.SetLastKnownLeft(last_known_left);
  record.SetCurrentLeft(current_left);
  record.SetCurrentTop(current_top);
  record.SetCurrentWidth(current_width);
  record.SetCurrentHeight(current_height);
}

}  // namespace

ObjectSizePosTrackings::Record ObjectSizePosTrackings::Add(
    const std::string& object_name, Twips last_known_width, Twips last_known_height,
    Twips last_known_top, Twips last_known_left, Twips current_left, Twips current_top,
    Twips current_width, Twips current_height) {
  // The record is made only once the key is known to be free; one that could not be appended
  // would be discarded unseen all the same.
  ObjectSizePosTracking* record = records_.TryAdd(object_name, [&](ObjectSizePosTracking& made) {
    // Written to the field directly: SetObjectName would save the still empty first name in
    // original_name_, and Key() would then return that instead of object_name.
    made.object_name_ = object_name;
    SetGeometry(made, last_known_width, last_known_height, last_known_top, last_known_left,
                current_left, current_top, current_width, current_height);
  });
  if (record == nullptr) return nullptr;
  // A new record is appended, so it sits at the last position; the lookup there gives the caller
  // shared ownership instead of the raw pointer.
  return records_.SharedAt(records_.Count() - 1);
}

ObjectSizePosTracking& ObjectSizePosTrackings::AddUnique(
    const InternalKey&, const std::string& object_name, Twips last_known_width,
    Twips last_known_height, Twips last_known_top, Twips last_known_left, Twips current_left,
    Twips current_top, Twips current_width, Twips current_height) {
  // The result is dereferenced unchecked, so the caller must be certain that the key is free.
  return *records_.AppendUnique(object_name, [&](ObjectSizePosTracking& made) {
    made.object_name_ = object_name;
    SetGeometry(made, last_known_width, last_known_height, last_known_top, last_known_left,
                current_left, current_top, current_width, current_height);
  });
}

void ObjectSizePosTrackings::Rename(const InternalKey&, std::vector<storage::KeyChange> changes) {
  records_.Rename(std::move(changes), [](ObjectSizePosTracking& record, const std::string& key) {
    record.object_name_ = key;
    // Key() prefers original_name_, so a record added as "A", then named "B" through
    // SetObjectName, would still report "A" after a rename to "C" without this reset.
    record.original_name_.reset();
  });
}

ObjectSizePosTrackings::Record ObjectSizePosTrackings::Item(std::string_view key) const {
  return records_.FindShared(key);
}

ObjectSizePosTrackings::Record ObjectSizePosTrackings::Item(std::int32_t position) const {
  // With three records, position 3 becomes index 2, while 4 gives an empty reference.
  const auto at = ZeroBasedPosition(position, records_.Count());
  return at ? records_.SharedAt(*at) : nullptr;
}

void ObjectSizePosTrackings::Remove(std::string_view key) {
  if (!records_.TryRemove(key)) {
    Raise("ObjectSizePosTrackings: no record under the key \"" + std::string(key) + "\"");
  }
}

void ObjectSizePosTrackings::Remove(std::int32_t position) {
  const auto at = ZeroBasedPosition(position, records_.Count());
  // Removal is tried only with a converted position; on an empty collection the message reads
  // "outside 1 to 0".
  if (!at || !records_.TryRemoveAt(*at)) {
    Raise("ObjectSizePosTrackings: position " + std::to_string(position) + " is outside 1 to " +
          std::to_string(Count()));
  }
}

Boolean ObjectSizePosTrackings::Exists(std::string_view key) const {
  return ToBoolean(records_.Find(key) != nullptr);
}

Boolean ObjectSizePosTrackings::Exists(std::int32_t position) const {
  return ToBoolean(ZeroBasedPosition(position, records_.Count()).has_value());
}

}  // namespace fitwell
