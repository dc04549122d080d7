/*
 * Checks what a resize pass writes to the controls, what it holds back and what it records. For
 * each axis that follows the form, a pass adds the form's last change, or a fraction of it, to the
 * length the control reports, rounds the sum and writes it. A result below the minimum is replaced
 * by the minimum, and the rule then keeps a hold: the form size at which the axis may move again.
 * Tests configure the rules, capture, and only then resize, because the changes are measured from
 * the captured records. They read the outcome from the control, the rule's hold and the engine's
 * record.
 */
#include <fitwell/engine/DezazeDeposition.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/model/ModelInternals.h>

#include "../support/FormBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fitwell {
namespace {

using memory::Geometry;
using memory::InMemoryControl;
using support::FormBuilder;
using support::RecordFields;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Passes every call on to an in-memory control and notes it: "Left?" for a read, "Left=500" for
// a write, so that a test sees which host calls a pass makes and in which order.
class LoggingControl : public Member {
 public:
  // The inner control is named Text1 whatever the rule is called, so a test that uses two of these
  // tells them apart by their rules.
  explicit LoggingControl(Geometry geometry) : inner_("TextBox", "Text1", std::nullopt, geometry) {}

  std::string ReadName() const override {
    log.push_back("Name?");
    return inner_.ReadName();
  }
  std::int32_t ReadIndex() const override {
    log.push_back("Index?");
    return inner_.ReadIndex();
  }
  // Noted before the call is passed on, so the entry is there even if the inner control throws.
  // The name comes from the property, which lets one method log all four lengths.
  float ReadLength(MemberProperty property) const override {
    log.push_back(std::string(NameOf(property)) + "?");
    return inner_.ReadLength(property);
  }
  void WriteLength(MemberProperty property, Twips value) override {
    log.push_back(std::string(NameOf(property)) + "=" + std::to_string(value));
    inner_.WriteLength(property, value);
  }
  // This and TypeName leave no entry in the log, so a test that expects an exact sequence does not
  // depend on whether they are asked.
  bool IsFitwell() const override { return false; }
  std::string TypeName() const override { return inner_.TypeName(); }

  // Mutable because the reads that add to it are const. Tests clear it after the capture, whose
  // reads would otherwise stand in front of those of the pass.
  mutable std::vector<std::string> log;

 private:
  InMemoryControl inner_;
};

// Writes the axis directly, so one helper serves all four edges. It leaves hold_until as it is: a
// hold already set on the axis survives.
void Configure(ResizeObject& rule, Edge edge, std::int32_t action, Amount amount, Twips minimum) {
  RuleAxis& axis = rule.Axis(kInternal, edge);
  axis.action = action;
  axis.amount = amount;
  axis.minimum = minimum;
}

// The cast is unchecked, so pass an InMemoryControl and not a LoggingControl. Lengths are compared
// as optionals: an expected length that is absent matches only a control that lacks it too.
void ExpectGeometry(const Member& control, const Geometry& expected) {
  const auto& actual = static_cast<const InMemoryControl&>(control).geometry();
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.width, expected.width);
  EXPECT_EQ(actual.height, expected.height);
}

// While the axis is held, changes of the form are not saved up for later. The release applies just
// the part of the growth that lies past the threshold, which is why the control ends at 6000
// again.
TEST(ResizePassTest, HoldsAPositionAtItsMinimumUntilTheFormIsBackAndThenResumes) {
  FormBuilder built(9000, 6000);
  const auto control = built.Place("Text1", Geometry::Of(6000, 240, 1500, 375));
  ResizeObject& rule = built.RuleOf("Text1");
  Configure(rule, Edge::Left, lftPositionWithForm, 1.0f, 3000);
  built.Capture();

  struct Step {
    Twips form_width;
    Twips change;
    Twips left;
    Twips hold;
    // What the control's record shows of the last recording: a held axis records nothing.
    Twips recorded_left_change;
  };
  const Step steps[] = {
      {5000, -4000, 3000, 6000, -3000},  // 2000 is below 3000: held until 5000 + 1000
      {4000, -1000, 3000, 6000, -3000},  // held: 4000 is below 6000
      {7000, 3000, 4000, 0, 1000},       // released: 3000 + (7000 - 6000)
      {9000, 2000, 6000, 0, 2000},       // back where it started
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "form width " << step.form_width);
    built.ResizeFormWidthTo(step.form_width);
    // The form's record follows every resize, also while the control's axis is held.
    EXPECT_EQ(built.Record("Form1").width_change, step.change);
    EXPECT_EQ(control->ReadLength(MemberProperty::Left), step.left);
    EXPECT_EQ(rule.LeftHoldUntil(kInternal), step.hold);
    // The change is measured from the last known position: 3000 - 6000 = -3000 when the minimum is
    // written, 4000 - 3000 = 1000 at the release. The held step in between records nothing, so
    // -3000 is still there.
    EXPECT_EQ(built.Record("Text1").left_change, step.recorded_left_change);
  }
}

