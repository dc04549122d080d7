#pragma once

// A property bag in memory: entries in the order first written, names compared exactly.
// Writing a name again replaces its value in place.
//
// A name is read as its group, the leading digits ("0012" of "0012Active"; none for "Enabled"),
// and its field, the rest ("Active"). Fields are few and shared by every group, so each is kept
// once and known by its number, and every entry records the number of its field. The names of a
// group are mostly written one after another, so a group is the run of entries it began, plus a
// list of the entries of its names written later, after another group's. A lookup finds the
// group, the field's number and then the entry, comparing no names. The control writes and reads
// the values of rule 12 one after the other and rule 13 next, so a lookup mostly stays in the
// group of the one before it or moves to the group written after it, and reads memory next to
// it: a bag of a hundred thousand rules costs per name about what a bag of a thousand does.

#include <fitwell/Export.h>
#include <fitwell/host/PropertyBag.h>
#include <fitwell/storage/StableSequence.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fitwell::memory {

class FITWELL_EXPORT InMemoryPropertyBag : public PropertyBag {
 public:
  struct Entry {
    std::string name;
    BagValue value;
  };

  void Write(std::string_view name, BagValue value) override;
  BagValue Read(std::string_view name) const override;
  std::vector<std::string> Names() const override;
  std::vector<std::string> NamesEndingWith(std::string_view suffix) const override;

  // A bag of many rules grows without copying or moving what it holds.
  const storage::StableSequence<Entry>& entries() const { return entries_; }
  bool Contains(std::string_view name) const;
  void Clear();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  using Numbers = std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>>;
  static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

  struct Name {
    std::uint32_t field;
    std::uint32_t entry;
  };
  struct Group {
    std::string prefix;
    // The run of entries the group began: its first names.
    std::uint32_t first = 0;
    std::uint32_t length = 0;
    // Its names written after another group's, in the order written.
    std::vector<Name> later;
  };

  // The number of the group with this prefix, or kNone when none of its names has been written.
  std::uint32_t FindGroup(std::string_view prefix) const;
  // The position of the name in entries_, or -1.
  std::int64_t Find(std::string_view name) const;

  storage::StableSequence<Entry> entries_;
  storage::StableSequence<std::uint32_t> entry_fields_;  // the field number of each entry
  storage::StableSequence<Group> groups_;                // in the order first written
  Numbers group_numbers_;                                // by prefix
  std::vector<std::string> fields_;
  Numbers field_numbers_;
  // For each field, the entries of the names with it, in the order written: picking names by
  // their ending reads only the entries picked.
  std::vector<std::vector<std::uint32_t>> field_entries_;
  // The group found last: the next lookup tries it and the group after it before the map.
  mutable std::uint32_t last_group_ = kNone;
};

}  // namespace fitwell::memory
