#pragma once

// Items made in place in blocks and never moved, numbered by slot in the order they are made.
//
// One block of the size reserved before the first item, if any, then blocks of 8 items (the first
// 128), of 64 (up to 1024) and of 256, so that a few items waste little and many take few blocks.
// A block is shared: a reference to an item may share its block (Holder), so that the item lives
// as long as the store or a reference holds the block. A block whose items its owner no longer
// uses is vacated: its items are destroyed unless something else holds it, and its storage waits
// for the next items. An item type with a Companion (plain values it keeps apart) gets them in its
// block after the items, so that a walk over the items alone reads fewer bytes.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace fitwell::storage {

// Which block holds a slot, where in it, and how many items that block holds.
struct Spot {
  std::size_t block;
  std::size_t offset;
  std::size_t size;
};

template <class T>
class BlockStore {
  struct Block;

 public:
  // What a shared reference to an item shares (through the aliasing std::shared_ptr).
  using Holder = std::shared_ptr<Block>;

  BlockStore() = default;
  BlockStore(const BlockStore&) = delete;
  BlockStore& operator=(const BlockStore&) = delete;

  // True until the first item is made, and again once Restart has emptied the store.
  bool Untouched() const { return blocks_.empty(); }
  // The slot the next item takes.
  std::uint32_t NextSlot() const { return next_slot_; }

  // Makes the first block hold count items, so that items made at once take one block. Only while
  // Untouched; a count that fits a small block changes nothing.
  void ReserveFirstBlock(std::size_t count) {
    if (Untouched() && count > kSmallBlock) reserved_ = count;
  }

  // Makes the item of the next slot, with its companion if it has one. The slot is taken even if
  // the caller's filling in of the item fails; the item then goes with its block.
  T* Make() {
    const Spot place = Locate(next_slot_);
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
    ++next_slot_;
    return item;
  }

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
  // The first item of a block that has not been vacated; its others follow it.
  T* ItemsOf(std::size_t block) const { return blocks_[block]->items; }
  const Holder& HolderOf(std::size_t block) const { return blocks_[block]; }

  // The owner uses no item of the block any more. The last block stays, since it takes the next
  // items; another is released.
  void Vacate(std::size_t block) {
    if (block + 1 < blocks_.size()) Release(blocks_[block]);
  }
  // Releases every block and starts afresh, as an empty store; the reservation goes too.
  void Restart() {
    for (auto& block : blocks_) {
      if (block) Release(block);
    }
    blocks_.clear();
    next_slot_ = 0;
    reserved_ = 0;
  }

 private:
  // Block sizes: 16 blocks of 8, 14 of 64, then 256 each (after a reserved block, if any).
  static constexpr std::size_t kSmallBlock = 8;
  static constexpr std::size_t kSmallSlots = 128;
  static constexpr std::size_t kMiddleBlock = 64;
  static constexpr std::size_t kMiddleSlots = 1024;
  static constexpr std::size_t kLargeBlock = 256;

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

  // Unless something outside still holds the block, its items are destroyed now and its storage
  // is kept for the next items, as a vector keeps its capacity: freeing it would make the
  // allocator hand memory back to the system inside a removal, at a cost that grows with the
  // store.
  void Release(Holder& block) {
    if (block.use_count() == 1) {
      block->Clear();
      spare_.push_back(std::move(block));
    }
    block.reset();
  }
  Holder NewBlock(std::size_t size) {
    for (auto spare = spare_.rbegin(); spare != spare_.rend(); ++spare) {
      if ((*spare)->capacity != size) continue;
      Holder reused = std::move(*spare);
      spare_.erase(std::next(spare).base());
      return reused;
    }
    return std::make_shared<Block>(size);
  }

  // A vacated block is null here.
  std::vector<Holder> blocks_;
  // The size of the reserved first block, 0 for none.
  std::size_t reserved_ = 0;
  // Released blocks whose storage waits to be used again; they hold no objects.
  std::vector<Holder> spare_;
  std::uint32_t next_slot_ = 0;
};

}  // namespace fitwell::storage