// Left and Width follow the form's width, Top and Height its height, and the hold is a size in
// that same direction.
TEST(ResizePassTest, EnforcesMinimumsPerAxisWithHoldsOnTheFormSizeTheAxisFollows) {
  struct Step {
    Twips form_width;
    Twips form_height;
    Twips value;
    Twips hold;
  };
  struct Scenario {
    const char* what;
    Edge axis;
    std::int32_t action;
    Amount amount;
    // May be negative. With -500, a height of 375 follows the form's 400 down to -25; the next 600
    // would give -625, so it stops at -500 and is held until 5000 + 125 = 5125.
    Twips minimum;
    Geometry start;
    std::vector<Step> steps;
  };
  // In the first scenario the width goes from 1500 by -1800 to -300, is set to 0 and held until
  // 6700 + 300 = 7000. At 9000 the 2000 past that threshold are added to 0, which gives the
  // starting width.
  const Scenario scenarios[] = {
      {"a width that reaches 0 is held at the shortfall and comes back",
       Edge::Width,
       rtResizeWithForm,
       1.0f,
       0,
       Geometry::Of(120, 240, 2000, 375),
       {{8500, 6000, 1500, 0},
        {6700, 6000, 0, 7000},
        {6900, 6000, 0, 7000},
        {9000, 6000, 2000, 0}}},
      {"landing exactly on the minimum is an ordinary move",
       Edge::Left,
       lftPositionWithForm,
       1.0f,
       3000,
       Geometry::Of(6000, 240, 1500, 375),
       {{6000, 6000, 3000, 0}, {6001, 6000, 3001, 0}}},
      {"a fraction of 0 or below holds on the unscaled shortfall",
       Edge::Left,
       lftPositionPercentageOfForm,
       -0.5f,
       3000,
       Geometry::Of(6000, 240, 1500, 375),
       // 6000 - 4000 = 2000: held until 17000 + 1000; released by minus half the excess, 2750,
       // and held again on its shortfall of 250.
       {{17000, 6000, 3000, 18000}, {17000, 6000, 3000, 18000}, {18500, 6000, 3000, 18750}}},
      {"Top follows the height, not the width",
       Edge::Top,
       topPositionWithForm,
       1.0f,
       1000,
       Geometry::Of(120, 3000, 1500, 375),
       {{12000, 3000, 1000, 4000},
        {1000, 3900, 1000, 4000},
        {1000, 4000, 1000, 0},
        {9000, 6000, 3000, 0}}},
      {"a negative minimum lets the axis go below 0",
       Edge::Height,
       btResizeWithForm,
       1.0f,
       -500,
       Geometry::Of(120, 240, 1500, 375),
       {{9000, 5600, -25, 0}, {9000, 5000, -500, 5125}}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.what);
    FormBuilder built(9000, 6000);
    const auto control = built.Place("Text1", s.start);
    ResizeObject& rule = built.RuleOf("Text1");
    Configure(rule, s.axis, s.action, s.amount, s.minimum);
    built.Capture();
    // The steps build on each other: each starts from the value and the hold the one before left,
    // so their order is part of the scenario.
    for (const Step& step : s.steps) {
      SCOPED_TRACE(testing::Message() << "form " << step.form_width << " x " << step.form_height);
      built.ResizeFormTo(step.form_width, step.form_height);
      EXPECT_EQ(control->ReadLength(PropertyOf(s.axis)), step.value);
      EXPECT_EQ(rule.Axis(kInternal, s.axis).hold_until, step.hold);
    }
  }
}

