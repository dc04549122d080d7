/*
 * Checks an ordered collection of size and position records that are found by name, ignoring case,
 * or by position counted from 1. Add gives back the stored record, or null when the key is taken,
 * and Item hands out that same record later, so a change made through it is seen by later lookups.
 * Failure differs by operation: lookups answer null or kFalse, while Remove throws Error. Removing
 * a record moves the later ones up, so positions are only valid until the next removal.
 */
#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>
#include <fitwell/model/ObjectSizePosTrackings.h>

#include "../support/RecordFields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fitwell {
namespace {

using support::FieldsOf;
using support::RecordFields;
using ::testing::ElementsAre;

// Collects the names in iteration order, so one ElementsAre check covers which records are left,
// how many there are and their order.
std::vector<std::string> NamesOf(const ObjectSizePosTrackings& records) {
  std::vector<std::string> names;
  for (const auto& record : records) names.push_back(record->ObjectName());
  return names;
}

// The arguments are last known width, height, top and left, then current left, top, width and
// height. Top comes before left in the first group and after it in the second, which makes them
// easy to swap.
TEST(ObjectSizePosTrackingsTest, AddStoresEachArgumentInItsOwnFieldAndNoChange) {
  ObjectSizePosTrackings records;
  // Distinct values show a swapped argument.
  const auto text = records.Add("Text1", 1, 2, 3, 4, 5, 6, 7, 8);
  // The form's record, as capture makes it.
  const auto form = records.Add("Form1", 9000, 6000, 0, 0, 0, 0, 9000, 6000);

  // The records are dereferenced below, so a null from Add has to end the test here.
  ASSERT_NE(text, nullptr);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(text->ObjectName(), "Text1");
  EXPECT_EQ(FieldsOf(*text), (RecordFields{.last_known_width = 1,
                                           .last_known_height = 2,
                                           .last_known_top = 3,
                                           .last_known_left = 4,
                                           .current_left = 5,
                                           .current_top = 6,
                                           .current_width = 7,
                                           .current_height = 8}));
  // The sides not named here keep the defaults of RecordFields, which have to match the zeros
  // passed to Add.
  EXPECT_EQ(FieldsOf(*form), (RecordFields{.last_known_width = 9000,
                                           .last_known_height = 6000,
                                           .current_width = 9000,
                                           .current_height = 6000}));
}

TEST(ObjectSizePosTrackingsTest, AddingAPresentKeyGivesNullAndKeepsTheFirstRecord) {
  ObjectSizePosTrackings records;
  const auto first = records.Add("Text1", 1500, 375, 240, 120, 0, 0, 0, 0);

  for (const char* key : {"Text1", "TEXT1", "text1"}) {
    SCOPED_TRACE(key);
    // The values are all 1, unlike those of the first record, so an overwrite would show in the
    // field check at the end.
    EXPECT_EQ(records.Add(key, 1, 1, 1, 1, 1, 1, 1, 1), nullptr);
  }
  EXPECT_EQ(records.Count(), 1);
  EXPECT_EQ(records.Item("Text1"), first);
  EXPECT_EQ(first->ObjectName(), "Text1");
  EXPECT_EQ(FieldsOf(*first), (RecordFields{.last_known_width = 1500,
                                            .last_known_height = 375,
                                            .last_known_top = 240,
                                            .last_known_left = 120}));
}

TEST(ObjectSizePosTrackingsTest, LookupsThatFindNothingGiveNullAndFalseWithoutRaising) {
  ObjectSizePosTrackings records;
  records.Add("Form1", 9000, 6000, 0, 0, 0, 0, 9000, 6000);
  records.Add("Text1", 1500, 375, 240, 120, 0, 0, 0, 0);

  EXPECT_EQ(records.Item("Text2"), nullptr);
  EXPECT_EQ(records.Exists("Text2"), kFalse);
  EXPECT_EQ(records.Item(""), nullptr);
  // Two records make 1 and 2 the valid positions; these values lie just below, further below and
  // just above that range.
  for (const std::int32_t outside : {0, -1, 3}) {
    SCOPED_TRACE(testing::Message() << "position " << outside);
    EXPECT_EQ(records.Item(outside), nullptr);
    EXPECT_EQ(records.Exists(outside), kFalse);
  }
  EXPECT_EQ(records.Exists("TEXT1"), kTrue);
  EXPECT_EQ(records.Exists(2), kTrue);
}

TEST(ObjectSizePosTrackingsTest, ItemHandsOutTheStoredRecordByKeyOrPosition) {
  ObjectSizePosTrackings records;
  const auto form = records.Add("Form1", 9000, 6000, 0, 0, 0, 0, 9000, 6000);
  const auto text = records.Add("Text1", 1500, 375, 240, 120, 0, 0, 0, 0);

  EXPECT_EQ(records.Item(1), form);
  EXPECT_EQ(records.Item(2), text);
  EXPECT_EQ(records.Item("TEXT1"), text);
  // Find gives a plain pointer, so it is compared with the address inside the handle that Add
  // returned.
  EXPECT_EQ(records.Find(kInternal, "text1"), text.get());
  EXPECT_THAT(NamesOf(records), ElementsAre("Form1", "Text1"));

  // The change is made through one lookup and read through another, by key this time. A collection
  // handing out copies would not give 450 back.
  records.Item(2)->SetCurrentLeft(450);
  EXPECT_EQ(records.Item("Text1")->CurrentLeft(), 450);
}

TEST(ObjectSizePosTrackingsTest, RemoveClosesTheGapAndRaisesForWhatIsNotThere) {
  ObjectSizePosTrackings records;
  records.Add("Form1", 9000, 6000, 0, 0, 0, 0, 9000, 6000);
  records.Add("Text1", 1500, 375, 240, 120, 0, 0, 0, 0);
  const auto text2 = records.Add("Text2", 1500, 375, 600, 120, 0, 0, 0, 0);
  records.Add("Text3", 1500, 375, 960, 120, 0, 0, 0, 0);

  // Taking out the second of four moves Text2 to position 2 and Text3 to position 3, so the
  // Remove(3) further down takes Text3, not Text2.
  records.Remove("TEXT1");
  EXPECT_EQ(records.Item(2), text2);
  records.Remove(3);
  EXPECT_THAT(NamesOf(records), ElementsAre("Form1", "Text2"));
  EXPECT_EQ(records.Item("Text3"), nullptr);
  // Lookup by key must still find the record after its position has changed.
  EXPECT_EQ(records.Item("Text2"), text2);

  // Each of these names something absent: a key already removed, a position below 1, and position
  // 3, which was valid before but lies past the two remaining records. The count afterwards shows
  // that a failed removal takes nothing out.
  EXPECT_THROW(records.Remove("Text1"), Error);
  EXPECT_THROW(records.Remove(0), Error);
  EXPECT_THROW(records.Remove(3), Error);
  EXPECT_EQ(records.Count(), 2);
}

}  // namespace
}  // namespace fitwell
