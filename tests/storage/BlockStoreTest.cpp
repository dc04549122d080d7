#include <fitwell/storage/BlockStore.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace fitwell::storage {
namespace {

// An item that counts the living ones and keeps a companion apart.
struct Counted {
  struct Companion {
    std::int64_t value = 0;
  };
  explicit Counted(Companion& own) : companion(&own) { ++alive; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  ~Counted() { --alive; }

  Companion* companion;
  std::int64_t value = 0;
  static inline int alive = 0;
};

// Past every block size (8, 64, 256) with and without a reserved first block: each item and each
// companion is its own storage, so that no write reaches another's, and nothing moves.
TEST(BlockStoreTest, EveryItemAndCompanionHasItsOwnPlace) {
  constexpr std::uint32_t kItems = 1500;
  for (const std::size_t reserved : {std::size_t{0}, std::size_t{5}, std::size_t{100}}) {
    SCOPED_TRACE(testing::Message() << "reserved " << reserved);
    BlockStore<Counted> store;
    EXPECT_TRUE(store.Untouched());
    store.ReserveFirstBlock(reserved);
    std::vector<const Counted*> made;
    for (std::uint32_t slot = 0; slot < kItems; ++slot) {
      ASSERT_EQ(store.NextSlot(), slot);
      made.push_back(store.Make());
    }
    EXPECT_FALSE(store.Untouched());
    for (std::uint32_t slot = 0; slot < kItems; ++slot) {
      store.Object(slot)->value = slot;
      store.Object(slot)->companion->value = -static_cast<std::int64_t>(slot);
    }
    for (std::uint32_t slot = 0; slot < kItems; ++slot) {
      const Counted* item = store.Object(slot);
      ASSERT_EQ(item, made[slot]);
      ASSERT_EQ(item->value, slot);
      ASSERT_EQ(item->companion->value, -static_cast<std::int64_t>(slot));
    }
    // The reserved block holds its items one after another.
    if (reserved > 8) {
      EXPECT_EQ(store.Object(99), store.Object(0) + 99);
    }
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(BlockStoreTest, AVacatedBlockGoesUnlessHeldAndLendsItsStorageToTheNextItems) {
  {
    BlockStore<Counted> store;
    for (int i = 0; i < 24; ++i) store.Make()->value = i;  // three blocks of 8
    const Counted* first_storage = store.ItemsOf(0);
    BlockStore<Counted>::Holder held = store.HolderOf(1);
    const Counted* kept = store.Object(9);

    store.Vacate(0);
    store.Vacate(1);
    EXPECT_EQ(Counted::alive, 16);
    EXPECT_EQ(kept->value, 9);
    // The last block takes the next items, so it stays.
    store.Vacate(2);
    EXPECT_EQ(Counted::alive, 16);

    for (int i = 24; i < 32; ++i) store.Make()->value = i;
    EXPECT_EQ(store.ItemsOf(3), first_storage);
    EXPECT_EQ(store.Object(24)->value, 24);

    held.reset();
    EXPECT_EQ(Counted::alive, 16);

    store.Restart();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(store.Untouched());
    EXPECT_EQ(store.NextSlot(), 0u);
  }
  EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
}  // namespace fitwell::storage