// A fraction held at its minimum comes back where following the fraction all along puts it: the
// threshold is the growth it needs over the fraction, rounded up to a whole twip of the form, and
// what that rounding adds is paid back at the release. So a form back at its design size looks as
// designed, after any number of trips below the minimum.
TEST(ResizePassTest, AHeldFractionIsReleasedWhereFollowingTheFractionPutsIt) {
  struct Step {
    Twips form_width;
    Twips value;
    Twips hold;
  };
  struct Scenario {
    const char* what;
    Edge axis;
    // The share of the form's change the axis follows. It may exceed 1: at 1.5 a shortfall of
    // 149.5 needs 99.67 of growth, rounded up to 100.
    Amount amount;
    Twips start;
    // Equal to the start in several scenarios, so the first step down already goes below it. In
    // the last one it lies above the start, and the need of about 1000 / 1e-9 does not fit a hold.
    Twips minimum;
    std::vector<Step> steps;
  };
  // Repeated dips must lead to the same threshold. In the second scenario the form at 2200 takes
  // the width to 1400, 400 short, which needs 800 of growth and gives 3000, just as the dip to
  // 2000 did.
  const Scenario scenarios[] = {
      {"half, back in one step",
       Edge::Width,
       0.5f,
       1800,
       1800,
       // 1800 - 500 = 1300 needs 1000 of growth: held until 3000, and there 1800 again.
       {{2000, 1800, 3000}, {3000, 1800, 0}, {4000, 2300, 0}, {3000, 1800, 0}}},
      {"half, back in several steps and twice below",
       Edge::Width,
       0.5f,
       1800,
       1800,
       {{2000, 1800, 3000},
        {2501, 1800, 3000},
        {3000, 1800, 0},
        {2200, 1800, 3000},
        {1000, 1800, 3000},
        {3000, 1800, 0}}},
      {"a quarter of an odd change",
       Edge::Left,
       0.25f,
       1000,
       1000,
       // 1000 - 999 / 4 = 750.25 needs 999: held until 3000.
       {{2001, 1000, 3000}, {2500, 1000, 3000}, {3000, 1000, 0}, {3003, 1001, 0}}},
      {"three quarters, released on the twip past the shortfall",
       Edge::Left,
       0.75f,
       1000,
       900,
       // 250 needs 866.67: held until 2000 + 867, ahead by 0.25 there; 900.25 rounds to 900.
       {{2000, 900, 2867}, {2866, 900, 2867}, {2867, 900, 0}, {3000, 1000, 0}}},
      {"three quarters, back in one step",
       Edge::Left,
       0.75f,
       1000,
       900,
       {{2000, 900, 2867}, {3000, 1000, 0}}},
      {"one and a half, several steps",
       Edge::Width,
       1.5f,
       1000,
       401,
       // 1000 - 499 * 1.5 = 251.5 needs 99.67: held until 2601, where 401.5 is 402.
       {{2501, 401, 2601}, {2601, 402, 0}, {3000, 1000, 0}}},
      {"one and a half, back in one step",
       Edge::Width,
       1.5f,
       1000,
       401,
       {{2501, 401, 2601}, {3000, 1000, 0}}},
      {"a minimum reached by rounding alone still holds",
       Edge::Left,
       0.5f,
       1000,
       1000,
       // 999.5 rounds to 1000 but lies below it: held until one twip more, and exact there.
       {{2999, 1000, 3000}, {3000, 1000, 0}, {3001, 1000, 0}, {3003, 1001, 0}}},
      {"a need beyond 32 bits leaves the axis at its minimum and free",
       Edge::Left,
       1e-9f,
       1000,
       2000,
       {{2000, 2000, 0}}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.what);
    FormBuilder built(3000, 3000);
    // The scenarios use Width and Left alone, so whatever is not Width is placed by its left edge.
    // The other lengths are fillers that no rule moves.
    const auto control =
        built.Place("Text1", s.axis == Edge::Width ? Geometry::Of(100, 240, s.start, 375)
                                                   : Geometry::Of(s.start, 240, 500, 375));
    ResizeObject& rule = built.RuleOf("Text1");
    // Sizes and positions have separate constants for following a fraction, so the action has to
    // be chosen to fit the axis.
    const std::int32_t fraction = s.axis == Edge::Width ? std::int32_t{rtResizePercentageOfForm}
                                                        : std::int32_t{lftPositionPercentageOfForm};
    Configure(rule, s.axis, fraction, s.amount, s.minimum);
    built.Capture();
    for (const Step& step : s.steps) {
      SCOPED_TRACE(testing::Message() << "form width " << step.form_width);
      // Values are rounded when written, so a trip in several steps adds to a rounded width. In
      // the case of one and a half, 402 + 399 * 1.5 = 1000.5 is a tie that goes to the even 1000,
      // the same as in one step.
      built.ResizeFormWidthTo(step.form_width);
      EXPECT_EQ(control->ReadLength(PropertyOf(s.axis)), step.value);
      EXPECT_EQ(rule.Axis(kInternal, s.axis).hold_until, step.hold);
    }
  }
}

