/*
 * Checks a rule collection that is reached in two ways, by a name compared without regard to case
 * and by a position counted from 1, and that must keep both in step while rules come and go. Each
 * test builds its own collection, changes it, and reads it back through Item, Exists, Count or the
 * iteration that NamesOf turns into an ordered list. Refused adds and removals are followed by
 * reads showing that nothing moved. The bulk tests drop rules that have no control, then check the
 * survivors, or refill the collection while dropped rules are still held.
 */
#include <fitwell/host/Failure.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/model/ModelInternals.h>
#include <fitwell/model/ResizeObjects.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace fitwell {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> NamesOf(const ResizeObjects& rules) {
  std::vector<std::string> names;
  for (const auto& rule : rules) names.push_back(rule->ObjectName());
  return names;
}

// Every action is fixed and both minimums are 0. Without a control the rule counts as unlinked,
// which is what RemoveUnlinked drops.
std::shared_ptr<ResizeObject> AddFixed(ResizeObjects& rules, const std::string& name,
                                       std::shared_ptr<Member> control = nullptr) {
  return rules.Add(kInternal, name, std::move(control), lftFixed, topFixed, rtFixed, btFixed, 0, 0);
}

TEST(ResizeObjectsTest, ANewCollectionFindsNothing) {
  const ResizeObjects rules;
  EXPECT_EQ(rules.Count(), 0);
  EXPECT_EQ(rules.Exists("Text1"), kFalse);
  // An integer is a position. Positions start at 1, so in an empty collection even the first is
  // absent: Exists answers kFalse where Item raises.
  EXPECT_EQ(rules.Exists(1), kFalse);
  EXPECT_THROW(rules.Item(1), Error);
  EXPECT_THROW(rules.Item("Text1"), Error);
  EXPECT_TRUE(NamesOf(rules).empty());
}

TEST(ResizeObjectsTest, LooksRulesUpByKeyWithoutRegardToCaseAndByPosition) {
  ResizeObjects rules;
  const auto text1 = AddFixed(rules, "Text1");
  const auto option = AddFixed(rules, "Option1.2");

  EXPECT_EQ(rules.Exists("text1"), kTrue);
  EXPECT_EQ(rules.Item("TEXT1"), text1);
  EXPECT_EQ(rules.Item("OPTION1.2"), option);
  EXPECT_EQ(rules.Item(1), text1);
  EXPECT_EQ(rules.Item(2), option);
  // With two rules, 0 and -1 lie before the first position and 3 is one past the last.
  for (const std::int32_t outside : {0, -1, 3}) {
    SCOPED_TRACE(testing::Message() << "position " << outside);
    EXPECT_EQ(rules.Exists(outside), kFalse);
    EXPECT_THROW(rules.Item(outside), Error);
  }
  // Keys are whole names: a prefix or a longer name is another key.
  EXPECT_EQ(rules.Exists("Text"), kFalse);
  EXPECT_EQ(rules.Exists("Text10"), kFalse);

  // Item hands out the held rule itself.
  rules.Item("text1")->SetMinLeftTwips(300);
  EXPECT_EQ(rules.Item(1)->MinLeftTwips(), 300);
}

TEST(ResizeObjectsTest, AddingAPresentKeyRaisesAndChangesNothing) {
  ResizeObjects rules;
  // The refused add below passes another left action and another minimum width, so an overwrite of
  // this rule would show in the reads after it.
  const auto first = rules.Add(kInternal, "Text1", nullptr, lftPositionWithForm, topFixed, rtFixed,
                               btResizeWithForm, 100, 200);

  EXPECT_THROW(rules.Add(kInternal, "TEXT1", nullptr, lftFixed, topFixed, rtFixed, btFixed, 0, 0),
               Error);
  EXPECT_EQ(rules.Count(), 1);
  EXPECT_EQ(rules.Item("Text1"), first);
  // The name keeps the spelling of the first add, not the "TEXT1" of the refused one.
  EXPECT_EQ(first->ObjectName(), "Text1");
  EXPECT_EQ(first->LeftPositionAction(), lftPositionWithForm);
  EXPECT_EQ(first->MinimumWidthTwips(), 100);
  EXPECT_THAT(NamesOf(rules), ElementsAre("Text1"));
}

