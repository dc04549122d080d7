/*
 * Reads and writes one resize rule by property name and compares the results with the same rule's
 * typed getters and setters. The fixture adds a rule to a collection and wraps it in a dispatch
 * object, so both sides share that rule and a change made through one must show through the other.
 * Google Test builds a new fixture for each test, so no test sees another's writes. The cases move
 * from plain gets and puts to argument conversion, and then to puts that must be refused.
 */
#include <fitwell/control/dispatch/ResizeObjectDispatch.h>
#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>
#include <fitwell/model/ResizeObjects.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fitwell::dispatch {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// The members depend on their declaration order: the collection must exist before the rule is
// added to it, and the rule before the dispatch object wraps it.
class ResizeObjectDispatchTest : public ::testing::Test {
 protected:
  ResizeObjects rules_;
  // The closing 300 and 200 become the minimum width and minimum height. The test for failing puts
  // compares against these two numbers, so change them together.
  std::shared_ptr<ResizeObject> rule_ = rules_.Add(
      kInternal, "Option1.2", nullptr, lftPositionWithForm, topFixed, rtFixed, btFixed, 300, 200);
  ResizeObjectDispatch object_{rule_};
};

TEST_F(ResizeObjectDispatchTest, GetsReadTheRuleFieldByField) {
  // A distinct value in every field, so that a get wired to the wrong field shows.
  ResizeObject& r = *rule_;
  r.SetWidthPercentageAmount(0.25f);
  r.SetHeightPercentageAmount(0.5f);
  r.SetLeftPercentageAmount(0.75f);
  r.SetTopPercentageAmount(0.125f);
  r.SetUseCurrentLeft(kTrue);
  r.SetUseCurrentTop(kFalse);
  r.SetUseCurrentWidth(kTrue);
  // A Boolean that holds 1 has to come back as 1, so the get passes on the stored number.
  r.SetUseCurrentHeight(Boolean{1});
  r.SetMinLeftTwips(-500);
  r.SetMinTopTwips(11);
  r.SetMinimumHeightTwips(12);
  r.SetMinimumWidthTwips(13);
  r.SetHeightResizeAction(btResizeWithForm);
  r.SetWidthResizeAction(rtResizePercentageOfForm);
  // The cast lets the typed setter take 7, which has no description: the number reads back
  // unchanged, while TopPositionActionDesc is expected to be empty.
  r.SetTopPositionAction(static_cast<TopPositionActions>(7));
  r.SetLeftPositionAction(lftFixed);
  r.SetActive(kFalse);

  // Actions are expected as Int32 whatever their enumeration, so rtResizePercentageOfForm reads as
  // 2. The width description also carries the percentage: an amount of 0.25 appears as %25, and
  // since the height amount is 0.5, a mix-up of the two would show.
  const std::pair<const char*, Variant> expected[] = {
      {"WidthPercentageAmount", Variant::OfFloat(0.25f)},
      {"HeightPercentageAmount", Variant::OfFloat(0.5f)},
      {"LeftPercentageAmount", Variant::OfFloat(0.75f)},
      {"TopPercentageAmount", Variant::OfFloat(0.125f)},
      {"UseCurrentLeft", Variant::OfBoolean(kTrue)},
      {"UseCurrentTop", Variant::OfBoolean(kFalse)},
      {"UseCurrentWidth", Variant::OfBoolean(kTrue)},
      {"UseCurrentHeight", Variant::OfBoolean(1)},
      {"MinLeftTwips", Variant::OfInt32(-500)},
      {"MinTopTwips", Variant::OfInt32(11)},
      {"MinimumHeightTwips", Variant::OfInt32(12)},
      {"MinimumWidthTwips", Variant::OfInt32(13)},
      {"HeightResizeAction", Variant::OfInt32(1)},
      {"WidthResizeAction", Variant::OfInt32(2)},
      {"TopPositionAction", Variant::OfInt32(7)},
      {"LeftPositionAction", Variant::OfInt32(0)},
      {"Active", Variant::OfBoolean(kFalse)},
      {"ObjectName", Variant::OfString("Option1.2")},
      {"LeftPositionActionDesc", Variant::OfString("Fixed")},
      {"TopPositionActionDesc", Variant::OfString("")},
      {"WidthResizeActionDesc", Variant::OfString("Relative to %25 of Form")},
      {"HeightResizeActionDesc", Variant::OfString("Resize with Form")},
  };
  for (const auto& [name, value] : expected) {
    EXPECT_EQ(GetProperty(object_, name), value) << name;
  }
}

