#pragma once

// An index of slot numbers by a key compared without regard to letter case: a flat
// open-addressing table whose entries each keep eight bits of the key's hash, so that a lookup
// compares a key only where the bits match. It keeps no key of its own: a lookup asks its owner
// for the key of a slot. The owner sizes it (Reset) and places every slot again when a slot no
// longer Fits.

#include <fitwell/Export.h>
#include <fitwell/host/TextCase.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fitwell::storage {

class FITWELL_EXPORT CaseFoldingIndex {
 public:
  static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

  static std::uint64_t Hash(std::string_view key) { return HashIgnoringCase(key); }

  // False until the first Reset, and again after Drop.
  bool Built() const { return !table_.empty(); }

  // Empties the table and sizes it for `room` entries, for slots below slot_end.
  void Reset(std::size_t room, std::uint32_t slot_end) {
    std::size_t size = 16;
    while (room > size * 13 / 16) size *= 2;
    table_.assign(size, 0);
    wide_ = slot_end > kSlotMask;
  }
  // Whether the index can take slot as its count-th entry without a Reset.
  bool Fits(std::size_t count, std::uint32_t slot) const {
    return count <= table_.size() * 13 / 16 && (wide_ || slot < kSlotMask);
  }
  // Unbuilt again, its memory freed.
  void Drop() {
    table_.clear();
    table_.shrink_to_fit();
  }

  void Place(std::uint32_t slot, std::uint64_t hash) {
    const std::size_t mask = table_.size() - 1;
    std::size_t i = Home(hash);
    while (table_[i] != 0) i = (i + 1) & mask;
    table_[i] = Entry(slot, hash);
  }

  // The slot whose key (key_of_slot(slot)) equals key without regard to case, or kNone.
  template <class KeyOfSlot>
  std::uint32_t Find(std::string_view key, std::uint64_t hash, const KeyOfSlot& key_of_slot) const {
    if (table_.empty()) return kNone;
    const std::size_t mask = table_.size() - 1;
    const std::uint32_t tag = wide_ ? 0 : Entry(0, hash) & ~kSlotMask;
    for (std::size_t i = Home(hash);; i = (i + 1) & mask) {
      const std::uint32_t entry = table_[i];
      if (entry == 0) return kNone;
      if (!wide_ && (entry & ~kSlotMask) != tag) continue;
      const std::uint32_t slot = (wide_ ? entry : entry & kSlotMask) - 1;
      if (EqualIgnoringCase(key_of_slot(slot), key)) return slot;
    }
  }

 private:
  // An entry: 0 for none, else the slot plus one in the low kSlotBits bits and hash bits above
  // them. Past 2^24 slots the entries hold the slot alone.
  static constexpr unsigned kSlotBits = 24;
  static constexpr std::uint32_t kSlotMask = (std::uint32_t{1} << kSlotBits) - 1;

  // The table position a hash starts probing at (its top bits, mixed), and the hash bits an entry
  // keeps (others of the mixed hash).
  static std::uint64_t Mixed(std::uint64_t hash) { return hash * 0x9E3779B97F4A7C15ull; }
  std::size_t Home(std::uint64_t hash) const {
    return static_cast<std::size_t>(Mixed(hash) >> (64 - std::countr_zero(table_.size())));
  }
  std::uint32_t Entry(std::uint32_t slot, std::uint64_t hash) const {
    if (wide_) return slot + 1;
    const auto tag = static_cast<std::uint32_t>(Mixed(hash) >> 24) & 0xFFu;
    return (tag << kSlotBits) | (slot + 1);
  }

  std::vector<std::uint32_t> table_;
  bool wide_ = false;
};

}  // namespace fitwell::storage
