#pragma once

// The insertion-ordered collection both rule and tracking collections are built on: unique string
// keys compared without regard to letter case, lookup by key or 1-based position in constant
// time, and enumeration in insertion order. It reports a missing or duplicate key by its result;
// the collections built on it decide whether that reaches their caller.
//
// Storage, for memory and speed (docs/performance.md):
//
// - Items live in blocks, made in place and never moved: one block of the size reserved before
//   the first add, if any, then blocks of 8 items (the first 128), of 64 (up to 1024) and of 256,
//   so that a small collection wastes little and a large one takes few blocks. A shared
//   reference to an item shares its block: an item stays alive as long as the collection or any
//   reference holds its block, so a host holding one keeps it alive. Removing an item takes it
//   out of the collection only; it is destroyed with its block, once no item of that block is in
//   the collection or referenced. The block's storage then waits for the collection's next items.
//   An item type with a Companion (plain values it keeps apart) gets them in its block, after
//   the items, so that a walk over the items alone reads fewer bytes.
// - Items get slot numbers in the order they are made. While nothing has been removed, position
//   p holds slot p and no list of positions is kept; the first removal makes one.
// - The index is a flat open-addressing table of slot numbers, each with eight bits of the key's
//   hash, so that a lookup compares a key only where the bits match. The key is the item's own
//   (KeyOf), never a second copy. An index that nothing has needed yet is built on the first
//   lookup by key, so that a collection filled with keys known to be unique needs none. Lookups
//   may build it, so even const use is for one thread at a time, as everything here is.
//
// Iteration yields Ref: used like the stored shared reference (->, *, get(), a test for null, and
// conversion to std::shared_ptr<T>), without touching a reference count. Like a reference into a
// vector, it is valid while the collection is neither changed nor destroyed.

#include <fitwell/host/TextCase.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace fitwell {

template <class T, class KeyOf>
class KeyedCollection {
  struct Block;
  // Which block holds a slot, where in it, and how many items that block holds.
  struct Spot {
    std::size_t block;
    std::size_t offset;
    std::size_t size;
  };

 public:
  using Pointer = std::shared_ptr<T>;

  class Ref {
   public:
    Ref() = default;
    T* get() const { return item_; }
    T& operator*() const { return *item_; }
    T* operator->() const { return item_; }
    explicit operator bool() const { return item_ != nullptr; }
    // The collection's shared reference to the item.
    operator Pointer() const { return item_ == nullptr ? Pointer() : Pointer(*block_, item_); }
    friend bool operator==(const Ref& ref, std::nullptr_t) { return ref.item_ == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.item_ == b.item_; }
    friend bool operator==(const Ref& ref, const Pointer& pointer) {
      return ref.item_ == pointer.get();
    }

   private:
    friend class KeyedCollection;
    Ref(T* item, const std::shared_ptr<Block>* block) : item_(item), block_(block) {}
    T* item_ = nullptr;
    const std::shared_ptr<Block>* block_ = nullptr;
  };

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Ref;
    using reference = Ref;
    using pointer = void;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Ref operator*() const { return Ref(item_, block_); }
    Iterator& operator++() {
      ++position_;
      if (left_ > 1) {
        ++item_;
        --left_;
      } else {
        Seat();
      }
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return position_ == other.position_; }

