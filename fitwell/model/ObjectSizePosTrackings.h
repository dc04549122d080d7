#pragma once

// The engine's geometry records, keyed by the form's Name or the rule's ObjectName. Unlike the
// rule collection it absorbs failures: Add of a present key and Item of an absent one give an
// empty reference. Only Remove passes its failure on.

#include <fitwell/Export.h>
#include <fitwell/model/ObjectSizePosTracking.h>
#include <fitwell/storage/KeyedCollection.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fitwell {

// The key of the internal members, defined in ModelInternals.h, which host programs do not see.
struct InternalKey;

namespace detail {
struct FITWELL_EXPORT RecordKey {
  std::string_view operator()(const ObjectSizePosTracking& record) const { return record.Key(); }
};
}  // namespace detail

// The geometry records, by the name stored forms and automation callers know them by.
class FITWELL_EXPORT ObjectSizePosTrackings {
 public:
  using Record = std::shared_ptr<ObjectSizePosTracking>;

  // Positions count from 1 here, as the automation's do.
  Record Add(const std::string& object_name, Twips last_known_width, Twips last_known_height,
             Twips last_known_top, Twips last_known_left, Twips current_left, Twips current_top,
             Twips current_width, Twips current_height);
  Record Item(std::string_view key) const;
  Record Item(std::int32_t position) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(records_.Count()); }
  void Remove(std::string_view key);
  void Remove(std::int32_t position);
  Boolean Exists(std::string_view key) const;
  Boolean Exists(std::int32_t position) const;
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

  // Internal, for the engine: each member here takes the key that only the system's own code can
  // name (ModelInternals.h).
  // The record under key, or null, without touching its reference count; for the resize pass.
  ObjectSizePosTracking* Find(const InternalKey&, std::string_view key) const {
    return records_.Find(key);
  }
  // The same, asking first the record at the 0-based position where the caller expects it.
  ObjectSizePosTracking* FindNear(const InternalKey&, std::string_view key,
                                  std::size_t expected_position) const {
    return records_.FindNear(key, expected_position);
  }
  // The record at a 0-based position below Count().
  ObjectSizePosTracking& At(const InternalKey&, std::size_t position) const {
    return records_[position];
  }
  // Calls visit(record, position) for the records at the 0-based positions first to last
  // (excluded), in order; the collection must not change meanwhile.
  template <class Visit>
  void ForEach(const InternalKey&, std::size_t first, std::size_t last, Visit&& visit) const {
    records_.ForEach(first, last, visit);
  }
  // Removes the records whose key (the one each is held under) pick(key) returns true for,
  // keeping the order of the others.
  template <class Pick>
  std::size_t RemoveIf(const InternalKey&, Pick&& pick) {
    return records_.RemoveIf(
        [&](const ObjectSizePosTracking& record) -> bool { return pick(record.Key()); });
  }
  // Gives records new keys in place, all at once, as storage::KeyedCollection::Rename does; a
  // renamed record's ObjectName is its new key.
  void Rename(const InternalKey&, std::vector<storage::KeyChange> changes);
  std::uint64_t Version(const InternalKey&) const { return records_.Version(); }
  // Room for count records in one block, and in the index; before the first Add only.
  void ReserveOneBlock(const InternalKey&, std::int32_t count) {
    if (count > 0) records_.ReserveOneBlock(static_cast<std::size_t>(count));
  }
  // Add for a caller that knows no record is held under object_name: the same record, without
  // the lookup (a collection filled only this way needs no index until a lookup by key).
  ObjectSizePosTracking& AddUnique(const InternalKey&, const std::string& object_name,
                                   Twips last_known_width, Twips last_known_height,
                                   Twips last_known_top, Twips last_known_left, Twips current_left,
                                   Twips current_top, Twips current_width, Twips current_height);

 private:
  storage::KeyedCollection<ObjectSizePosTracking, detail::RecordKey> records_;
};

}  // namespace fitwell
