#pragma once

// The engine's geometry records, keyed by the form's Name or the rule's ObjectName. Unlike the
// rule collection it absorbs failures: Add of a present key and Item of an absent one give an
// empty reference. Only Remove passes its failure on.

#include <fitwell/model/KeyedCollection.h>
#include <fitwell/model/ObjectSizePosTracking.h>

#include <memory>
#include <string>
#include <string_view>

namespace fitwell {

class ObjectSizePosTrackings {
 public:
  using Record = std::shared_ptr<ObjectSizePosTracking>;

  Record Add(const std::string& object_name, Twips last_known_width, Twips last_known_height,
             Twips last_known_top, Twips last_known_left, Twips current_left, Twips current_top,
             Twips current_width, Twips current_height);
  Record Item(std::string_view key) const;
  Record Item(std::int32_t position) const;
  std::int32_t Count() const { return records_.Count(); }
  void Remove(std::string_view key);
  void Remove(std::int32_t position);
  Boolean Exists(std::string_view key) const;
  Boolean Exists(std::int32_t position) const;
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

  // The record under key, or null, without touching its reference count; for the resize pass.
  ObjectSizePosTracking* Find(std::string_view key) const { return records_.Find(key); }
  std::uint64_t Version() const { return records_.Version(); }

 private:
  KeyedCollection<ObjectSizePosTracking> records_;
};

}  // namespace fitwell
