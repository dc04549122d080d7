#pragma once

// A property bag in memory: entries in the order first written, names compared exactly.
// Writing a name again replaces its value in place.
//
// Names are indexed by group, their leading digits ("0012" of "0012Active"; none for "Enabled"),
// and looked up within their group by a short scan. The control names the values of rule 12
// "0012" and a field and writes and reads them one after the other, so a lookup mostly stays in
// the group of the one before it and touches memory near it: a bag of a hundred thousand rules
// costs per name about what a bag of a thousand does.

#include <fitwell/host/PropertyBag.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fitwell::memory {

class InMemoryPropertyBag : public PropertyBag {
 public:
  struct Entry {
    std::string name;
    BagValue value;
  };

  void Write(std::string_view name, BagValue value) override;
  BagValue Read(std::string_view name) const override;
  std::vector<std::string> Names() const override;
  std::vector<std::string> NamesEndingWith(std::string_view suffix) const override;

  // A deque: a bag of many rules grows without copying or moving what it holds.
  const std::deque<Entry>& entries() const { return entries_; }
  bool Contains(std::string_view name) const;
  void Clear();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  using Group = std::vector<std::uint32_t>;  // positions in entries_, in the order written

  // The group of a name, or null when none of its names has been written.
  const Group* FindGroup(std::string_view prefix) const;
  // The position of the name in entries_, or -1.
  std::int64_t Find(std::string_view name) const;

  std::deque<Entry> entries_;
  std::unordered_map<std::string, Group, Hash, std::equal_to<>> groups_;
  // The group found last, with its prefix; consecutive names of one group skip the hash. A copy
  // starts without one, as the group it names belongs to the original.
  struct LastGroup {
    const Group* group = nullptr;
    std::string prefix;
    LastGroup() = default;
    LastGroup(const LastGroup&) {}
    LastGroup& operator=(const LastGroup&) {
      group = nullptr;
      prefix.clear();
      return *this;
    }
  };
  mutable LastGroup last_;
};

}  // namespace fitwell::memory
