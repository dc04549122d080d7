#include <fitwell/storage/StableSequence.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fitwell::storage {
namespace {

// Across the chunk boundaries (16, 48, 112, ..., then chunks of 8192 strings): every element in
// its place, none moved by later growth, and a copy independent of the original.
TEST(StableSequenceTest, GrowsWithoutMovingAndCopiesIndependently) {
  StableSequence<std::string> sequence;
  std::vector<const std::string*> addresses;
  constexpr int kCount = 40000;
  for (int i = 0; i < kCount; ++i) {
    sequence.push_back("value " + std::to_string(i) + " long enough for the heap");
    addresses.push_back(&sequence[static_cast<std::size_t>(i)]);
  }
  ASSERT_EQ(sequence.size(), static_cast<std::size_t>(kCount));
  int expected = 0;
  for (const std::string& value : sequence) {
    EXPECT_EQ(value, "value " + std::to_string(expected) + " long enough for the heap");
    EXPECT_EQ(&value, addresses[static_cast<std::size_t>(expected)]);
    ++expected;
  }
  EXPECT_EQ(expected, kCount);
  EXPECT_EQ(sequence.back(), "value 39999 long enough for the heap");

  StableSequence<std::string> copy = sequence;
  copy[47] = "changed";
  EXPECT_EQ(sequence[47], "value 47 long enough for the heap");
  EXPECT_EQ(copy[48], sequence[48]);

  sequence.clear();
  EXPECT_TRUE(sequence.empty());
  sequence.push_back("again");
  EXPECT_EQ(sequence[0], "again");
  EXPECT_EQ(copy.size(), static_cast<std::size_t>(kCount));
}

}  // namespace
}  // namespace fitwell::storage
