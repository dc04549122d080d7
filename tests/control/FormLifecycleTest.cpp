/*
 * Drives the running form through load, resize, minimize and failing steps and checks how far
 * Text1 moves and which events reach the sink. Settings have to be loaded before the form raises
 * its load event, because reading them is what ties the control to the form. From then on a resize
 * raises BeforeResize, runs a pass over the rules and raises Resized. Results are read from three
 * places: Text1's own lengths, the event log, and the form width that the engine keeps to measure
 * the next change from.
 */
#include "ControlFixture.h"

#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fitwell::control_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A running form whose Text1 follows the form with its Left and Top, loaded and shown.
class FormLifecycleTest : public ControlFixture {
 protected:
  // Afterwards Text1 stands at 120, 240 and the recorded form size is 6000 by 4000, the base for
  // the expected positions below. A form width of 7500 then gives a left of 120 + 1500 = 1620.
  void LoadAndShow() {
    Load(StoredControl({{.name = "Text1", .left_action = 1, .top_action = 1}}));
    form->RaiseLoad();
  }

  Twips Text1Left() const { return Length(*text1, MemberProperty::Left); }
  Twips Text1Top() const { return Length(*text1, MemberProperty::Top); }
  // The form's size as the engine last recorded it.
  Twips RecordedFormWidth() {
    // The record is looked up by the form's name. It differs from the live size whenever a resize
    // was skipped, which is how tests tell a skipped pass from one that moved nothing.
    return FitwellInternals::Engine(control)
        .ControlSizePositions()
        ->Item("frmMain")
        ->CurrentWidth();
  }
};

// The control's own size --------------------------------------------------------------------------

TEST_F(FormLifecycleTest, OwnResizeSnapsBackTo480By480) {
  container.SetOwnSize(2000, 900);
  control.Resize();
  EXPECT_EQ(container.own_width(), 480);
  EXPECT_EQ(container.own_height(), 480);
}

// Form load ---------------------------------------------------------------------------------------

TEST_F(FormLifecycleTest, LoadSynchronisesOnceAndRunsAPass) {
  // The minimum of 3000 lies far above the left of 120, so the load pass has a visible effect
  // although the form's size has not changed.
  Load(StoredControl({{.name = "Text1", .left_action = 1, .min_left = 3000}}));

  form->RaiseLoad();

  EXPECT_EQ(control.RulesSynchronised(), kTrue);
  // Text1's rule comes from the stored settings and the two buttons get theirs by synchronising.
  // The form, the timer and the control's own site get none.
  EXPECT_THAT(RuleNames(), ElementsAre("Text1", "Command1.0", "Command1.1"));
  // No change is recorded before the pass, so it only enforces Text1's minimum.
  EXPECT_EQ(Text1Left(), 3000);

  // A second load neither synchronises again nor records a change.
  container.members().push_back(
      MakeControl("Label", "Label1", std::nullopt, Geometry::Of(0, 0, 100, 100)));
  // Label1 joined the form after the first load, so a second synchronising would show up as a rule
  // for it.
  form->RaiseLoad();
  EXPECT_EQ(control.ResizeObjects()->Exists("Label1"), kFalse);
  EXPECT_EQ(Text1Left(), 3000);
}

class LoadNotEnabledTest : public FormLifecycleTest,
                           public ::testing::WithParamInterface<Boolean> {};

// Only exactly true (-1) counts as enabled here.
TEST_P(LoadNotEnabledTest, DoesNothing) {
  // With the same minimum as above, a pass that ran by mistake would move Text1 to 3000.
  Load(StoredControl({{.name = "Text1", .left_action = 1, .min_left = 3000}}, GetParam()));

  form->RaiseLoad();

  EXPECT_EQ(control.RulesSynchronised(), kFalse);
  EXPECT_THAT(RuleNames(), ElementsAre("Text1"));
  // A stored rule knows only a name until synchronising binds it to its control, so the target is
  // still null.
  EXPECT_EQ(control.ResizeObjects()->Item("Text1")->TargetControl(kInternal), nullptr);
  EXPECT_EQ(Text1Left(), 120);
}