// A released value goes through the minimum check again. It starts from where the control is now,
// not from the minimum the pass wrote earlier, so a move from elsewhere counts.
TEST(ResizePassTest, AReleasedAxisStillBelowItsMinimumIsHeldAgain) {
  FormBuilder built(9000, 6000);
  const auto control = built.Place("Text1", Geometry::Of(6000, 240, 1500, 375));
  ResizeObject& rule = built.RuleOf("Text1");
  Configure(rule, Edge::Left, lftPositionWithForm, 1.0f, 3000);
  built.Capture();
  built.ResizeFormWidthTo(5000);  // held at 3000 until 6000
  // Someone else moves the control while the axis is held.
  control->geometry().left = 1000.0f;

  built.ResizeFormWidthTo(6500);

  // Released with 1000 + 500, still short by 1500: held again from the size now.
  EXPECT_EQ(control->ReadLength(MemberProperty::Left), 3000.0f);
  EXPECT_EQ(rule.LeftHoldUntil(kInternal), 8000);
}

// The sum is formed exactly enough and rounded once, at the end. Rounding early shows in the case
// of 1200.5 plus 1: 1201.5 becomes 1202, while 1200 + 1 would give 1201.
TEST(ResizePassTest, RoundsTheNewValueHalvesToEvenFromTheReportedFloat) {
  struct Case {
    std::int32_t action;
    Amount amount;
    float left;
    Twips change;
    Twips expected;
  };
  const Case cases[] = {
      {lftPositionPercentageOfForm, 0.5f, 1201, 3, 1202},   // 1202.5
      {lftPositionPercentageOfForm, 0.5f, 1200, 3, 1202},   // 1201.5
      {lftPositionPercentageOfForm, 0.5f, 1201, -3, 1200},  // 1199.5
      // 0.3f lies just above 0.3: 1202.50000006, which a float sum would round to 1202.
      {lftPositionPercentageOfForm, 0.3f, 1201, 5, 1203},
      // The synchronised default amount: a hundred times the change.
      {lftPositionPercentageOfForm, 100.0f, 1200, 3, 1500},
      // The reported value is not rounded before the change is added.
      {lftPositionWithForm, 0.5f, 1200.5f, 1, 1202},
      // Any action other than 0 and 2 follows the whole change and ignores the amount.
      {3, 0.5f, 1200, 3, 1203},
      {-1, 0.5f, 1200, 3, 1203},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.action << " amount " << c.amount << " left "
                                    << c.left << " change " << c.change);
    FormBuilder built(9000, 6000);
    const auto control = built.Place("Text1", Geometry::Of(c.left, 240, 1500, 375));
    // The minimum lies far below every result, so no hold can interfere with the rounding.
    Configure(built.RuleOf("Text1"), Edge::Left, c.action, c.amount, -100000);
    built.Capture();

    built.ResizeFormWidthTo(9000 + c.change);

    // The control stores floats, and the expected whole twips are small enough to convert exactly.
    EXPECT_EQ(control->ReadLength(MemberProperty::Left), static_cast<float>(c.expected));
  }
}

