/*
 * Exercises tracking records and their collection through by-name calls, with the typed objects
 * behind them as the reference. The record tests number the twelve numeric fields in sequence, so
 * two names wired to each other's field are noticed. The collection tests add records through the
 * dispatch Add method, then find, count, enumerate and remove them. A miss is an empty reference
 * or false for Item and Exists, but an error for Remove.
 */
#include <fitwell/control/dispatch/TrackingDispatch.h>
#include <fitwell/control/dispatch/TrackingsDispatch.h>
#include <fitwell/host/Failure.h>

#include "EnumeratedNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fitwell::dispatch {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// The geometry arguments of Add, in their order.
const char* const kGeometryFields[] = {
    "LastKnownWidth", "LastKnownHeight", "LastKnownTop", "LastKnownLeft",
    "CurrentLeft",    "CurrentTop",      "CurrentWidth", "CurrentHeight",
};

// The nine arguments of Add: the key, then the geometry in argument order.
std::vector<Variant> AddArguments(std::string name, std::vector<std::int32_t> geometry) {
  // The length of the geometry is not checked here; Add needs eight numbers after the key to reach
  // its nine arguments.
  std::vector<Variant> arguments{Variant::OfString(std::move(name))};
  for (const std::int32_t value : geometry) arguments.push_back(Variant::OfInt32(value));
  return arguments;
}

// In slot order; each test gives every field a distinct value, so that crossed wiring shows.
const char* const kNumericFields[] = {
    "LeftChange",    "TopChange",    "WidthChange",     "HeightChange",
    "CurrentHeight", "CurrentWidth", "CurrentTop",      "CurrentLeft",
    "LastKnownLeft", "LastKnownTop", "LastKnownHeight", "LastKnownWidth",
};

TEST(TrackingDispatchTest, GetsReadTheRecordFieldByField) {
  auto record = std::make_shared<ObjectSizePosTracking>();
  // The setters run in the order of kNumericFields, so the nth name in that list must read n.
  record->SetLeftChange(1);
  record->SetTopChange(2);
  record->SetWidthChange(3);
  record->SetHeightChange(4);
  record->SetCurrentHeight(5);
  record->SetCurrentWidth(6);
  record->SetCurrentTop(7);
  record->SetCurrentLeft(8);
  record->SetLastKnownLeft(9);
  record->SetLastKnownTop(10);
  record->SetLastKnownHeight(11);
  record->SetLastKnownWidth(12);
  record->SetObjectName("Form1");
  TrackingDispatch object(record);

  std::int32_t value = 1;
  // The counter moves on with the name: LeftChange is compared with 1 and LastKnownWidth, the
  // twelfth, with 12.
  for (const char* name : kNumericFields) {
    EXPECT_EQ(GetProperty(object, name), Variant::OfInt32(value++)) << name;
  }
  EXPECT_EQ(GetProperty(object, "ObjectName"), Variant::OfString("Form1"));
}

TEST(TrackingDispatchTest, PutsStoreEachValueInItsOwnField) {
  auto record = std::make_shared<ObjectSizePosTracking>();
  TrackingDispatch object(record);
  // Twelve fields starting at -6 receive -6 to 5, which covers negative values and zero as well as
  // positive ones.
  std::int32_t value = -6;
  for (const char* name : kNumericFields) PutProperty(object, name, Variant::OfInt32(value++));
  // A number put into a text field is converted to its digits. The opposite direction, text into a
  // number, is refused, as the Add test further down shows.
  PutProperty(object, "ObjectName", Variant::OfInt32(42));

  // Starts the count again, so the gets expect the sequence just written. Reading after all the
  // puts also reveals two names that share a field.
  value = -6;
  for (const char* name : kNumericFields) {
    EXPECT_EQ(GetProperty(object, name), Variant::OfInt32(value++)) << name;
  }
  EXPECT_EQ(record->ObjectName(), "42");
}

class TrackingsDispatchTest : public ::testing::Test {
 protected:
  Variant Add(std::string name, std::vector<std::int32_t> geometry) {
    return CallMethod(object_, "Add", AddArguments(std::move(name), std::move(geometry)));
  }

  // Shared with the dispatch object declared after it, so the tests can check the typed records
  // directly.
  std::shared_ptr<ObjectSizePosTrackings> records_ = std::make_shared<ObjectSizePosTrackings>();
  TrackingsDispatch object_{records_};
};

TEST_F(TrackingsDispatchTest, AddTakesTheGeometryInArgumentOrder) {
  const auto added = Add("Form1", {9000, 6000, 0, 0, 0, 0, 9000, 6000}).AsObject();
  ASSERT_NE(added, nullptr);
  const auto control = Add("Text1", {1, 2, 3, 4, 5, 6, 7, 8}).AsObject();

  // The values match kGeometryFields by position: the third argument, 3, is LastKnownTop and the
  // fifth, 5, is CurrentLeft.
  const std::int32_t expected[] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (std::size_t i = 0; i < std::size(kGeometryFields); ++i) {
    EXPECT_EQ(GetProperty(*control, kGeometryFields[i]), Variant::OfInt32(expected[i]))
        << kGeometryFields[i];
  }
  // Add takes no change values, so a new record starts with these four at zero.
  for (const char* change : {"WidthChange", "HeightChange", "TopChange", "LeftChange"}) {
    EXPECT_EQ(GetProperty(*control, change), Variant::OfInt32(0)) << change;
  }
  EXPECT_EQ(records_->Item("Form1")->CurrentHeight(), 6000);
  EXPECT_EQ(records_->Item("Form1")->LastKnownWidth(), 9000);
}

