/*
 * Looks up, counts and enumerates resize rules through the collection's dispatch object, and
 * compares the outcome with the typed collection behind it. Both share one collection, so rules
 * added or removed on the typed side are visible through the dispatch at once. An index may be a
 * key or a position, and the cases cover how numbers round to a position and how Item raises for a
 * miss where Exists answers false.
 */
#include <fitwell/control/dispatch/Enumerator.h>
#include <fitwell/control/dispatch/ResizeObjectDispatch.h>
#include <fitwell/control/dispatch/ResizeObjectsDispatch.h>
#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>

#include "EnumeratedNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace fitwell::dispatch {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Text1, Text2 and Text3 added, then Text2 removed: positions 1 and 2 are Text1 and Text3.
class ResizeObjectsDispatchTest : public ::testing::Test {
 protected:
  // The body runs after the members are initialised, so object_ already wraps the collection while
  // the rules are added. The lookups therefore also show that it reads the live collection.
  ResizeObjectsDispatchTest() {
    for (const char* name : {"Text1", "Text2", "Text3"}) {
      rules_->Add(kInternal, name, nullptr, lftFixed, topFixed, rtFixed, btFixed, 0, 0);
    }
    rules_->Remove(kInternal, "Text2");
  }

  // The rule an Item call reaches, through its dispatch.
  std::shared_ptr<ResizeObject> Item(Variant index) {
    // The cast gives null for any other kind of object, so a wrong result fails the comparison
    // with the expected rule instead of crashing.
    const auto found = std::dynamic_pointer_cast<ResizeObjectDispatch>(
        GetProperty(object_, "Item", {std::move(index)}).AsObject());
    return found ? found->Rule() : nullptr;
  }

  std::shared_ptr<ResizeObjects> rules_ = std::make_shared<ResizeObjects>();
  ResizeObjectsDispatch object_{rules_};
};

TEST_F(ResizeObjectsDispatchTest, ItemFindsByKeyInAnyCaseOrByPositionRoundedHalfToEven) {
  const auto text1 = rules_->Item("Text1");
  const auto text3 = rules_->Item("Text3");

  EXPECT_EQ(Item(Variant::OfString("TEXT3")), text3);
  EXPECT_EQ(Item(Variant::OfInt32(2)), text3);
  EXPECT_EQ(Item(Variant::OfInt16(1)), text1);
  // 1.5 and 2.5 both round to position 2, which is Text3, while 0.6 further down rounds to
  // position 1, Text1.
  EXPECT_EQ(Item(Variant::OfDouble(1.5)), text3);
  EXPECT_EQ(Item(Variant::OfDouble(2.5)), text3);
  EXPECT_EQ(Item(Variant::OfFloat(0.5f + 1.0f)), text3);
  EXPECT_EQ(Item(Variant::OfDouble(0.6)), text1);
}

TEST_F(ResizeObjectsDispatchTest, ItemThatFindsNothingRaises) {
  // Text made of digits is looked up as a key and not turned into a position. 0.5 rounds to the
  // even 0, which lies before the first position, and 1e12 does not fit an Int32.
  const std::pair<const char*, Variant> misses[] = {
      {"absent key", Variant::OfString("Text2")}, {"digits are a key", Variant::OfString("1")},
      {"position 0", Variant::OfInt32(0)},        {"position past the end", Variant::OfInt32(3)},
      {"rounds to 0", Variant::OfDouble(0.5)},    {"empty is position 0", Variant()},
      {"overflow", Variant::OfDouble(1e12)},
  };
  for (const auto& [label, index] : misses) {
    EXPECT_THROW(GetProperty(object_, "Item", {index}), Error) << label;
  }
  EXPECT_EQ(rules_->Count(), 2);
}

TEST_F(ResizeObjectsDispatchTest, ItemAndDefaultMemberReachTheSameLiveRule) {
  std::vector<Variant> key{Variant::OfString("text1")};
  // Identifier 0 belongs to Item, so this call reaches it without a name lookup.
  const auto by_default = object_.Invoke(0, InvokeKind::PropertyGet, key).AsObject();
  PutProperty(*by_default, "MinLeftTwips", Variant::OfInt32(-500));

  // Had the call returned a copy of the rule, the value written above would be missing here.
  EXPECT_EQ(rules_->Item("Text1")->MinLeftTwips(), -500);
}

TEST_F(ResizeObjectsDispatchTest, ExistsAnswersEveryIndexWithoutFailing) {
  // An index that is neither text nor a number, to show that Exists answers false for it too.
  const auto object = Variant::OfObject(std::make_shared<ResizeObjectsDispatch>(rules_));
  const struct {
    const char* label;
    Variant index;
    Boolean exists;
  } cases[] = {
      {"key in another case", Variant::OfString("TEXT1"), kTrue},
      {"removed key", Variant::OfString("Text2"), kFalse},
      {"position", Variant::OfInt32(2), kTrue},
      {"position rounded to even", Variant::OfDouble(2.5), kTrue},
      {"past the end", Variant::OfInt32(3), kFalse},
      {"position 0", Variant::OfInt32(0), kFalse},
      {"overflow", Variant::OfDouble(1e12), kFalse},
      {"NaN", Variant::OfDouble(std::numeric_limits<double>::quiet_NaN()), kFalse},
      {"empty", Variant(), kFalse},
      {"an object", object, kFalse},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CallMethod(object_, "Exists", {c.index}), Variant::OfBoolean(c.exists)) << c.label;
  }
}

TEST_F(ResizeObjectsDispatchTest, CountsAndEnumeratesInInsertionOrder) {
  // Text0 would come first if the names were sorted, so finding it last proves insertion order.
  rules_->Add(kInternal, "Text0", nullptr, lftFixed, topFixed, rtFixed, btFixed, 0, 0);
  EXPECT_EQ(GetProperty(object_, "Count"), Variant::OfInt32(3));

  const auto enumerator = GetProperty(object_, "NewEnum").AsObject();
  EXPECT_THAT(EnumeratedNames(*enumerator), ElementsAre("Text1", "Text3", "Text0"));
  // The first pass has read to the end; Reset takes the same enumerator back to the first rule.
  CallMethod(*enumerator, "Reset");
  EXPECT_THAT(EnumeratedNames(*enumerator), ElementsAre("Text1", "Text3", "Text0"));
}

}  // namespace
}  // namespace fitwell::dispatch