// The order is fixed because a host may react to each write. Each axis reads its length, writes
// it, and then both sizes or both positions are read back for the record, so the record holds what
// the control took and not what was asked for.
TEST(ResizePassTest, RunsWidthHeightTopLeftAndRecordsAfterEachWrite) {
  FormBuilder built(9000, 6000);
  const auto control = std::make_shared<LoggingControl>(Geometry::Of(120, 240, 1500, 375));
  ResizeObject& rule = built.Rule("Text1", control);
  rule.SetLeftPositionAction(lftPositionWithForm);
  rule.SetTopPositionAction(topPositionWithForm);
  rule.SetWidthResizeAction(rtResizeWithForm);
  rule.SetHeightResizeAction(btResizeWithForm);
  built.Capture();
  // A capture reads the four lengths once each and asks for neither name nor index.
  EXPECT_THAT(control->log, ElementsAre("Width?", "Height?", "Top?", "Left?"));
  control->log.clear();

  built.ResizeFormTo(9500, 6300);

  // Width and Height are read back as a pair, as are Top and Left, so Left is read after Top is
  // written although it has not moved yet. Recording Top a second time still leaves its change at
  // 300, because the last known values move on only when the pass ends.
  EXPECT_THAT(control->log, ElementsAre("Width?", "Width=2000", "Width?", "Height?",   //
                                        "Height?", "Height=675", "Width?", "Height?",  //
                                        "Top?", "Top=540", "Top?", "Left?",            //
                                        "Left?", "Left=620", "Top?", "Left?"));
  // The pass ends with what it recorded as the last known values.
  EXPECT_EQ(built.Record("Text1"), (RecordFields{.last_known_width = 2000,
                                                 .last_known_height = 675,
                                                 .last_known_top = 540,
                                                 .last_known_left = 620,
                                                 .current_left = 620,
                                                 .current_top = 540,
                                                 .current_width = 2000,
                                                 .current_height = 675,
                                                 .height_change = 300,
                                                 .width_change = 500,
                                                 .top_change = 300,
                                                 .left_change = 500}));
}

// Fixed means every axis is fixed; inactive means the rule would move its control but is switched
// off. Neither control is even read during the pass.
TEST(ResizePassTest, LeavesFixedAndInactiveRulesAloneButRefreshesTheirRecords) {
  FormBuilder built(9000, 6000);
  const auto fixed = std::make_shared<LoggingControl>(Geometry::Of(120, 240, 1500, 375));
  const auto inactive = std::make_shared<LoggingControl>(Geometry::Of(120, 720, 1500, 375));
  built.Rule("Fixed1", fixed);
  // The record goes by the rule's name, Inactive1, although the control itself would answer Text1.
  ResizeObject& off = built.Rule("Inactive1", inactive);
  off.SetLeftPositionAction(lftPositionWithForm);
  off.SetTopPositionAction(topPositionWithForm);
  off.SetWidthResizeAction(rtResizeWithForm);
  off.SetHeightResizeAction(btResizeWithForm);
  // Well above the control's left of 120, so an active rule would write the minimum and set a
  // hold.
  off.SetMinLeftTwips(5000);
  off.SetActive(kFalse);
  built.Capture();
  fixed->log.clear();
  inactive->log.clear();
  // Gives the record Current positions without moving the control: top 300 - 720 = -420 and left
  // 450 - 120 = 330. The pass then has values to copy that no write of its own produced.
  built.engine.ControlChangedPosition("Inactive1", 300, 450);

  built.ResizeFormTo(10000, 7000);

  EXPECT_THAT(fixed->log, IsEmpty());
  EXPECT_THAT(inactive->log, IsEmpty());
  EXPECT_EQ(off.LeftHoldUntil(kInternal), 0);
  // The end of the pass copies every Current field, also the 0 a capture leaves in the sizes.
  EXPECT_EQ(built.Record("Inactive1"), (RecordFields{.last_known_top = 300,
                                                     .last_known_left = 450,
                                                     .current_left = 450,
                                                     .current_top = 300,
                                                     .top_change = -420,
                                                     .left_change = 330}));
}