TEST(ResizeObjectsTest, AddSetsTheGivenFieldsAndActivatesTheRule) {
  ResizeObjects rules;
  const auto control = std::make_shared<memory::InMemoryControl>("TextBox", "Text1");
  const auto rule =
      rules.Add(kInternal, "Text1", control, lftPositionWithForm, topPositionPercentageOfForm,
                rtResizeWithForm, btResizePercentageOfForm, 1500, 375);

  EXPECT_EQ(rule->ObjectName(), "Text1");
  EXPECT_EQ(rule->TargetControl(kInternal), control);
  EXPECT_EQ(rule->LeftPositionAction(), lftPositionWithForm);
  EXPECT_EQ(rule->TopPositionAction(), topPositionPercentageOfForm);
  EXPECT_EQ(rule->WidthResizeAction(), rtResizeWithForm);
  EXPECT_EQ(rule->HeightResizeAction(), btResizePercentageOfForm);
  EXPECT_EQ(rule->MinimumWidthTwips(), 1500);
  EXPECT_EQ(rule->MinimumHeightTwips(), 375);
  EXPECT_EQ(rule->Active(), kTrue);
  // The rest is left to the caller, as on a new rule.
  EXPECT_EQ(rule->MinTopTwips(), 0);
  EXPECT_EQ(rule->MinLeftTwips(), 0);
  EXPECT_EQ(rule->LeftPercentageAmount(), 0.0f);
  EXPECT_EQ(rule->TopPercentageAmount(), 0.0f);
  EXPECT_EQ(rule->WidthPercentageAmount(), 0.0f);
  EXPECT_EQ(rule->HeightPercentageAmount(), 0.0f);
  EXPECT_EQ(rule->UseCurrentLeft(), kFalse);
  EXPECT_EQ(rule->LeftHoldUntil(kInternal), 0);
}

TEST(ResizeObjectsTest, RemovalClosesTheGapAndKeepsKeysAndPositionsInStep) {
  ResizeObjects rules;
  AddFixed(rules, "Text1");
  AddFixed(rules, "Text2");
  const auto text3 = AddFixed(rules, "Text3");

  rules.Remove(kInternal, "TEXT2");

  EXPECT_EQ(rules.Count(), 2);
  EXPECT_EQ(rules.Item(2), text3);
  // Text3 moved from position 3 to 2, and its key has to follow: a key still tied to the old
  // position would miss it.
  EXPECT_EQ(rules.Item("Text3"), text3);
  EXPECT_EQ(rules.Exists("Text2"), kFalse);
  EXPECT_EQ(rules.Exists(3), kFalse);
  EXPECT_THAT(NamesOf(rules), ElementsAre("Text1", "Text3"));

  // The removed key is free again and its rule goes to the end.
  const auto again = AddFixed(rules, "Text2");
  EXPECT_EQ(rules.Item(3), again);
  EXPECT_EQ(rules.Item("Text3"), text3);
  EXPECT_THAT(NamesOf(rules), ElementsAre("Text1", "Text3", "Text2"));
}

TEST(ResizeObjectsTest, RemovingAnAbsentKeyRaisesAndChangesNothing) {
  ResizeObjects rules;
  AddFixed(rules, "Text1");
  EXPECT_THROW(rules.Remove(kInternal, "Text2"), Error);
  EXPECT_THROW(rules.Remove(kInternal, ""), Error);
  EXPECT_THAT(NamesOf(rules), ElementsAre("Text1"));
}

