#pragma once

// The insertion-ordered collection both rule and tracking collections are built on: unique string
// keys compared without regard to letter case, lookup by key or by 0-based position in constant
// time, and enumeration in insertion order. It reports a missing or duplicate key by its result;
// the collections built on it decide whether that reaches their caller.
//
// Its items live in a BlockStore and its index is a CaseFoldingIndex; for memory and speed
// (docs/performance.md):
//
// - While nothing has been removed, position p holds slot p and no list of positions is kept;
//   the first removal makes one. A removed item leaves the collection at once and goes with its
//   block, which is vacated as soon as none of its items is left in the collection.
// - The index's key is the item's own (KeyOf), never a second copy. An index that nothing has
//   needed yet is built on the first lookup by key, so that a collection filled with keys known
//   to be unique needs none. Lookups may build it, so even const use is for one thread at a time,
//   as everything here is.
//
// Iteration yields Ref: used like the stored shared reference (->, *, get(), a test for null, and
// conversion to std::shared_ptr<T>), without touching a reference count. Like a reference into a
// vector, it is valid while the collection is neither changed nor destroyed.

#include <fitwell/storage/BlockStore.h>
#include <fitwell/storage/CaseFoldingIndex.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace fitwell::storage {

// The item under key is to be held under new_key.
struct KeyChange {
  std::string key;
  std::string new_key;
};