// Right after a capture the form's change is 0, so an axis at or above its minimum keeps its
// value, while one below it is corrected without waiting for a resize.
TEST(ResizePassTest, TheFirstPassAfterCaptureOnlyEnforcesMinimums) {
  FormBuilder built(9000, 6000);
  const auto short_of_minimum = built.Place("Text1", Geometry::Of(100, 240, 1500, 375));
  ResizeObject& rule = built.RuleOf("Text1");
  Configure(rule, Edge::Left, lftPositionWithForm, 1.0f, 500);
  Configure(rule, Edge::Width, rtResizeWithForm, 1.0f, 0);
  built.Capture();

  built.Pass();
  EXPECT_EQ(short_of_minimum->ReadLength(MemberProperty::Left), 500.0f);
  EXPECT_EQ(short_of_minimum->ReadLength(MemberProperty::Width), 1500.0f);
  // The shortfall is 500 - 100 = 400, added to the form's width of 9000.
  EXPECT_EQ(rule.LeftHoldUntil(kInternal), 9400);

  // Held until the form has grown by the shortfall of 400, then free.
  built.ResizeFormWidthTo(9300);
  // Each axis has its own hold: Left waits at its minimum while Width follows the 300 of growth.
  EXPECT_EQ(short_of_minimum->ReadLength(MemberProperty::Left), 500.0f);
  EXPECT_EQ(short_of_minimum->ReadLength(MemberProperty::Width), 1800.0f);
  built.ResizeFormWidthTo(9400);
  // Reaching the threshold exactly ends the hold, but the growth past it is 0, so the control
  // stays until the next step.
  EXPECT_EQ(short_of_minimum->ReadLength(MemberProperty::Left), 500.0f);
  EXPECT_EQ(rule.LeftHoldUntil(kInternal), 0);
  built.ResizeFormWidthTo(9500);
  EXPECT_EQ(short_of_minimum->ReadLength(MemberProperty::Left), 600.0f);
}

// The plain shortfall would release the axis too early: at 9400 half the growth is just 200, and
// the computed left would still be 300.
TEST(ResizePassTest, TheFirstPassAfterCaptureHoldsAFractionUntilTheFormHasGrownByItsNeed) {
  FormBuilder built(9000, 6000);
  const auto control = built.Place("Text1", Geometry::Of(100, 240, 1500, 375));
  ResizeObject& rule = built.RuleOf("Text1");
  Configure(rule, Edge::Left, lftPositionPercentageOfForm, 0.5f, 500);
  built.Capture();

  built.Pass();
  // Short by 400: half the form's growth takes 800.
  EXPECT_EQ(control->ReadLength(MemberProperty::Left), 500.0f);
  EXPECT_EQ(rule.LeftHoldUntil(kInternal), 9800);
  // One twip below the threshold, to fix the limit from both sides: held at 9799, free at 9800.
  built.ResizeFormWidthTo(9799);
  EXPECT_EQ(rule.LeftHoldUntil(kInternal), 9800);
  built.ResizeFormWidthTo(9800);
  EXPECT_EQ(control->ReadLength(MemberProperty::Left), 500.0f);
  EXPECT_EQ(rule.LeftHoldUntil(kInternal), 0);
  built.ResizeFormWidthTo(9802);
  EXPECT_EQ(control->ReadLength(MemberProperty::Left), 501.0f);
}

// The form's record keeps its width change after a pass, and a pass does not ask whether it has
// been applied before. So 120 + 1000 + 1000 gives 2120, and a caller must not run extra passes
// expecting them to be harmless.
TEST(ResizePassTest, APassWithoutANewFormSizeAppliesTheLastChangeAgain) {
  FormBuilder built(9000, 6000);
  const auto control = built.Place("Text1", Geometry::Of(120, 240, 1500, 375));
  Configure(built.RuleOf("Text1"), Edge::Left, lftPositionWithForm, 1.0f, 0);
  built.Capture();

  built.ResizeFormWidthTo(10000);
  built.Pass();

  EXPECT_EQ(control->ReadLength(MemberProperty::Left), 2120.0f);
  EXPECT_EQ(built.Record("Form1"), (RecordFields{.last_known_width = 10000,
                                                 .last_known_height = 6000,
                                                 .current_width = 10000,
                                                 .current_height = 6000,
                                                 .width_change = 1000}));
}