INSTANTIATE_TEST_SUITE_P(Values, LoadNotEnabledTest, ::testing::Values(kFalse, Boolean{1}));

// Form resize -------------------------------------------------------------------------------------

struct ResizeCase {
  float width;
  float height;
  std::int32_t window_state;
  Twips left_change;
  Twips top_change;
};

class FormResizeTest : public FormLifecycleTest,
                       public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(FormResizeTest, RaisesBeforeResizeThenMovesThenRaisesResized) {
  LoadAndShow();
  // Starts as true so that the check for false proves the handler received a cleared flag.
  Boolean cancel_on_entry = kTrue;
  Twips left_at_before_resize = 0;
  Twips left_at_resized = 0;
  events.on_before_resize = [&](Boolean& cancel) {
    cancel_on_entry = cancel;
    left_at_before_resize = Text1Left();
  };
  events.on_resized = [&] { left_at_resized = Text1Left(); };

  // The state is set before the resize is raised, because it has to be in place when the control
  // handles the event.
  form->set_window_state(GetParam().window_state);
  ResizeForm(GetParam().width, GetParam().height);

  EXPECT_THAT(events.log, ElementsAre("BeforeResize", "Resized"));
  EXPECT_EQ(cancel_on_entry, kFalse);
  EXPECT_EQ(left_at_before_resize, 120);
  // For 7000.5 the width rounds to 7000, a change of 1000. For 6001.5 it rounds to 6002, a change
  // of 2, and the height 3997.5 rounds to 3998, a change of -2.
  EXPECT_EQ(left_at_resized, 120 + GetParam().left_change);
  EXPECT_EQ(Text1Top(), 240 + GetParam().top_change);
}

// The form's size rounds to the nearest twip, halves to the even neighbour; a maximized form is
// handled as any other size.
INSTANTIATE_TEST_SUITE_P(Sizes, FormResizeTest,
                         ::testing::Values(ResizeCase{7500, 4000, kWindowStateNormal, 1500, 0},
                                           ResizeCase{7000.5f, 4500, kWindowStateNormal, 1000, 500},
                                           ResizeCase{6001.5f, 3997.5f, kWindowStateNormal, 2, -2},
                                           ResizeCase{15360, 11520, kWindowStateMaximized, 9360,
                                                      7520}));

class CancelledResizeTest : public FormLifecycleTest, public ::testing::WithParamInterface<bool> {};

// Cancelling works the same with the control disabled: Resized is left out, whereas a disabled
// control without a cancel still raises it.
TEST_P(CancelledResizeTest, SkipsThePassAndResized) {
  LoadAndShow();
  if (!GetParam()) control.SetEnabled(kFalse);
  events.on_before_resize = [](Boolean& cancel) { cancel = kTrue; };

  ResizeForm(7500, 4000);

  EXPECT_THAT(events.log, ElementsAre("BeforeResize"));
  EXPECT_EQ(Text1Left(), 120);
  // The record stays at 6000, so the skipped 1500 twips are not counted as applied.
  EXPECT_EQ(RecordedFormWidth(), 6000);
}