TEST_F(TrackingsDispatchTest, AddOfAPresentKeyGivesAnEmptyReferenceAndKeepsTheFirst) {
  Add("Form1", {9000, 6000, 0, 0, 0, 0, 9000, 6000});

  // The result is an object variant that holds null, which is not the same as an empty variant.
  // The next call shows that keys which differ just in letter case count as equal.
  EXPECT_EQ(Add("Form1", {1, 1, 1, 1, 1, 1, 1, 1}), Variant::OfObject(nullptr));
  EXPECT_EQ(Add("FORM1", {1, 1, 1, 1, 1, 1, 1, 1}), Variant::OfObject(nullptr));
  EXPECT_EQ(GetProperty(object_, "Count"), Variant::OfInt32(1));
  // Still the first record's width; the refused calls carried 1.
  EXPECT_EQ(records_->Item("Form1")->LastKnownWidth(), 9000);
}

TEST_F(TrackingsDispatchTest, AddRefusesArgumentsThatDoNotConvert) {
  auto arguments = AddArguments("Text1", {1, 2, 3, 4, 5, 6, 7, 8});
  // Index 0 is the key, so index 4 is LastKnownLeft. It held the number 4, and the same digit as
  // text is refused.
  arguments[4] = Variant::OfString("4");
  EXPECT_THAT([&] { CallMethod(object_, "Add", arguments); },
              ThrowsMessage<Error>(HasSubstr("type mismatch")));
  // The text value is still in the list, yet the error is now about the count, so the number of
  // arguments is checked before any conversion.
  arguments.pop_back();
  EXPECT_THAT([&] { CallMethod(object_, "Add", arguments); },
              ThrowsMessage<Error>(HasSubstr("takes 9, given 8")));
  // Neither failed call left a record behind.
  EXPECT_EQ(records_->Count(), 0);
}

TEST_F(TrackingsDispatchTest, ItemAndExistsAbsorbEveryMiss) {
  Add("Form1", {9000, 6000, 0, 0, 0, 0, 9000, 6000});
  const auto second = Add("Text1", {1, 2, 3, 4, 5, 6, 7, 8}).AsObject();

  EXPECT_EQ(
      GetProperty(*GetProperty(object_, "Item", {Variant::OfInt32(2)}).AsObject(), "ObjectName"),
      Variant::OfString("Text1"));
  EXPECT_EQ(GetProperty(*GetProperty(object_, "Item", {Variant::OfString("form1")}).AsObject(),
                        "LastKnownWidth"),
            Variant::OfInt32(9000));

  // 0.4 rounds to position 0 and an empty index also counts as no match. 1e12 is too large for a
  // position, and an object is neither a key nor a number, even when it is a record from this
  // collection.
  const Variant misses[] = {
      Variant::OfString("Text2"), Variant::OfInt32(3), Variant::OfDouble(0.4),
      Variant::OfDouble(1e12),    Variant(),           Variant::OfObject(second)};
  for (const Variant& index : misses) {
    EXPECT_EQ(GetProperty(object_, "Item", {index}), Variant::OfObject(nullptr));
    EXPECT_EQ(CallMethod(object_, "Exists", {index}), Variant::OfBoolean(kFalse));
  }
  // 1.5 rounds to 2, the position of Text1.
  EXPECT_EQ(CallMethod(object_, "Exists", {Variant::OfDouble(1.5)}), Variant::OfBoolean(kTrue));
}

TEST_F(TrackingsDispatchTest, RemoveByKeyOrPositionAndRaisesForAMiss) {
  for (const char* name : {"Form1", "Text1", "Text2", "Text3"}) Add(name, {0, 0, 0, 0, 0, 0, 0, 0});

  // Removing by key leaves Form1, Text2 and Text3. Position 3 is then Text3, so its removal leaves
  // two records, and both the old key and position 3 miss in the calls that follow.
  CallMethod(object_, "Remove", {Variant::OfString("TEXT1")});
  CallMethod(object_, "Remove", {Variant::OfInt32(3)});
  EXPECT_THROW(CallMethod(object_, "Remove", {Variant::OfString("Text1")}), Error);
  EXPECT_THROW(CallMethod(object_, "Remove", {Variant::OfInt32(3)}), Error);

  EXPECT_THAT(EnumeratedNames(*GetProperty(object_, "NewEnum").AsObject()),
              ElementsAre("Form1", "Text2"));
}

}  // namespace
}  // namespace fitwell::dispatch