// A control that refuses a write must not end the pass. The hold is worked out from the computed
// value and not from what the control accepted.
TEST(ResizePassTest, ARefusedWriteIsSkippedAndTheRecordingStillRuns) {
  FormBuilder built(9000, 6000);
  const auto moving = built.Place("Text1", Geometry::Of(120, 240, 1500, 375));
  const auto short_of_minimum = built.Place("Text2", Geometry::Of(120, 720, 1500, 375));
  // Set before the capture, which is unaffected because it only reads.
  moving->RefuseWrites(MemberProperty::Left);
  short_of_minimum->RefuseWrites(MemberProperty::Left);
  Configure(built.RuleOf("Text1"), Edge::Left, lftPositionWithForm, 1.0f, 0);
  Configure(built.RuleOf("Text2"), Edge::Left, lftPositionWithForm, 1.0f, 1000);
  built.Capture();

  built.ResizeFormWidthTo(9500);

  EXPECT_EQ(moving->ReadLength(MemberProperty::Left), 120.0f);
  EXPECT_EQ(short_of_minimum->ReadLength(MemberProperty::Left), 120.0f);
  // Recorded with what the controls report; a capture leaves CurrentTop 0.
  EXPECT_EQ(built.Record("Text1").current_top, 240);
  // The record shows the 120 the control still reports and not the 620 it was asked to take.
  EXPECT_EQ(built.Record("Text1").current_left, 120);
  EXPECT_EQ(built.Record("Text2").current_top, 720);
  // The minimum still holds the axis: 620 is 380 short.
  EXPECT_EQ(built.RuleOf("Text1").LeftHoldUntil(kInternal), 0);
  EXPECT_EQ(built.RuleOf("Text2").LeftHoldUntil(kInternal), 9880);
}

