/*
 * Checks a resize rule's starting values, the text it gives for each axis, and that its setters
 * store what they are given. The rule has separate setters and descriptions for left, top, width
 * and height, so the helpers SetAxis and DescriptionOf choose among them by an Axis value, which
 * lets one table cover all four. A description depends on both the action and the amount of its
 * axis, so SetAxis sets the two together.
 */
#include <fitwell/model/ModelInternals.h>
#include <fitwell/model/ResizeObject.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace fitwell {
namespace {

// The order matters: NameOf uses the numeric value as an index into its list of names.
enum class Axis { Left, Top, Width, Height };

// The names must stay in the order of the enumerators, with one for each. An enumerator added
// without a name would read past the end of the array.
const char* NameOf(Axis axis) {
  constexpr const char* kNames[] = {"Left", "Top", "Width", "Height"};
  return kNames[static_cast<int>(axis)];
}

// The action comes as a plain number and is cast to the type of the axis, so that the tests can
// also pass values with no description, such as -1 and 3.
void SetAxis(ResizeObject& rule, Axis axis, std::int32_t action, Amount amount) {
  switch (axis) {
    case Axis::Left:
      rule.SetLeftPositionAction(static_cast<LeftPositionActions>(action));
      rule.SetLeftPercentageAmount(amount);
      break;
    case Axis::Top:
      rule.SetTopPositionAction(static_cast<TopPositionActions>(action));
      rule.SetTopPercentageAmount(amount);
      break;
    case Axis::Width:
      rule.SetWidthResizeAction(static_cast<WidthResizeActions>(action));
      rule.SetWidthPercentageAmount(amount);
      break;
    case Axis::Height:
      rule.SetHeightResizeAction(static_cast<HeightResizeActions>(action));
      rule.SetHeightPercentageAmount(amount);
      break;
  }
}

std::string DescriptionOf(const ResizeObject& rule, Axis axis) {
  switch (axis) {
    case Axis::Left:
      return rule.LeftPositionActionDesc();
    case Axis::Top:
      return rule.TopPositionActionDesc();
    case Axis::Width:
      return rule.WidthResizeActionDesc();
    case Axis::Height:
      return rule.HeightResizeActionDesc();
  }
  // Reached only for a value that is none of the enumerators; the switch returns for all four.
  return {};
}

TEST(ResizeObjectTest, ANewRuleIsInactiveFixedAndEmpty) {
  const ResizeObject rule;
  for (const Axis axis : {Axis::Left, Axis::Top, Axis::Width, Axis::Height}) {
    SCOPED_TRACE(NameOf(axis));
    EXPECT_EQ(DescriptionOf(rule, axis), "Fixed");
  }
  EXPECT_EQ(rule.Active(), kFalse);
  EXPECT_EQ(rule.ObjectName(), "");
  EXPECT_EQ(rule.TargetControl(kInternal), nullptr);
  EXPECT_EQ(rule.MinimumWidthTwips(), 0);
  EXPECT_EQ(rule.MinimumHeightTwips(), 0);
  EXPECT_EQ(rule.MinTopTwips(), 0);
  EXPECT_EQ(rule.MinLeftTwips(), 0);
  // Combining the four values with a bitwise or gives 0 only if each of them is 0, so one check
  // covers all the axes.
  EXPECT_EQ(rule.WidthHoldUntil(kInternal) | rule.HeightHoldUntil(kInternal) |
                rule.TopHoldUntil(kInternal) | rule.LeftHoldUntil(kInternal),
            0);
  EXPECT_EQ(rule.UseCurrentWidth() | rule.UseCurrentHeight() | rule.UseCurrentTop() |
                rule.UseCurrentLeft(),
            kFalse);
}

TEST(ResizeObjectTest, DescribesEachAxisFromItsOwnActionAndAmount) {
  struct Case {
    Axis axis;
    std::int32_t action;
    Amount amount;
    const char* expected;
  };
  const Case cases[] = {
      {Axis::Left, lftFixed, 0.5f, "Fixed"},
      {Axis::Left, lftPositionWithForm, 0.5f, "Relative to Form"},
      {Axis::Left, lftPositionPercentageOfForm, 0.5f, "Relative to %50 of Form"},
      {Axis::Left, -1, 0.5f, ""},
      // Top alone writes no percent sign.
      {Axis::Top, topPositionWithForm, 1.0f, "Relative to Form"},
      {Axis::Top, topPositionPercentageOfForm, 0.6666f, "Relative to 66.66 of Form"},
      {Axis::Top, topPositionPercentageOfForm, 0.75f, "Relative to 75 of Form"},
      {Axis::Width, rtFixed, 1.0f, "Fixed"},
      {Axis::Width, rtResizeWithForm, 1.0f, "Resize with Form"},
      {Axis::Width, rtResizePercentageOfForm, 0.25f, "Relative to %25 of Form"},
      {Axis::Width, rtResizePercentageOfForm, 0.125f, "Relative to %12.5 of Form"},
      // The default amount of a synchronised rule: a hundred times the change.
      {Axis::Width, rtResizePercentageOfForm, 100.0f, "Relative to %10000 of Form"},
      {Axis::Width, rtResizePercentageOfForm, -0.25f, "Relative to %-25 of Form"},
      {Axis::Height, btResizeWithForm, 1.0f, "Resize with Form"},
      {Axis::Height, btResizePercentageOfForm, 0.3333f, "Relative to %33.33 of Form"},
      {Axis::Height, 3, 1.0f, ""},
  };
  const Axis axes[] = {Axis::Left, Axis::Top, Axis::Width, Axis::Height};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << NameOf(c.axis) << " action " << c.action << " amount " << c.amount);
    // A new rule for each case, so that no action or amount is left over from the one before.
    ResizeObject rule;
    // Every other axis gets a different action and amount, so reading the wrong axis shows.
    for (const Axis other : axes) {
      // The remainder keeps the substitute action between 0 and 2 and different from the one under
      // test: 2 gives 0, 3 gives 1 and -1 gives 0.
      if (other != c.axis) SetAxis(rule, other, (c.action + 1) % 3, 0.9f);
    }
    SetAxis(rule, c.axis, c.action, c.amount);
    EXPECT_EQ(DescriptionOf(rule, c.axis), c.expected);
  }
}

// The setters neither check nor adjust their input, so callers reading a rule must be ready for
// unknown actions and negative numbers.
TEST(ResizeObjectTest, StoresValuesOutsideTheirUsualRangeUnchanged) {
  ResizeObject rule;
  rule.SetHeightResizeAction(static_cast<HeightResizeActions>(3));
  rule.SetMinLeftTwips(-500);
  // A Boolean other than kTrue and kFalse. Reading back 1 shows that it is not turned into kTrue
  // on the way in.
  rule.SetActive(Boolean{1});
  rule.SetTopPercentageAmount(-2.5f);

  EXPECT_EQ(rule.HeightResizeAction(), 3);
  EXPECT_EQ(rule.MinLeftTwips(), -500);
  EXPECT_EQ(rule.Active(), 1);
  EXPECT_EQ(rule.TopPercentageAmount(), -2.5f);
}

}  // namespace
}  // namespace fitwell