TEST(ResizeObjectsTest, RemoveUnlinkedDropsRulesWithoutAControlAndKeepsTheOrder) {
  const auto control = std::make_shared<memory::InMemoryControl>("TextBox", "Text1");
  // One call of RemoveUnlinked: how many rules from the front it may look at, the count it
  // returns, and the names that remain in order.
  struct Case {
    std::int32_t among;
    std::size_t removed;
    std::vector<std::string> left;
  };
  // B and D are the rules without a control. The largest limit reaches both, and a limit of 0
  // looks at no rule, so all five stay.
  const Case cases[] = {
      {std::numeric_limits<std::int32_t>::max(), 2, {"A", "C", "E"}},
      // Only the first two rules are looked at: D stays.
      {2, 1, {"A", "C", "D", "E"}},
      {0, 0, {"A", "B", "C", "D", "E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "among " << c.among);
    ResizeObjects rules;
    AddFixed(rules, "A", control);
    AddFixed(rules, "B");
    AddFixed(rules, "C", control);
    AddFixed(rules, "D");
    // E is last and linked, so its final position shows how many gaps closed before it: 3 after
    // two removals, 4 after one, 5 after none.
    const auto e = AddFixed(rules, "E", control);

    EXPECT_EQ(rules.RemoveUnlinked(kInternal, c.among), c.removed);
    EXPECT_EQ(NamesOf(rules), c.left);
    // Keys and positions still agree after the gaps are closed.
    ASSERT_EQ(rules.Count(), static_cast<std::int32_t>(c.left.size()));
    EXPECT_EQ(rules.Item("e"), e);
    EXPECT_EQ(rules.Item(rules.Count()), e);
    // Goes from position to name and back to the rule, which must be the same object at every
    // position.
    for (std::int32_t position = 1; position <= rules.Count(); ++position) {
      EXPECT_EQ(rules.Item(rules.Item(position)->ObjectName()), rules.Item(position));
    }
  }
}

// Each rule's settings are its own, and a rule a host holds keeps them once it is dropped, while
// the storage of the dropped rules takes new ones.
TEST(ResizeObjectsTest, EachRuleKeepsItsOwnSettingsThroughDropsAndReuse) {
  constexpr std::int32_t kRules = 300;  // blocks of each size
  // Derives each setting from base + i so that no two rules of a batch share a minimum. With base
  // 1000 and i = 5 the minimum left is 1005, the width hold -1005, the percentage 251.25 and the
  // height action 2. Quarters of such small numbers are exact in floating point, so plain equality
  // works.
  const auto fill = [](ResizeObjects& rules, const std::string& prefix, std::int32_t base) {
    for (std::int32_t i = 0; i < kRules; ++i) {
      const auto rule = AddFixed(rules, prefix + std::to_string(i));
      rule->SetMinLeftTwips(base + i);
      rule->SetWidthHoldUntil(kInternal, -(base + i));
      rule->SetWidthPercentageAmount(static_cast<Amount>(base + i) / 4);
      rule->SetHeightResizeAction(static_cast<HeightResizeActions>(i % 3));
    }
  };
  // MinTopTwips is a field that fill leaves alone, so its 0 shows that no other rule's value ended
  // up there.
  const auto expect_settings = [](const ResizeObject& rule, std::int32_t value) {
    EXPECT_EQ(rule.MinLeftTwips(), value);
    EXPECT_EQ(rule.WidthHoldUntil(kInternal), -value);
    EXPECT_EQ(rule.WidthPercentageAmount(), static_cast<Amount>(value) / 4);
    EXPECT_EQ(rule.MinTopTwips(), 0);
  };

  ResizeObjects rules;
  fill(rules, "Old", 0);
  // Positions 3 and 201 hold Old2 and Old200, hence the values 2 and 200 expected below. These
  // shared pointers keep both rules alive after the collection drops them.
  const std::vector<std::shared_ptr<ResizeObject>> held = {rules.Item(3), rules.Item(201)};
  // fill links no control, and the default limit reaches all 300 rules, so the collection is
  // emptied.
  EXPECT_EQ(rules.RemoveUnlinked(kInternal), static_cast<std::size_t>(kRules));
  // The new values run from 1000 to 1299, clear of the old 0 to 299, so a mix-up between a held
  // rule and a new one would show.
  fill(rules, "New", 1000);

  expect_settings(*held[0], 2);
  expect_settings(*held[1], 200);
  for (std::int32_t i = 0; i < kRules; ++i) {
    SCOPED_TRACE(testing::Message() << "rule " << i);
    const auto rule = rules.Item(i + 1);
    expect_settings(*rule, 1000 + i);
    EXPECT_EQ(rule->HeightResizeAction(), i % 3);
  }
}

}  // namespace
}  // namespace fitwell
