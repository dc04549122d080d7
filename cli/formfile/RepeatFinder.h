#pragma once

// Finding a key given twice in a sequence of keys, and a key among them: what the form files'
// reader and writer check every object with, and what a stored bag is searched by.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fitwell::cli {

// An object of up to this many keys is searched for a key given twice by comparing its keys; a
// larger one, such as a bag of many rules, through a table.
inline constexpr std::size_t kKeysComparedOneByOne = 16;

// Finds a key equal to an earlier one of the same sequence: by comparison while the sequence is
// short, as nearly every object is, and by a flat table of positions once it is longer, as a
// bag of many rules is. Traits give the hash and the equality of keys, whether a slot keeps the
// hash's high bits to pass most other keys without a look, and may give a hash that places keys
// read one after another near each other (Local); that one is left for the plain hash once keys
// crowd together, so that no sequence of keys makes the search slow.
template <typename Traits>
class RepeatFinder {
 public:
  // Adds the key at position (0, 1, 2, ... in turn; key_at(i) is the key at i) and returns the
  // position of an earlier key equal to it, if any.
  template <typename KeyAt>
  std::optional<std::size_t> Add(std::size_t position, const KeyAt& key_at) {
    const auto key = key_at(position);
    if (position < kKeysComparedOneByOne) {
      for (std::size_t i = 0; i < position; ++i) {
        if (Traits::Equal(key_at(i), key)) return i;
      }
      return std::nullopt;
    }
    if (2 * (position + 1) > slots_.size()) Rebuild(position, key_at);
    const std::size_t hash = HashOf(key);
    const std::size_t mask = slots_.size() - 1;
    std::size_t probes = 0;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
      Slot& slot = slots_[s];
      if (slot.position == 0) {
        if (local_ && probes > kMaxLocalProbes) {
          local_ = false;
          Rebuild(position, key_at);
          return Add(position, key_at);
        }
        slot = MakeSlot(position, hash);
        return std::nullopt;
      }
      if (MayBeEqual(slot, hash) && Traits::Equal(key_at(slot.position - 1), key)) {
        return slot.position - 1;
      }
      ++probes;
    }
  }

  // The position of the key among the count added so far, if it is one of them.
  template <typename Key, typename KeyAt>
  std::optional<std::size_t> Find(const Key& key, std::size_t count, const KeyAt& key_at) const {
    if (count <= kKeysComparedOneByOne || slots_.empty()) {
      for (std::size_t i = 0; i < count; ++i) {
        if (Traits::Equal(key_at(i), key)) return i;
      }
      return std::nullopt;
    }
    const std::size_t hash = HashOf(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
      const Slot& slot = slots_[s];
      if (slot.position == 0) return std::nullopt;
      if (MayBeEqual(slot, hash) && Traits::Equal(key_at(slot.position - 1), key)) {
        return slot.position - 1;
      }
    }
  }

  // Room for a sequence of this many keys, where that is known, so that the table is made once.
  // The table is still made only once the sequence passes kKeysComparedOneByOne, with the keys
  // before it.
  void Reserve(std::size_t count) { reserved_ = count; }

 private:
  struct TaggedSlot {
    std::uint32_t position = 0;  // one more than the key's; 0: empty
    std::uint32_t tag = 0;       // the hash's high bits
  };
  struct PlainSlot {
    std::uint32_t position = 0;
  };
  using Slot = std::conditional_t<Traits::kTagged, TaggedSlot, PlainSlot>;
  static constexpr std::size_t kMaxLocalProbes = 64;

  template <typename Key>
  std::size_t HashOf(const Key& key) const {
    if constexpr (requires { Traits::Local(key); }) {
      if (local_) return Traits::Local(key);
    }
    return Traits::Hash(key);
  }
  static Slot MakeSlot(std::size_t position, std::size_t hash) {
    if constexpr (Traits::kTagged) {
      return {static_cast<std::uint32_t>(position + 1), static_cast<std::uint32_t>(hash >> 32)};
    } else {
      return {static_cast<std::uint32_t>(position + 1)};
    }
  }
  static bool MayBeEqual(const Slot& slot, std::size_t hash) {
    if constexpr (Traits::kTagged) {
      return slot.tag == static_cast<std::uint32_t>(hash >> 32);
    } else {
      return true;
    }
  }

  // Room for twice the keys so far, all different, so that the table stays at most half full.
  template <typename KeyAt>
  void Rebuild(std::size_t count, const KeyAt& key_at) {
    slots_.assign(std::bit_ceil(std::max(4 * count, 2 * reserved_)), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t hash = HashOf(key_at(i));
      std::size_t s = hash & mask;
      while (slots_[s].position != 0) s = (s + 1) & mask;
      slots_[s] = MakeSlot(i, hash);
    }
  }

  std::vector<Slot> slots_;
  std::size_t reserved_ = 0;
  bool local_ = true;
};

struct ExactKeys {
  static constexpr bool kTagged = true;
  static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>()(key); }
  static bool Equal(std::string_view a, std::string_view b) { return a == b; }
};

// A bag's names, most of them a rule group's number and a field (0012Active): each group's names
// are placed in a run of slots of their own, the runs in the order of the groups' numbers, so
// that a bag read or written group after group reads the table where it read it last, rather
// than at random. The names compared are then those just read, so a slot needs no tag. Other
// names are placed by their hash.
struct BagKeys {
  static constexpr bool kTagged = false;
  static constexpr std::size_t kSlotsPerGroup = 32;
  static std::size_t Hash(std::string_view key) { return ExactKeys::Hash(key); }
  static std::size_t Local(std::string_view key) {
    constexpr std::uint64_t kMaxGroup = std::numeric_limits<std::uint32_t>::max() / kSlotsPerGroup;
    std::size_t digits = 0;
    std::uint64_t group = 0;
    while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9' && group <= kMaxGroup) {
      group = group * 10 + static_cast<std::uint64_t>(key[digits] - '0');
      ++digits;
    }
    if (digits == 0 || group > kMaxGroup) return Hash(key);
    return group * kSlotsPerGroup + FieldHash(key.substr(digits));
  }
  // A cheap hash of the field, from its length and its first and last eight bytes: enough to
  // spread a group's fields over its run of slots.
  static std::size_t FieldHash(std::string_view field) {
    static_assert(kSlotsPerGroup == 32);
    std::uint64_t head = 0, tail = 0;
    std::memcpy(&head, field.data(), std::min<std::size_t>(8, field.size()));
    if (field.size() > 8) std::memcpy(&tail, field.data() + field.size() - 8, 8);
    return ((head ^ (tail * 0x9E3779B97F4A7C15ull) ^ field.size()) * 0xBF58476D1CE4E5B9ull) >> 59;
  }
  static bool Equal(std::string_view a, std::string_view b) { return a == b; }
};

}  // namespace fitwell::cli