// A result that does not fit 32 bits must not wrap around into a plausible position. When the new
// value cannot be computed, the axis keeps its value and its hold; when only the hold cannot be
// computed, the minimum is still written and no hold is set.
TEST(ResizePassTest, AnAxisThatCannotBeComputedIsSkippedAndTheOthersRun) {
  struct Case {
    const char* what;
    Twips form_width;
    Geometry start;
    Twips minimum_left;
    // Different from 0 where a test must show that a skipped axis leaves its hold as it was, or
    // where the release itself has to overflow.
    Twips preset_hold;
    Twips new_form_width;
    Geometry expected;
    Twips hold;
  };
  constexpr Twips kBig = 2000000000;  // exact as a float
  constexpr Twips kGrowth = 1 << 30;  // likewise
  const Geometry no_left{std::nullopt, 240.0f, 1500.0f, 375.0f};
  // In the first case 2000000000 + 1073741824 = 3073741824 exceeds the largest 32-bit value,
  // 2147483647. In the last, the distance from -2000000000 up to 2000000000 is itself too large,
  // although both ends fit.
  const Case cases[] = {
      {"the new Left lies beyond 32 bits", 9000, Geometry::Of(kBig, 240, 1500, 375), 0, 0,
       9000 + kGrowth, Geometry::Of(kBig, 240, 1500, 1375), 0},
      {"the released Left lies beyond 32 bits", 9000, Geometry::Of(kBig, 240, 1500, 375), 0, 5000,
       9000 + kGrowth, Geometry::Of(kBig, 240, 1500, 1375), 5000},
      {"the control has no Left", 9000, no_left, 0, 100, 9500,
       Geometry{std::nullopt, 240.0f, 1500.0f, 1375.0f}, 100},
      // Set to the minimum, but the threshold form size would lie beyond 32 bits: not held.
      {"the hold threshold lies beyond 32 bits", kBig, Geometry::Of(-kBig, 240, 1500, 375), 0, 0,
       kBig, Geometry::Of(0, 240, 1500, 1375), 0},
      {"the shortfall lies beyond 32 bits", 9000, Geometry::Of(-kBig, 240, 1500, 375), kBig, 0,
       9000, Geometry::Of(kBig, 240, 1500, 1375), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormBuilder built(static_cast<float>(c.form_width), 6000);
    const auto control = built.Place("Text1", c.start);
    ResizeObject& rule = built.RuleOf("Text1");
    Configure(rule, Edge::Left, lftPositionWithForm, 1.0f, c.minimum_left);
    // The Height axis is the witness that the rest of the rule still runs: the form grows by 1000
    // in each case, which takes 375 to 1375.
    Configure(rule, Edge::Height, btResizeWithForm, 1.0f, 0);
    // Can be set before the capture, since a capture leaves holds alone.
    rule.SetLeftHoldUntil(kInternal, c.preset_hold);
    built.Capture();

    built.ResizeFormTo(c.new_form_width, 7000);

    ExpectGeometry(*control, c.expected);
    EXPECT_EQ(rule.LeftHoldUntil(kInternal), c.hold);
  }
}

// Records are matched to rules by key and not by place, so rules may come and go between passes
// without a new capture.
TEST(ResizePassTest, KeepsEachRuleWithItsOwnRecordWhenRulesChangeBetweenPasses) {
  FormBuilder built(9000, 6000);
  const auto a = built.Place("A", Geometry::Of(100, 0, 1000, 300));
  built.Place("B", Geometry::Of(200, 400, 1000, 300));
  const auto c = built.Place("C", Geometry::Of(300, 800, 1000, 300));
  for (const char* name : {"A", "B", "C"}) {
    Configure(built.RuleOf(name), Edge::Left, lftPositionWithForm, 1.0f, 0);
  }
  built.Capture();
  built.ResizeFormWidthTo(9100);
  const RecordFields b_after_first_pass = built.Record("B");

  // Moves C up to the place B had. Matching by place would now write C's values into the record of
  // B.
  built.rules->Remove(kInternal, "B");
  // Placed after the capture: it has no record, and is moved all the same.
  const auto d = built.Place("D", Geometry::Of(400, 1200, 1000, 300));
  Configure(built.RuleOf("D"), Edge::Left, lftPositionWithForm, 1.0f, 0);
  // A rule without a control is passed over.
  built.Rule("Gone", nullptr).SetLeftPositionAction(lftPositionWithForm);
  // A goes from 200 to 300, C from 400 to 500, and D, which missed the first resize, from 400 to
  // 500.
  built.ResizeFormWidthTo(9200);

  EXPECT_EQ(a->ReadLength(MemberProperty::Left), 300.0f);
  EXPECT_EQ(c->ReadLength(MemberProperty::Left), 500.0f);
  EXPECT_EQ(d->ReadLength(MemberProperty::Left), 500.0f);
  EXPECT_EQ(built.Record("A").last_known_left, 300);
  EXPECT_EQ(built.Record("C").last_known_left, 500);
  EXPECT_EQ(built.Record("C").left_change, 100);
  // A pass drops no records: that of B stays as the first pass left it, although its rule is gone.
  EXPECT_EQ(built.Record("B"), b_after_first_pass);
  // Nor does a pass add any. D is moved without a record, and gets one only from a capture or an
  // update.
  EXPECT_EQ(built.engine.ControlSizePositions()->Exists("D"), kFalse);
}

TEST(ResizePassTest, RulesInAnotherCollectionGetTheirOwnRecords) {
  // The other collection has seen as many changes as the first, in the other order.
  FormBuilder built(9000, 6000);
  const auto a = built.Place("A", Geometry::Of(100, 0, 1000, 300));
  const auto fixed = built.Place("C", Geometry::Of(300, 800, 1000, 300));
  // Holds the same two controls with C first, and only A follows the form.
  auto reordered = std::make_shared<ResizeObjects>();
  reordered->Add(kInternal, "C", fixed, lftFixed, topFixed, rtFixed, btFixed, 0, 0);
  reordered->Add(kInternal, "A", a, lftPositionWithForm, topFixed, rtFixed, btFixed, 0, 0);
  built.Capture();
  // Runs once with the first collection, so that the engine has already paired those rules with
  // records. Reusing that pairing by place would give A the record of C.
  built.Pass();

  built.engine.FormChangedSize("Form1", 9100, 6000);
  // The rules are an argument of each pass, so the engine must not assume that they are the ones
  // it captured.
  built.engine.Resize(reordered, "Form1");

  EXPECT_EQ(a->ReadLength(MemberProperty::Left), 200.0f);
  // Had the two records been mixed up, this 200 would stand under C.
  EXPECT_EQ(built.Record("A").last_known_left, 200);
  EXPECT_EQ(built.Record("C").last_known_left, 0);  // C is fixed: nothing recorded
}

}  // namespace
}  // namespace fitwell
