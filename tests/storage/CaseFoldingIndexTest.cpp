#include <fitwell/storage/CaseFoldingIndex.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fitwell::storage {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

// Filled as its owner fills it: a slot that does not fit makes the index start again with every
// slot so far. Slots from below 2^24 to beyond it move the index from entries with hash bits to
// entries of the slot alone on the way.
TEST(CaseFoldingIndexTest, FindsEachSlotByItsKeyInAnyCaseOnBothSidesOfTheWideSlots) {
  constexpr std::uint32_t kWide = std::uint32_t{1} << 24;
  for (const std::uint32_t base : {0u, kWide - 100, kWide + 7}) {
    SCOPED_TRACE(testing::Message() << "first slot " << base);
    std::vector<std::string> keys;
    for (int i = 0; i < 300; ++i) keys.push_back("txtField" + std::to_string(i));
    keys.push_back("Key[");  // '[' and '{' differ as 'A' and 'a' do, yet are not letters
    const auto key_of_slot = [&](std::uint32_t slot) -> std::string_view {
      return keys[slot - base];
    };

    CaseFoldingIndex index;
    EXPECT_FALSE(index.Built());
    for (std::uint32_t i = 0; i < keys.size(); ++i) {
      const std::uint32_t slot = base + i;
      if (!index.Built() || !index.Fits(i + 1, slot)) {
        index.Reset(i + 1, slot + 1);
        for (std::uint32_t placed = 0; placed < i; ++placed) {
          index.Place(base + placed, CaseFoldingIndex::Hash(keys[placed]));
        }
      }
      index.Place(slot, CaseFoldingIndex::Hash(keys[i]));
    }

    for (std::uint32_t i = 0; i < keys.size(); ++i) {
      const std::string upper = Upper(keys[i]);
      ASSERT_EQ(index.Find(upper, CaseFoldingIndex::Hash(upper), key_of_slot), base + i) << upper;
    }
    for (const std::string_view absent : {"txtField", "txtField3000", "", "KEY{"}) {
      EXPECT_EQ(index.Find(absent, CaseFoldingIndex::Hash(absent), key_of_slot),
                CaseFoldingIndex::kNone)
          << absent;
    }

    index.Drop();
    EXPECT_FALSE(index.Built());
    EXPECT_EQ(index.Find("txtField1", CaseFoldingIndex::Hash("txtField1"), key_of_slot),
              CaseFoldingIndex::kNone);
  }
}

}  // namespace
}  // namespace fitwell::storage