template <class T, class KeyOf>
class KeyedCollection {
  using Store = BlockStore<T>;
  using Holder = typename Store::Holder;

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
    Ref(T* item, const Holder* block) : item_(item), block_(block) {}
    T* item_ = nullptr;
    const Holder* block_ = nullptr;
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
      const Spot place = owner_->store_.Locate(owner_->SlotAt(position_));
      block_ = &owner_->store_.HolderOf(place.block);
      item_ = owner_->store_.ItemsOf(place.block) + place.offset;
      left_ = owner_->dense_ ? place.size - place.offset : 1;
    }
    const KeyedCollection* owner_ = nullptr;
    std::size_t position_ = 0;
    T* item_ = nullptr;
    const Holder* block_ = nullptr;
    std::size_t left_ = 0;
  };

  // A collection is one object that its owners share; it is never copied, so its version alone
  // tells a cache whether its contents changed.
  KeyedCollection() = default;
  KeyedCollection(const KeyedCollection&) = delete;
  KeyedCollection& operator=(const KeyedCollection&) = delete;

  std::size_t Count() const { return count_; }

  // Two ways to prepare for count items, both only before the first add and changing nothing
  // else. ReserveOneBlock makes the first block hold them, so that a collection filled at once
  // takes one block, and gives the index room for them; ReserveIndexRoom gives the index room
  // alone, so that it is not rebuilt as they come while they take blocks of the usual sizes.
  void ReserveOneBlock(std::size_t count) {
    if (!store_.Untouched()) return;
    store_.ReserveFirstBlock(count);
    index_room_ = count;
  }
  void ReserveIndexRoom(std::size_t count) {
    if (store_.Untouched()) index_room_ = count;
  }

  // Makes a new item under key and lets init fill it in (init must leave KeyOf equal to key);
  // nullptr, and nothing is made, when the key is present.
  template <class Init>
  T* TryAdd(std::string_view key, Init&& init) {
    EnsureIndex();
    const std::uint64_t hash = CaseFoldingIndex::Hash(key);
    if (FindSlot(key, hash) != CaseFoldingIndex::kNone) return nullptr;
    T* item = Append(std::forward<Init>(init));
    Insert(store_.NextSlot() - 1, hash);
    return item;
  }

  // Appends without asking whether the key is present: for a caller that knows it is not. If the
  // index has not been needed yet, it stays unbuilt.
  template <class Init>
  T* AppendUnique(std::string_view key, Init&& init) {
    T* item = Append(std::forward<Init>(init));
    if (index_.Built()) Insert(store_.NextSlot() - 1, CaseFoldingIndex::Hash(key));
    return item;
  }

  // The item under key, or null.
  T* Find(std::string_view key) const {
    EnsureIndex();
    const std::uint32_t slot = FindSlot(key, CaseFoldingIndex::Hash(key));
    return slot == CaseFoldingIndex::kNone ? nullptr : store_.Object(slot);
  }
  Pointer FindShared(std::string_view key) const {
    EnsureIndex();
    const std::uint32_t slot = FindSlot(key, CaseFoldingIndex::Hash(key));
    return slot == CaseFoldingIndex::kNone ? Pointer() : Pointer(RefOfSlot(slot));
  }
  // The item under key, asking first the item at the position where the caller expects it; the
  // same result as Find, without the index when the guess is right. A position at or past Count()
  // is no guess.
  T* FindNear(std::string_view key, std::size_t expected_position) const {
    if (expected_position < count_) {
      T* guess = store_.Object(SlotAt(expected_position));
      if (EqualIgnoringCase(KeyOf{}(*guess), key)) return guess;
    }
    return Find(key);
  }

  // The item at a position below Count().
  T& operator[](std::size_t position) const { return *store_.Object(SlotAt(position)); }
  Pointer SharedAt(std::size_t position) const { return RefOfSlot(SlotAt(position)); }
  // Calls visit(item, position) for the items at the positions first to last (excluded), in
  // order, without a reference count; the collection must not change meanwhile.
  template <class Visit>
  void ForEach(std::size_t first, std::size_t last, Visit&& visit) const {
    last = std::min(last, count_);
    if (!dense_) {
      for (std::size_t p = first; p < last; ++p) visit(*store_.Object(slots_[p]), p);
      return;
    }
    std::size_t p = first;
    while (p < last) {
      const Spot place = store_.Locate(static_cast<std::uint32_t>(p));
      const std::size_t end = std::min(last, p + (place.size - place.offset));
      for (T* item = store_.ItemsOf(place.block) + place.offset; p < end; ++p, ++item) {
        visit(*item, p);
      }
    }
  }

  // Removes the item under key and closes the gap; false when the key is absent.
  bool TryRemove(std::string_view key) {
    EnsureIndex();
    const std::uint32_t slot = FindSlot(key, CaseFoldingIndex::Hash(key));
    if (slot == CaseFoldingIndex::kNone) return false;
    std::size_t position = 0;
    while (SlotAt(position) != slot) ++position;
    RemovePositions([&](std::size_t p, const T&) { return p == position; });
    return true;
  }

  // Removes the item at a position and closes the gap; false when there is none.
  bool TryRemoveAt(std::size_t position) {
    if (position >= count_) return false;
    RemovePositions([&](std::size_t p, const T&) { return p == position; });
    return true;
  }

  // Removes every item the predicate picks, keeping the order of the others, in one linear pass.
  // The predicate sees each item once, in order, and may change it (not its key).
  template <class Predicate>
  std::size_t RemoveIf(Predicate&& pick) {
    return RemovePositions([&](std::size_t, T& item) { return pick(item); });
  }

  // Gives items new keys all at once, each keeping its place, so that items may trade keys or
  // hand them on. A change is made when its key is present, no earlier change names the same
  // item, no other change wants its new key, and no item that keeps its key holds it already;
  // set_key(item, new_key) stores the key (KeyOf then gives new_key). The changes made, in the
  // order given.
  template <class SetKey>
  std::vector<KeyChange> Rename(std::vector<KeyChange> changes, SetKey&& set_key) {
    EnsureIndex();
    struct Move {
      std::uint32_t slot;
      KeyChange change;
    };
    std::vector<Move> moves;
    std::unordered_set<std::uint32_t> moving;
    for (KeyChange& change : changes) {
      const std::uint32_t slot = FindSlot(change.key, CaseFoldingIndex::Hash(change.key));
      if (slot == CaseFoldingIndex::kNone || !moving.insert(slot).second) continue;
      moves.push_back({slot, std::move(change)});
    }
    // A change left out keeps its item under its key, which another change may want: until none
    // is left out.
    for (bool left_out = true; left_out && !moves.empty();) {
      std::unordered_map<std::string_view, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual>
          wanted;
      for (const Move& move : moves) ++wanted[move.change.new_key];
      std::vector<bool> leave(moves.size(), false);
      left_out = false;
      for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string& key = moves[i].change.new_key;
        const std::uint32_t holder = FindSlot(key, CaseFoldingIndex::Hash(key));
        leave[i] =
            wanted[key] > 1 || (holder != CaseFoldingIndex::kNone && !moving.contains(holder));
        left_out = left_out || leave[i];
      }
      std::vector<Move> kept;
      for (std::size_t i = 0; i < moves.size(); ++i) {
        if (leave[i]) {
          moving.erase(moves[i].slot);
        } else {
          kept.push_back(std::move(moves[i]));
        }
      }
      moves = std::move(kept);
    }
    std::vector<KeyChange> made;
    if (moves.empty()) return made;
    made.reserve(moves.size());
    for (Move& move : moves) {
      set_key(*store_.Object(move.slot), move.change.new_key);
      made.push_back(std::move(move.change));
    }
    ++version_;
    Rebuild();
    return made;
  }

  // Changes with every add, removal and rename, so that a cache of positions can tell it is stale.
  std::uint64_t Version() const { return version_; }

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, count_); }

 private:
  Ref RefOfSlot(std::uint32_t slot) const {
    const Spot place = store_.Locate(slot);
    return Ref(store_.ItemsOf(place.block) + place.offset, &store_.HolderOf(place.block));
  }
  std::uint32_t SlotAt(std::size_t position) const {
    return dense_ ? static_cast<std::uint32_t>(position) : slots_[position];
  }

  template <class Init>
  T* Append(Init&& init) {
    const std::uint32_t slot = store_.NextSlot();
    T* item = store_.Make();
    // Should init fail, the item stays made but outside the collection, and goes with its block.
    init(*item);
    if (!dense_) slots_.push_back(slot);
    ++count_;
    ++version_;
    return item;
  }

  // Removes the positions the predicate picks (it sees each position and item once, in order);
  // the number removed. A block left without an item in the collection is vacated as soon as the
  // walk is past it, while its items are still in the cache.
  template <class Pick>
  std::size_t RemovePositions(Pick&& pick) {
    // Nothing is allocated until the first item to remove is found.
    std::size_t first = 0;
    while (first < count_ && !pick(first, *store_.Object(SlotAt(first)))) ++first;
    if (first == count_) return 0;
    std::vector<std::uint32_t> kept;
    if (first > 0) kept.reserve(count_ - 1);
    for (std::size_t p = 0; p < first; ++p) kept.push_back(SlotAt(p));

    // Slots grow with positions, so the items of one block come one after another.
    std::size_t block = store_.Locate(SlotAt(first)).block;
    bool block_kept = first > 0 && store_.Locate(SlotAt(first - 1)).block == block;
    const auto leave = [&](std::size_t left, bool any_kept) {
      if (!any_kept) store_.Vacate(left);
    };
    for (std::size_t p = first + 1; p < count_; ++p) {
      const std::uint32_t slot = SlotAt(p);
      const Spot spot = store_.Locate(slot);
      if (spot.block != block) {
        leave(block, block_kept);
        block = spot.block;
        block_kept = false;
      }
      if (!pick(p, store_.ItemsOf(spot.block)[spot.offset])) {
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
      store_.Restart();
      slots_.clear();
      slots_.shrink_to_fit();
      index_room_ = 0;
      dense_ = true;
      index_.Drop();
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

  void EnsureIndex() const {
    if (!index_.Built()) Rebuild();
  }
  void Rebuild() const {
    index_.Reset(std::max(count_, index_room_), store_.NextSlot());
    for (std::size_t p = 0; p < count_; ++p) {
      const std::uint32_t slot = SlotAt(p);
      index_.Place(slot, CaseFoldingIndex::Hash(KeyOf{}(*store_.Object(slot))));
    }
  }
  void Insert(std::uint32_t slot, std::uint64_t hash) {
    // count_ and the store's next slot already include the new item.
    if (index_.Fits(count_, slot)) {
      index_.Place(slot, hash);
    } else {
      Rebuild();
    }
  }
  std::uint32_t FindSlot(std::string_view key, std::uint64_t hash) const {
    return index_.Find(key, hash,
                       [this](std::uint32_t slot) { return KeyOf{}(*store_.Object(slot)); });
  }

  Store store_;
  // The number of items the index is first built for: those reserved.
  std::size_t index_room_ = 0;
  std::size_t count_ = 0;
  // Empty while dense_: position p holds slot p.
  std::vector<std::uint32_t> slots_;
  bool dense_ = true;
  // Built on the first lookup by key, which may be a const one.
  mutable CaseFoldingIndex index_;
  std::uint64_t version_ = 0;
};

}  // namespace fitwell::storage