   private:
    friend class KeyedCollection;
    Iterator(const KeyedCollection* owner, std::size_t position)
        : owner_(owner), position_(position) {
      Seat();
    }
    // Finds the item at position_; while positions are slots, the items after it in its block
    // follow without another look.
    void Seat() {
      left_ = 0;
      if (position_ >= owner_->count_) return;
      const Spot place = owner_->Locate(owner_->SlotAt(position_));
      block_ = &owner_->blocks_[place.block];
      item_ = (*block_)->items + place.offset;
      left_ = owner_->dense_ ? place.size - place.offset : 1;
    }
    const KeyedCollection* owner_ = nullptr;
    std::size_t position_ = 0;
    T* item_ = nullptr;
    const std::shared_ptr<Block>* block_ = nullptr;
    std::size_t left_ = 0;
  };

  // A collection is one object that its owners share; it is never copied, so its version alone
  // tells a cache whether its contents changed.
  KeyedCollection() = default;
  KeyedCollection(const KeyedCollection&) = delete;
  KeyedCollection& operator=(const KeyedCollection&) = delete;

  std::int32_t Count() const { return static_cast<std::int32_t>(count_); }

  // Makes the first block hold count items, so that a collection filled at once takes one block,
  // and gives the index room for them. Only before the first add; it changes nothing else.
  void Reserve(std::size_t count) {
    if (!blocks_.empty()) return;
    if (count > kSmallBlock) reserved_ = count;
    index_room_ = count;
  }
  // Gives the index room for count items, so that it is not rebuilt as they come; the items
  // still take blocks of the usual sizes. Only before the first add.
  void ReserveIndex(std::size_t count) {
    if (blocks_.empty()) index_room_ = count;
  }

  // Makes a new item under key and lets init fill it in (init must leave KeyOf equal to key);
  // nullptr, and nothing is made, when the key is present.
  template <class Init>
  T* TryAdd(std::string_view key, Init&& init) {
    EnsureIndex();
    const std::uint64_t hash = HashIgnoringCase(key);
    if (FindSlot(key, hash) != kNone) return nullptr;
    T* item = Append(std::forward<Init>(init));
    Insert(next_slot_ - 1, hash);
    return item;
  }

  // Appends without asking whether the key is present: for a caller that knows it is not. If the
  // index has not been needed yet, it stays unbuilt.
  template <class Init>
  T* AppendUnique(std::string_view key, Init&& init) {
    T* item = Append(std::forward<Init>(init));
    if (indexed_) Insert(next_slot_ - 1, HashIgnoringCase(key));
    return item;
  }

  // The item under key, or null.
  T* Find(std::string_view key) const {
    EnsureIndex();
    const std::uint32_t slot = FindSlot(key, HashIgnoringCase(key));
    return slot == kNone ? nullptr : Object(slot);
  }
  Pointer FindShared(std::string_view key) const {
    EnsureIndex();
    const std::uint32_t slot = FindSlot(key, HashIgnoringCase(key));
    return slot == kNone ? Pointer() : Pointer(RefOfSlot(slot));
  }
  // The item under key, asking first the item at the 0-based position where the caller expects
  // it; the same result as Find, without the index when the guess is right.
  T* FindNear(std::string_view key, std::size_t expected_position) const {
    if (expected_position < count_) {
      T* guess = Object(SlotAt(expected_position));
      if (EqualIgnoringCase(KeyOf{}(*guess), key)) return guess;
    }
    return Find(key);
  }

  // The item at a 1-based position, or null.
  T* AtPosition(std::int64_t position) const {
    if (position < 1 || position > static_cast<std::int64_t>(count_)) return nullptr;
    return Object(SlotAt(static_cast<std::size_t>(position - 1)));
  }
  Pointer SharedAtPosition(std::int64_t position) const {
    if (position < 1 || position > static_cast<std::int64_t>(count_)) return nullptr;
    return RefOfSlot(SlotAt(static_cast<std::size_t>(position - 1)));
  }
  // The item at a 0-based index below Count(), for the system's own walks.
  T& operator[](std::size_t index) const { return *Object(SlotAt(index)); }
  // Calls visit(item, index) for the items at the 0-based indexes first to last (excluded), in
  // order, without a reference count; the collection must not change meanwhile.
  template <class Visit>
  void ForEach(std::size_t first, std::size_t last, Visit&& visit) const {
    last = std::min(last, count_);
    if (!dense_) {
      for (std::size_t p = first; p < last; ++p) visit(*Object(slots_[p]), p);
      return;
    }
    std::size_t p = first;
    while (p < last) {
      const Spot place = Locate(static_cast<std::uint32_t>(p));
      const std::size_t end = std::min(last, p + (place.size - place.offset));
      for (T* item = blocks_[place.block]->items + place.offset; p < end; ++p, ++item) {
        visit(*item, p);
      }
    }
  }

  // Removes the item under key and closes the gap; false when the key is absent.
  bool TryRemove(std::string_view key) {
    EnsureIndex();
    const std::uint32_t slot = FindSlot(key, HashIgnoringCase(key));
    if (slot == kNone) return false;
    std::size_t position = 0;
    while (SlotAt(position) != slot) ++position;
    RemovePositions([&](std::size_t p, const T&) { return p == position; });
    return true;
  }

  // Removes the item at a 1-based position; false when there is none.
  bool TryRemoveAt(std::int64_t position) {
    if (position < 1 || position > static_cast<std::int64_t>(count_)) return false;
    const auto removed = static_cast<std::size_t>(position - 1);
    RemovePositions([&](std::size_t p, const T&) { return p == removed; });
    return true;
  }

  // Removes every item the predicate picks, keeping the order of the others, in one linear pass.
  // The predicate sees each item once, in order, and may change it (not its key).
  template <class Predicate>
  std::size_t RemoveIf(Predicate&& pick) {
    return RemovePositions([&](std::size_t, T& item) { return pick(item); });
  }

  // Changes with every add and removal, so that a cache of positions can tell it is stale.
  std::uint64_t Version() const { return version_; }

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, count_); }

 private:
  // Block sizes: 16 blocks of 8, 14 of 64, then 256 each (after a reserved block, if any).
  static constexpr std::size_t kSmallBlock = 8;
  static constexpr std::size_t kSmallSlots = 128;
  static constexpr std::size_t kMiddleBlock = 64;
  static constexpr std::size_t kMiddleSlots = 1024;
  static constexpr std::size_t kLargeBlock = 256;
  static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
  // An index entry: 0 for none, else the slot plus one in the low kSlotBits bits and hash bits
  // above them. Past 2^24 slots the entries hold the slot alone.
  static constexpr unsigned kSlotBits = 24;
  static constexpr std::uint32_t kSlotMask = (std::uint32_t{1} << kSlotBits) - 1;

  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  // An item type may keep part of itself beside the items, as T::Companion: a block then holds
  // a companion for each item, and each item is made with its own.
  template <class U>
  struct CompanionOf {
    static constexpr std::size_t kSize = 0;
  };
  template <class U>
  requires requires { typename U::Companion; }
  struct CompanionOf<U> {
    using Type = typename U::Companion;
    static_assert(std::is_trivially_destructible_v<Type> && alignof(Type) <= alignof(U));
    static constexpr std::size_t kSize = sizeof(Type);
  };
  static constexpr std::size_t kCompanionSize = CompanionOf<T>::kSize;

  struct Block {
    explicit Block(std::size_t size)
        : items(static_cast<T*>(::operator new((sizeof(T) + kCompanionSize) * size))),
          capacity(size) {}
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() {
      Clear();
      ::operator delete(items);
    }
    // Destroys the objects, keeping the storage.
    void Clear() {
      for (std::size_t i = 0; i < made; ++i) items[i].~T();
      made = 0;
    }
    // The companions follow the items; they are plain values and need no destruction.
    void* CompanionAt(std::size_t offset) {
      return reinterpret_cast<unsigned char*>(items + capacity) + kCompanionSize * offset;
    }
    T* items;
    std::size_t capacity;
    // Objects are made in order; the first `made` exist.
    std::size_t made = 0;
  };

  Spot Locate(std::uint32_t slot) const {
    if (slot < reserved_) return {0, slot, reserved_};
    const std::size_t before = reserved_ == 0 ? 0 : 1;
    const std::size_t q = slot - reserved_;
    if (q < kSmallSlots) return {before + q / kSmallBlock, q % kSmallBlock, kSmallBlock};
    if (q < kMiddleSlots) {
      const std::size_t m = q - kSmallSlots;
      return {before + kSmallSlots / kSmallBlock + m / kMiddleBlock, m % kMiddleBlock,
              kMiddleBlock};
    }
    const std::size_t l = q - kMiddleSlots;
    return {before + kSmallSlots / kSmallBlock + (kMiddleSlots - kSmallSlots) / kMiddleBlock +
                l / kLargeBlock,
            l % kLargeBlock, kLargeBlock};
  }
  T* Object(std::uint32_t slot) const {
    const Spot place = Locate(slot);
    return blocks_[place.block]->items + place.offset;
  }
  Ref RefOfSlot(std::uint32_t slot) const {
    const Spot place = Locate(slot);
    return Ref(blocks_[place.block]->items + place.offset, &blocks_[place.block]);
  }
  std::uint32_t SlotAt(std::size_t position) const {
    return dense_ ? static_cast<std::uint32_t>(position) : slots_[position];
  }

  template <class Init>
  T* Append(Init&& init) {
    const std::uint32_t slot = next_slot_;
    const Spot place = Locate(slot);
    if (place.block == blocks_.size()) blocks_.push_back(NewBlock(place.size));
    Block& storage = *blocks_[place.block];
    T* item = nullptr;
    if constexpr (kCompanionSize == 0) {
      item = new (storage.items + place.offset) T();
    } else {
      using Companion = typename CompanionOf<T>::Type;
      item = new (storage.items + place.offset)
          T(*new (storage.CompanionAt(place.offset)) Companion());
    }
    ++storage.made;
    // Should init fail, the slot stays made but outside the collection, and goes with its block.
    ++next_slot_;
    init(*item);
    if (!dense_) slots_.push_back(slot);
    ++count_;
    ++version_;
    return item;
  }

  // Removes the positions the predicate picks (it sees each position and item once, in order);
  // the number removed. A block left without an item in the collection is released as soon as
  // the walk is past it, while its items are still in the cache; the last block, which takes new
  // items, stays until nothing is left.
  template <class Pick>
  std::size_t RemovePositions(Pick&& pick) {
    // Nothing is allocated until the first item to remove is found.
    std::size_t first = 0;
    while (first < count_ && !pick(first, *Object(SlotAt(first)))) ++first;
    if (first == count_) return 0;
    std::vector<std::uint32_t> kept;
    if (first > 0) kept.reserve(count_ - 1);
    for (std::size_t p = 0; p < first; ++p) kept.push_back(SlotAt(p));

    // Slots grow with positions, so the items of one block come one after another.
    std::size_t block = Locate(SlotAt(first)).block;
    bool block_kept = first > 0 && Locate(SlotAt(first - 1)).block == block;
    const auto leave = [&](std::size_t left, bool any_kept) {
      if (!any_kept && left + 1 < blocks_.size()) Release(blocks_[left]);
    };
    for (std::size_t p = first + 1; p < count_; ++p) {
      const std::uint32_t slot = SlotAt(p);
      const Spot spot = Locate(slot);
      if (spot.block != block) {
        leave(block, block_kept);
        block = spot.block;
        block_kept = false;
      }
      if (!pick(p, blocks_[spot.block]->items[spot.offset])) {
        kept.push_back(slot);
        block_kept = true;
      }
    }
    leave(block, block_kept);

    const std::size_t removed = count_ - kept.size();
    ++version_;
    count_ = kept.size();
    if (kept.empty()) {
      // Nothing is left: start afresh, as an empty collection.
      for (auto& left : blocks_) {
        if (left) Release(left);
      }
      blocks_.clear();
      slots_.clear();
      slots_.shrink_to_fit();
      next_slot_ = 0;
      reserved_ = 0;
      index_room_ = 0;
      dense_ = true;
      table_.clear();
      table_.shrink_to_fit();
      indexed_ = false;
      return removed;
    }
    // Removed items keep their slots (they may still be referenced), so positions no longer equal
    // slots.
    dense_ = false;
    slots_ = std::move(kept);
    index_room_ = 0;  // the room was for items being added, not for those that are left
    Rebuild();
    return removed;
  }

  // A block none of whose items is in the collection any more. Unless something outside still
  // holds it, its items are destroyed now and its storage is kept for the items the collection
  // takes next, as a vector keeps its capacity: freeing it would make the allocator hand memory
  // back to the system inside the removal, at a cost that grows with the collection.
  void Release(std::shared_ptr<Block>& block) {
    if (block.use_count() == 1) {
      block->Clear();
      spare_.push_back(std::move(block));
    }
    block.reset();
  }
  std::shared_ptr<Block> NewBlock(std::size_t size) {
    for (auto spare = spare_.rbegin(); spare != spare_.rend(); ++spare) {
      if ((*spare)->capacity != size) continue;
      std::shared_ptr<Block> reused = std::move(*spare);
      spare_.erase(std::next(spare).base());
      return reused;
    }
    return std::make_shared<Block>(size);
  }

  // The index.
  void EnsureIndex() const {
    if (!indexed_) Rebuild();
  }
  void Rebuild() const {
    indexed_ = true;
    std::size_t size = 16;
    while (std::max(count_, index_room_) > size * 13 / 16) size *= 2;
    table_.assign(size, 0);
    wide_ = next_slot_ > kSlotMask;
    for (std::size_t p = 0; p < count_; ++p) {
      const std::uint32_t slot = SlotAt(p);
      Place(slot, HashIgnoringCase(KeyOf{}(*Object(slot))));
    }
  }
  void Insert(std::uint32_t slot, std::uint64_t hash) {
    if (count_ > table_.size() * 13 / 16 || (!wide_ && slot >= kSlotMask)) {
      Rebuild();  // count_ and next_slot_ already include the new item
      return;
    }
    Place(slot, hash);
  }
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
  void Place(std::uint32_t slot, std::uint64_t hash) const {
    const std::size_t mask = table_.size() - 1;
    std::size_t i = Home(hash);
    while (table_[i] != 0) i = (i + 1) & mask;
    table_[i] = Entry(slot, hash);
  }
  std::uint32_t FindSlot(std::string_view key, std::uint64_t hash) const {
    if (table_.empty()) return kNone;
    const std::size_t mask = table_.size() - 1;
    const std::uint32_t tag = wide_ ? 0 : Entry(0, hash) & ~kSlotMask;
    for (std::size_t i = Home(hash);; i = (i + 1) & mask) {
      const std::uint32_t entry = table_[i];
      if (entry == 0) return kNone;
      if (!wide_ && (entry & ~kSlotMask) != tag) continue;
      const std::uint32_t slot = (wide_ ? entry : entry & kSlotMask) - 1;
      if (EqualIgnoringCase(KeyOf{}(*Object(slot)), key)) return slot;
    }
  }

  // A block none of whose items is left in the collection is released (null here).
  std::vector<std::shared_ptr<Block>> blocks_;
  // The size of the reserved first block, 0 for none.
  std::size_t reserved_ = 0;
  // The number of items the index is first built for: those reserved.
  std::size_t index_room_ = 0;
  // Released blocks whose storage waits to be used again; they hold no objects.
  std::vector<std::shared_ptr<Block>> spare_;
  std::uint32_t next_slot_ = 0;
  std::size_t count_ = 0;
  // Empty while dense_: position p holds slot p.
  std::vector<std::uint32_t> slots_;
  bool dense_ = true;
  mutable std::vector<std::uint32_t> table_;
  // False until the index is first needed; built then.
  mutable bool indexed_ = false;
  mutable bool wide_ = false;
  std::uint64_t version_ = 0;
};

}  // namespace fitwell