TEST_F(ResizeObjectDispatchTest, PutsStoreEachValueInItsOwnField) {
  // The values go past the usual ranges on purpose: percentages such as -3.5 and 100 are kept
  // without clamping, and Booleans from 2 to 5 keep their exact number.
  const std::pair<const char*, Variant> written[] = {
      {"WidthPercentageAmount", Variant::OfFloat(1.5f)},
      {"HeightPercentageAmount", Variant::OfFloat(2.5f)},
      {"LeftPercentageAmount", Variant::OfFloat(-3.5f)},
      {"TopPercentageAmount", Variant::OfFloat(100)},
      {"UseCurrentLeft", Variant::OfBoolean(kTrue)},
      {"UseCurrentTop", Variant::OfBoolean(2)},
      {"UseCurrentWidth", Variant::OfBoolean(3)},
      {"UseCurrentHeight", Variant::OfBoolean(4)},
      {"MinLeftTwips", Variant::OfInt32(-500)},
      {"MinTopTwips", Variant::OfInt32(21)},
      {"MinimumHeightTwips", Variant::OfInt32(22)},
      {"MinimumWidthTwips", Variant::OfInt32(23)},
      {"HeightResizeAction", Variant::OfInt32(3)},
      {"WidthResizeAction", Variant::OfInt32(-1)},
      {"TopPositionAction", Variant::OfInt32(2)},
      {"LeftPositionAction", Variant::OfInt32(99)},
      {"Active", Variant::OfBoolean(5)},
  };
  // All puts run before the first get. If two names shared a field, the later put would overwrite
  // the earlier value and the second loop would see it; reading straight after each put would hide
  // that.
  for (const auto& [name, value] : written) PutProperty(object_, name, value);
  for (const auto& [name, value] : written) {
    EXPECT_EQ(GetProperty(object_, name), value) << name;
  }
  // Through the typed rule too: an action outside its enumeration is stored as given.
  EXPECT_EQ(rule_->HeightResizeAction(), 3);
  EXPECT_EQ(rule_->HeightResizeActionDesc(), "");
  EXPECT_EQ(rule_->MinLeftTwips(), -500);
  EXPECT_EQ(rule_->TopPercentageAmount(), 100.0f);
}

TEST_F(ResizeObjectDispatchTest, PutsConvertTheArgumentToTheFieldsType) {
  // Halves round to the even neighbour: 2.5 goes down to 2 here, and 1.5 goes up to 2 for
  // LeftPositionAction below. Truncation would fail the second case and rounding half up the
  // first.
  PutProperty(object_, "MinTopTwips", Variant::OfDouble(2.5));
  PutProperty(object_, "Active", Variant::OfInt32(1));
  PutProperty(object_, "WidthPercentageAmount", Variant::OfInt32(1));
  PutProperty(object_, "LeftPositionAction", Variant::OfDouble(1.5));

  EXPECT_EQ(rule_->MinTopTwips(), 2);
  EXPECT_EQ(rule_->Active(), kTrue);
  EXPECT_EQ(rule_->WidthPercentageAmount(), 1.0f);
  EXPECT_EQ(rule_->LeftPositionAction(), lftPositionPercentageOfForm);
}

TEST_F(ResizeObjectDispatchTest, APutThatFailsLeavesTheFieldAsItWas) {
  // Text is refused for a numeric field even when it spells a number.
  EXPECT_THAT([&] { PutProperty(object_, "MinimumWidthTwips", Variant::OfString("400")); },
              ThrowsMessage<Error>(HasSubstr("type mismatch")));
  // 3e9 is above 2147483647, the largest Int32, so the conversion fails before anything is stored.
  EXPECT_THAT([&] { PutProperty(object_, "MinimumHeightTwips", Variant::OfDouble(3e9)); },
              ThrowsMessage<Error>(HasSubstr("overflow")));
  EXPECT_THAT([&] { PutProperty(object_, "ObjectName", Variant::OfString("Text9")); },
              ThrowsMessage<Error>(HasSubstr("read-only")));

  // These are still the sizes the fixture passed to Add.
  EXPECT_EQ(rule_->MinimumWidthTwips(), 300);
  EXPECT_EQ(rule_->MinimumHeightTwips(), 200);
  EXPECT_EQ(rule_->ObjectName(), "Option1.2");
  // The name is also the collection's key, so the rule must still be found under it.
  EXPECT_EQ(rules_.Exists("Option1.2"), kTrue);
}

}  // namespace
}  // namespace fitwell::dispatch
