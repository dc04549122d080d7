#include <cli/formfile/BagEntries.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fitwell::cli {
namespace {

// Entries of every kind, names and texts of every length the blocks treat apart (empty, within
// the first block, longer than any block), over more entries than one run holds, come back as
// they were added.
TEST(BagEntriesTest, GivesBackWhatWasAdded) {
  const std::string huge(200 * 1024, 'x');
  std::vector<BagEntry> added = {{"Enabled", kTrue},
                                 {"Count", std::int32_t{-7}},
                                 {"Amount", 66.66f},
                                 {"Empty", std::string()},
                                 {"", std::string("name")},
                                 {huge, std::string("after a huge name")},
                                 {"Text", huge}};
  for (std::int32_t i = 0; i < 9000; ++i) {
    added.push_back(
        {std::to_string(i) + "ObjectName", std::string("txtField") + std::to_string(i)});
    added.push_back({std::to_string(i) + "Active", i % 2 == 0 ? kTrue : kFalse});
  }
  const BagEntries bag(added);
  ASSERT_EQ(bag.size(), added.size());
  for (std::size_t i = 0; i < added.size(); ++i) {
    EXPECT_EQ(bag[i], added[i]) << i;
    EXPECT_EQ(bag.Key(i), added[i].key) << i;
  }
  EXPECT_EQ(std::vector<BagEntry>(bag.begin(), bag.end()), added);
}

// A new value replaces the old in place whatever the kinds, keeping the name and the other
// entries; equality sees the kind of a value and the order of the entries.
TEST(BagEntriesTest, SetValueAndEquality) {
  BagEntries bag = {{"A", std::int32_t{1}}, {"B", std::string("b")}, {"C", kTrue}};
  bag.SetValue(0, std::string("now a string"));
  bag.SetValue(1, 2.5f);
  bag.SetValue(2, std::string("c"));
  bag.SetValue(2, std::string("cc"));
  EXPECT_EQ(
      bag, (BagEntries{{"A", std::string("now a string")}, {"B", 2.5f}, {"C", std::string("cc")}}));

  const BagEntries one = {{"N", std::int32_t{1}}};
  EXPECT_NE(one, (BagEntries{{"N", 1.0f}}));
  EXPECT_NE(one, (BagEntries{{"N", kTrue}}));
  EXPECT_NE((BagEntries{{"A", kTrue}, {"B", kTrue}}), (BagEntries{{"B", kTrue}, {"A", kTrue}}));
  EXPECT_EQ(BagEntries(), BagEntries(std::vector<BagEntry>()));
}

}  // namespace
}  // namespace fitwell::cli