INSTANTIATE_TEST_SUITE_P(EnabledOrNot, CancelledResizeTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Enabled" : "Disabled"; });

TEST_F(FormLifecycleTest, DisabledControlRaisesBothEventsAndMovesNothing) {
  LoadAndShow();
  control.SetEnabled(kFalse);

  ResizeForm(7500, 4000);
  // The second resize shows that the first left no trace behind: the record is still the 6000 from
  // the load.
  ResizeForm(8000, 5000);

  EXPECT_THAT(events.log, ElementsAre("BeforeResize", "Resized", "BeforeResize", "Resized"));
  EXPECT_EQ(Text1Left(), 120);
  EXPECT_EQ(RecordedFormWidth(), 6000);
}

struct RestoreCase {
  float restored_width;
  Twips left;
};

class MinimizeTest : public FormLifecycleTest, public ::testing::WithParamInterface<RestoreCase> {};

// A minimized form reports a small size; recording it would move everything on restore.
TEST_P(MinimizeTest, MinimizingRecordsNothingAndRestoringAppliesTheChangeSinceTheLastPass) {
  LoadAndShow();
  ResizeForm(7000, 4000);
  // The steps below build on this position, 120 + 1000, so the test stops here if it is wrong.
  ASSERT_EQ(Text1Left(), 1120);
  events.log.clear();

  form->set_window_state(kWindowStateMinimized);
  ResizeForm(2400, 500);

  EXPECT_THAT(events.log, ElementsAre("BeforeResize", "Resized"));
  EXPECT_EQ(Text1Left(), 1120);
  EXPECT_EQ(Text1Top(), 240);
  EXPECT_EQ(RecordedFormWidth(), 7000);

  form->set_window_state(kWindowStateNormal);
  // The change is measured from the recorded 7000: a width of 8000 adds 1000 and gives 2120, while
  // 7000 adds nothing. Had 2400 been recorded, returning to 7000 would count as a growth of 4600.
  ResizeForm(GetParam().restored_width, 4000);

  EXPECT_EQ(Text1Left(), GetParam().left);
  EXPECT_EQ(Text1Top(), 240);
}

INSTANTIATE_TEST_SUITE_P(Restores, MinimizeTest,
                         ::testing::Values(RestoreCase{7000, 1120}, RestoreCase{8000, 2120}));

// A handler that resizes the form again has that resize handled inside the outer one: the inner
// handling applies the whole change, and the outer then finds no change left.
TEST_F(FormLifecycleTest, ResizeFromBeforeResizeRunsNested) {
  LoadAndShow();
  int depth = 0;
  events.on_before_resize = [&](Boolean&) {
    // Only the outermost call resizes the form; without the depth check each nested BeforeResize
    // would start another.
    if (depth++ == 0) ResizeForm(8000, 4000);
  };

  ResizeForm(7000, 4000);

  EXPECT_THAT(events.log, ElementsAre("BeforeResize", "BeforeResize", "Resized", "Resized"));
  // The outer handling reads the form's size after its handler returns, so it sees 8000 and not
  // the 7000 it was raised for.
  EXPECT_EQ(Text1Left(), 2120);
  EXPECT_EQ(RecordedFormWidth(), 8000);
}

// Failures ----------------------------------------------------------------------------------------

TEST_F(FormLifecycleTest, FailingBeforeResizeHandlerReachesTheCaller) {
  LoadAndShow();
  events.on_before_resize = [](Boolean&) { Raise("the host program failed"); };

  EXPECT_THROW(ResizeForm(7500, 4000), Error);

  EXPECT_THAT(events.log, ElementsAre("BeforeResize"));
  EXPECT_EQ(Text1Left(), 120);
}

TEST_F(FormLifecycleTest, UnreadableFormSizeReachesTheCaller) {
  LoadAndShow();
  // BeforeResize is still logged, because the size is read only after that event; the failure then
  // comes before any control moves.
  form->geometry().width.reset();

  EXPECT_THROW(form->RaiseResize(), Error);

  EXPECT_THAT(events.log, ElementsAre("BeforeResize"));
  EXPECT_EQ(Text1Left(), 120);
}

// A control made new at run time ------------------------------------------------------------------

TEST_F(FormLifecycleTest, NewControlNeverHoldsItsForm) {
  // Takes the place of reading stored settings. The control does not subscribe to the form on this
  // path, so neither event raised below reaches it.
  control.InitProperties();

  form->RaiseLoad();
  ResizeForm(7500, 4000);

  EXPECT_EQ(FitwellInternals::HostForm(control), nullptr);
  EXPECT_EQ(form->subscriber_count(), 0u);
  EXPECT_THAT(events.log, IsEmpty());
  EXPECT_EQ(control.ResizeObjects()->Count(), 0);
  EXPECT_EQ(Text1Left(), 120);
}

}  // namespace
}  // namespace fitwell::control_test
