/*
 * Checks what a host program can see and do with the control and its rules: the values of a new
 * control, what each setter stores, copies and announces, and which members it cannot call at all.
 * The tests drive the control of ControlFixture and read the results from its container, whose
 * notification count and callback show how far a setter had got when it announced a change. Access
 * rules and accepted argument types are checked while compiling, so breaking one stops the build
 * instead of failing a test.
 */
#include "ControlFixture.h"

#include <fitwell/host/Failure.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace fitwell::control_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// New-control defaults ----------------------------------------------------------------------------

struct FormWidthCase {
  float form_width;
  Twips min_form_size_x;
};

// Serves both kinds of test. Those written with TEST_F run once and have no parameter, so they
// must not call GetParam.
class NewControlTest : public ControlFixture,
                       public ::testing::WithParamInterface<FormWidthCase> {};

TEST_P(NewControlTest, TakesTheFormAsMinimumAndTheScreenAsMaximum) {
  // The form gets its width before the defaults are taken, because InitProperties reads the form
  // at that moment.
  form->SetOuterSize(GetParam().form_width, 4000);
  control.InitProperties();

  EXPECT_EQ(control.MinFormSizeX(), GetParam().min_form_size_x);
  EXPECT_EQ(control.MinFormSizeY(), 4000);
  // The maxima are the fixture's screen in twips: 1024 pixels at 15 twips are 15360, and 768 at 15
  // are 11520.
  EXPECT_EQ(control.MaxFormSizeX(), 15360);
  EXPECT_EQ(control.MaxFormSizeY(), 11520);
  EXPECT_EQ(control.EnforceFormSize(), kTrue);
  EXPECT_EQ(control.Enabled(), kTrue);
  EXPECT_EQ(control.UseCurrentFormSizeAsMin(), kTrue);
  EXPECT_EQ(control.UseScreenSizeAsMax(), kTrue);
}

// The form's width rounds to the nearest twip, halves to the even neighbour.
INSTANTIATE_TEST_SUITE_P(FormWidths, NewControlTest,
                         ::testing::Values(FormWidthCase{6000, 6000}, FormWidthCase{6000.5f, 6000},
                                           FormWidthCase{6001.5f, 6002}));

TEST_F(NewControlTest, SetsEnforceFormSizeAndEnabledWithoutTheirSetters) {
  control.InitProperties();

  // No synchronisation and no pass (the Enabled setter), no hooking (the EnforceFormSize setter).
  EXPECT_EQ(control.RulesSynchronised(), kFalse);
  EXPECT_EQ(control.ResizeObjects()->Count(), 0);
  // The fixture drops the table before each test, so a table here could only come from
  // InitProperties having hooked the window.
  EXPECT_EQ(Globals::CurrentWindowTable(), nullptr);
  EXPECT_EQ(container.windows().InstalledProcedure(hwnd), container.windows().OwnProcedure(hwnd));
  // Three from each of UseCurrentFormSizeAsMin and UseScreenSizeAsMax, then one of its own; the
  // EnforceFormSize or Enabled setter would add another.
  EXPECT_EQ(container.property_changed_count(), 7);
}

// C++ bool and the 16-bit Boolean ----------------------------------------------------------------

// A C++ true is the platform's true (-1), not 1, at every Boolean setter; an int, which could mean
// either, does not compile.
template <class Value>
concept SetsEnabled = requires(Fitwell& c, Value v) {
  c.SetEnabled(v);
};
template <class Value>
concept SetsEnforceFormSize = requires(Fitwell& c, Value v) {
  c.SetEnforceFormSize(v);
};
template <class Value>
concept SetsActive = requires(ResizeObject& r, Value v) {
  r.SetActive(v);
};
// The positive halves matter as much as the negative one: they show that the call is well formed
// for the accepted types, so int is refused for its type and not for a mistake in the concept.
static_assert(SetsEnabled<bool> && SetsEnabled<Boolean> && !SetsEnabled<int>);
static_assert(SetsEnforceFormSize<bool> && !SetsEnforceFormSize<int>);
static_assert(SetsActive<bool> && SetsActive<Boolean> && !SetsActive<int>);

// One row of the table below. The bool and the Boolean call are separate functions so that each
// reaches the setter with its own type; through a single function the value would be converted
// before the setter saw it.
struct BooleanSetter {
  const char* name;
  // Each function gets both the control and a rule, and uses the one that owns the property, so
  // that properties of both classes fit in one table.
  std::function<void(Fitwell&, ResizeObject&, bool)> set_bool;
  std::function<void(Fitwell&, ResizeObject&, Boolean)> set_boolean;
  std::function<Boolean(Fitwell&, ResizeObject&)> get;
};

TEST_F(NewControlTest, BoolAndBooleanSetTheSameValues) {
  const std::vector<BooleanSetter> setters = {
      {"UseScreenSizeAsMax", [](Fitwell& c, ResizeObject&, bool v) { c.SetUseScreenSizeAsMax(v); },
       [](Fitwell& c, ResizeObject&, Boolean v) { c.SetUseScreenSizeAsMax(v); },
       [](Fitwell& c, ResizeObject&) { return c.UseScreenSizeAsMax(); }},
      {"UseCurrentFormSizeAsMin",
       [](Fitwell& c, ResizeObject&, bool v) { c.SetUseCurrentFormSizeAsMin(v); },
       [](Fitwell& c, ResizeObject&, Boolean v) { c.SetUseCurrentFormSizeAsMin(v); },
       [](Fitwell& c, ResizeObject&) { return c.UseCurrentFormSizeAsMin(); }},
      {"Active", [](Fitwell&, ResizeObject& r, bool v) { r.SetActive(v); },
       [](Fitwell&, ResizeObject& r, Boolean v) { r.SetActive(v); },
       [](Fitwell&, ResizeObject& r) { return r.Active(); }},
      {"UseCurrentLeft", [](Fitwell&, ResizeObject& r, bool v) { r.SetUseCurrentLeft(v); },
       [](Fitwell&, ResizeObject& r, Boolean v) { r.SetUseCurrentLeft(v); },
       [](Fitwell&, ResizeObject& r) { return r.UseCurrentLeft(); }},
      {"UseCurrentHeight", [](Fitwell&, ResizeObject& r, bool v) { r.SetUseCurrentHeight(v); },
       [](Fitwell&, ResizeObject& r, Boolean v) { r.SetUseCurrentHeight(v); },
       [](Fitwell&, ResizeObject& r) { return r.UseCurrentHeight(); }},
  };
  // A rule on its own, in no collection and with no target, is enough for storing and reading
  // flags.
  ResizeObject rule;
  for (const BooleanSetter& setter : setters) {
    SCOPED_TRACE(setter.name);
    // True and false alternate, so each read expects a value other than the one before it, and a
    // setter that ignored its argument would be noticed.
    setter.set_bool(control, rule, true);
    EXPECT_EQ(setter.get(control, rule), kTrue);
    setter.set_bool(control, rule, false);
    EXPECT_EQ(setter.get(control, rule), kFalse);
    setter.set_boolean(control, rule, kTrue);
    EXPECT_EQ(setter.get(control, rule), kTrue);
    setter.set_boolean(control, rule, kFalse);
    EXPECT_EQ(setter.get(control, rule), kFalse);
    // 1 is stored as it is, and only when spelled as a Boolean.
    setter.set_boolean(control, rule, Boolean{1});
    EXPECT_EQ(setter.get(control, rule), 1);
  }
}

// The setters whose test is for exactly true act on a C++ true.
TEST_F(NewControlTest, ATrueBoolStartsWhatOnlyExactlyTrueStarts) {
  InMemoryPropertyBag bag = StoredControl({});
  Load(bag);
  control.SetUseScreenSizeAsMax(false);
  // 1 is a marker that differs from the screen's width. Only a copy made by the next call can turn
  // it into 15360.
  control.SetMaxFormSizeX(1);
  control.SetUseScreenSizeAsMax(true);
  EXPECT_EQ(control.MaxFormSizeX(), 15360);

  // Needs the loaded control, since the window to hook is the form's. Turning the flag on creates
  // the window table and replaces the window's procedure; turning it off puts the window's own
  // procedure back.
  control.SetEnforceFormSize(true);
  ASSERT_NE(Globals::CurrentWindowTable(), nullptr);
  EXPECT_NE(container.windows().InstalledProcedure(hwnd), container.windows().OwnProcedure(hwnd));
  control.SetEnforceFormSize(false);
  EXPECT_EQ(container.windows().InstalledProcedure(hwnd), container.windows().OwnProcedure(hwnd));
}

// Internal members ----------------------------------------------------------------------------

// Each internal member compiles with the key and not without it, so a host program, which cannot
// include ModelInternals.h, cannot call one; nor can it make the key from braces.
template <class... Key>
concept ReachesAxis = requires(ResizeObject& r, Key... k) {
  // With an empty pack this is r.Axis(Edge::Left), with InternalKey it is the call with the key in
  // front. The pack makes the call depend on a template argument, so a call that does not fit
  // makes the concept false instead of stopping the compiler. The concepts below work alike.
  r.Axis(k..., Edge::Left);
};
template <class... Key>
concept ReadsControl = requires(ResizeObject& r, Key... k) {
  r.TargetControl(k...);
};
template <class... Key>
concept SetsControl = requires(ResizeObject& r, Key... k) {
  r.SetTargetControl(k..., nullptr);
};
template <class... Key>
concept ReadsHold = requires(ResizeObject& r, Key... k) {
  r.WidthHoldUntil(k...);
};
template <class... Key>
concept SetsHold = requires(ResizeObject& r, Key... k) {
  r.SetLeftHoldUntil(k..., 0);
};
template <class... Key>
concept AddsRules = requires(ResizeObjects& rules, Key... k) {
  // All arguments but the key are given in full, so that the key alone decides whether the call
  // fits.
  rules.Add(k..., "text1", nullptr, lftFixed, topFixed, rtFixed, btFixed, 0, 0);
};
template <class... Key>
concept RemovesRules = requires(ResizeObjects& rules, Key... k) {
  rules.Remove(k..., "text1");
};
template <class... Key>
concept FindsRules = requires(ResizeObjects& rules, Key... k) {
  rules.Find(k..., "text1");
};
template <class... Key>
concept WalksRules = requires(ResizeObjects& rules, Key... k) {
  rules.ForEach(k..., [](ResizeObject&, std::size_t) {});
};
template <class... Key>
concept SweepsRules = requires(ResizeObjects& rules, Key... k) {
  // Nothing in a requires expression runs; the callback is there only to give the call an argument
  // of a fitting type.
  rules.Sweep(k..., [](ResizeObject&) { return false; });
};
template <class... Key>
concept ReachesRulesByPosition = requires(ResizeObjects& rules, Key... k) {
  rules.At(k..., 0);
};
template <class... Key>
concept ReadsRulesVersion = requires(ResizeObjects& rules, Key... k) {
  rules.Version(k...);
};
template <class... Key>
concept DropsUnlinkedRules = requires(ResizeObjects& rules, Key... k) {
  rules.RemoveUnlinked(k...);
};
template <class... Key>
concept ReservesRuleIndex = requires(ResizeObjects& rules, Key... k) {
  rules.ReserveRoom(k..., 8);
};
template <class... Key>
concept FindsRecords = requires(ObjectSizePosTrackings& records, Key... k) {
  records.Find(k..., "text1");
};
template <class... Key>
concept FindsRecordsNear = requires(ObjectSizePosTrackings& records, Key... k) {
  records.FindNear(k..., "text1", 0);
};
template <class... Key>
concept ReachesRecordsByPosition = requires(ObjectSizePosTrackings& records, Key... k) {
  records.At(k..., 0);
};
template <class... Key>
concept WalksRecords = requires(ObjectSizePosTrackings& records, Key... k) {
  records.ForEach(k..., 0, 1, [](ObjectSizePosTracking&, std::size_t) {});
};
template <class... Key>
concept ReadsRecordsVersion = requires(ObjectSizePosTrackings& records, Key... k) {
  records.Version(k...);
};
template <class... Key>
concept ReservesRecordBlock = requires(ObjectSizePosTrackings& records, Key... k) {
  records.ReserveOneBlock(k..., 8);
};
template <class... Key>
concept AddsUniqueRecords = requires(ObjectSizePosTrackings& records, Key... k) {
  records.AddUnique(k..., "text1", 0, 0, 0, 0, 0, 0, 0, 0);
};
// Each line needs both halves. Without the first, a renamed member or a changed parameter list
// would make the second true for the wrong reason, and the check would no longer say anything
// about the key.
static_assert(ReachesAxis<InternalKey> && !ReachesAxis<>);
static_assert(ReadsControl<InternalKey> && !ReadsControl<>);
static_assert(SetsControl<InternalKey> && !SetsControl<>);
static_assert(ReadsHold<InternalKey> && !ReadsHold<>);
static_assert(SetsHold<InternalKey> && !SetsHold<>);
static_assert(AddsRules<InternalKey> && !AddsRules<>);
static_assert(RemovesRules<InternalKey> && !RemovesRules<>);
static_assert(FindsRules<InternalKey> && !FindsRules<>);
static_assert(WalksRules<InternalKey> && !WalksRules<>);
static_assert(SweepsRules<InternalKey> && !SweepsRules<>);
static_assert(ReachesRulesByPosition<InternalKey> && !ReachesRulesByPosition<>);
static_assert(ReadsRulesVersion<InternalKey> && !ReadsRulesVersion<>);
static_assert(DropsUnlinkedRules<InternalKey> && !DropsUnlinkedRules<>);
static_assert(ReservesRuleIndex<InternalKey> && !ReservesRuleIndex<>);
static_assert(FindsRecords<InternalKey> && !FindsRecords<>);
static_assert(FindsRecordsNear<InternalKey> && !FindsRecordsNear<>);
static_assert(ReachesRecordsByPosition<InternalKey> && !ReachesRecordsByPosition<>);
static_assert(WalksRecords<InternalKey> && !WalksRecords<>);
static_assert(ReadsRecordsVersion<InternalKey> && !ReadsRecordsVersion<>);
static_assert(ReservesRecordBlock<InternalKey> && !ReservesRecordBlock<>);
static_assert(AddsUniqueRecords<InternalKey> && !AddsUniqueRecords<>);
template <class Rule>
concept TakesKeyFromBraces = requires(Rule& r) {
  // Empty braces could make an argument without naming its type, so hiding the name would not be
  // enough. The rule's type is a template parameter so that the refused call yields false rather
  // than a compile error.
  r.Axis({}, Edge::Left);
};
static_assert(!TakesKeyFromBraces<ResizeObject>);
// The position lookup is not a subscript, which could not take the key.
template <class Rules>
concept Subscripts = requires(Rules& rules) {
  rules[0];
};
static_assert(!Subscripts<ResizeObjects> && !Subscripts<ObjectSizePosTrackings>);

// Setters: value first, side effect second, notification last -------------------------------------

// Two sizes and a flag as the control shows them at one property-changed notification.
using Snapshot = std::tuple<Twips, Twips, Boolean>;

class UseCurrentFormSizeAsMinTest : public ControlFixture,
                                    public ::testing::WithParamInterface<Boolean> {};

TEST_P(UseCurrentFormSizeAsMinTest, CopiesTheFormSizeThroughTheSizeSettersWhateverTheValue) {
  std::vector<Snapshot> seen;
  // Runs inside each notification, so every entry shows the control in the middle of the setter
  // and not after it.
  container.on_property_changed = [&] {
    seen.emplace_back(control.MinFormSizeX(), control.MinFormSizeY(),
                      control.UseCurrentFormSizeAsMin());
  };

  control.SetUseCurrentFormSizeAsMin(GetParam());

  const Boolean value = GetParam();
  // The flag is stored before anything is copied, so it has its new value in all three entries.
  // The first comes from the width setter, with the height still 0, the second from the height
  // setter, and the third from the flag's own notification.
  EXPECT_THAT(seen, ElementsAre(Snapshot{6000, 0, value}, Snapshot{6000, 4000, value},
                                Snapshot{6000, 4000, value}));
}

// False copies the form's size as well, unlike UseScreenSizeAsMax, which copies only for true.
INSTANTIATE_TEST_SUITE_P(Values, UseCurrentFormSizeAsMinTest, ::testing::Values(kTrue, kFalse));

struct FormMembersCase {
  const char* title;
  // frmMain after the controls, and a second form of 8000 by 5000 twips after it.
  bool with_form;
  bool second_form;
  Twips min_x, min_y;
  // Three when a form is found, for width, height and the flag; one without a form, for the flag
  // alone.
  int notifications;
};

class FormMembersTest : public ControlFixture,
                        public ::testing::WithParamInterface<FormMembersCase> {};

// The first form among the members counts, wherever it stands; without one only the flag changes.
TEST_P(FormMembersTest, UseCurrentFormSizeAsMinTakesTheFirstForm) {
  const FormMembersCase& c = GetParam();
  // Replaces the fixture's list, where the form stands first, so that its place among the members
  // can vary.
  container.members() = {text1, own_site};
  if (c.with_form) container.members().push_back(form);
  if (c.second_form) {
    // Its size differs from frmMain's in both directions, so the minimums tell which of the two
    // forms was taken.
    container.members().push_back(std::make_shared<InMemoryForm>("frmOther", 8000.0f, 5000.0f));
  }

  control.SetUseCurrentFormSizeAsMin(kTrue);

  EXPECT_EQ(control.UseCurrentFormSizeAsMin(), kTrue);
  EXPECT_EQ(control.MinFormSizeX(), c.min_x);
  EXPECT_EQ(control.MinFormSizeY(), c.min_y);
  EXPECT_EQ(container.property_changed_count(), c.notifications);
}

// The titles become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Members, FormMembersTest,
                         ::testing::Values(FormMembersCase{"NoForm", false, false, 0, 0, 1},
                                           FormMembersCase{"FormAfterControls", true, false, 6000,
                                                           4000, 3},
                                           FormMembersCase{"TwoForms", true, true, 6000, 4000, 3}),
                         [](const auto& test) { return test.param.title; });

struct ScreenAsMaxCase {
  Boolean value;
  std::vector<Snapshot> seen;  // maximum width, maximum height, flag
};

class UseScreenSizeAsMaxTest : public ControlFixture,
                               public ::testing::WithParamInterface<ScreenAsMaxCase> {};

TEST_P(UseScreenSizeAsMaxTest, CopiesTheScreenSizeOnlyForTrue) {
  // Set before the callback is installed, so these two notifications are not recorded. Both values
  // differ from the screen's, which makes a copy visible.
  control.SetMaxFormSizeX(7000);
  control.SetMaxFormSizeY(5000);
  std::vector<Snapshot> seen;
  container.on_property_changed = [&] {
    seen.emplace_back(control.MaxFormSizeX(), control.MaxFormSizeY(), control.UseScreenSizeAsMax());
  };

  control.SetUseScreenSizeAsMax(GetParam().value);

  // For true the width goes from 7000 to 15360 first, then the height from 5000 to 11520, and the
  // flag's own notification comes last. For other values the list holds that last entry alone.
  EXPECT_EQ(seen, GetParam().seen);
}

// Only exactly true (-1) copies; any other value leaves the maxima as they were.
INSTANTIATE_TEST_SUITE_P(Values, UseScreenSizeAsMaxTest,
                         ::testing::Values(ScreenAsMaxCase{kTrue,
                                                           {{15360, 5000, kTrue},
                                                            {15360, 11520, kTrue},
                                                            {15360, 11520, kTrue}}},
                                           ScreenAsMaxCase{kFalse, {{7000, 5000, kFalse}}},
                                           ScreenAsMaxCase{Boolean{1},
                                                           {{7000, 5000, Boolean{1}}}}));

// Enabled -----------------------------------------------------------------------------------------

class EnabledWithoutFormTest : public ControlFixture, public ::testing::WithParamInterface<bool> {};

// Designed, or running before the stored settings are loaded: the control holds no form, so the
// pass cannot read the form's Name.
TEST_P(EnabledWithoutFormTest, StoresAndSynchronisesThenFailsWithoutNotifying) {
  const bool running = GetParam();
  container.set_user_mode(running);

  // The error comes from the pass, after the value is stored and the rules are made and before the
  // notification. The checks below depend on that order: a failed call still leaves the control
  // enabled and synchronised, with nothing announced.
  EXPECT_THROW(control.SetEnabled(kTrue), Error);

  EXPECT_EQ(control.Enabled(), kTrue);
  EXPECT_EQ(control.RulesSynchronised(), kTrue);
  // The form, the timer without geometry and the control's own site get no rule.
  EXPECT_THAT(RuleNames(), ElementsAre("Text1", "Command1.0", "Command1.1"));
  EXPECT_EQ(container.property_changed_count(), 0);
  if (running) {
    // The geometry records exist only at run time and, unlike the rules, begin with the form
    // itself.
    EXPECT_THAT(RecordNames(), ElementsAre("frmMain", "Text1", "Command1.0", "Command1.1"));
  } else {
    EXPECT_THAT(RecordNames(), IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, EnabledWithoutFormTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Running" : "Designed"; });

struct EnabledCase {
  Boolean value;
  bool runs;
};

class EnabledAtRunTimeTest : public ControlFixture,
                             public ::testing::WithParamInterface<EnabledCase> {};

// Right after the first synchronisation no form change is recorded, so the pass only enforces
// minimums: Text1 is left of its minimum and is moved, Command1(0) follows a change of 0.
TEST_P(EnabledAtRunTimeTest, AnyValueButZeroSynchronisesAndRunsAPassThatOnlyEnforcesMinimums) {
  // Stored as disabled, so that the setter under test is what starts the synchronisation and the
  // pass.
  Load(StoredControl({{.name = "Text1", .left_action = 1, .min_left = 3000},
                      {.name = "Command1.0", .left_action = 1}},
                     kFalse));
  // Leaves out whatever loading announced; the count below is the setter's alone, and it is one
  // even when the value is zero and nothing runs.
  container.reset_property_changed_count();

  control.SetEnabled(GetParam().value);

  EXPECT_EQ(control.Enabled(), GetParam().value);
  EXPECT_EQ(container.property_changed_count(), 1);
  if (GetParam().runs) {
    EXPECT_EQ(control.RulesSynchronised(), kTrue);
    // Text1 stands at 120 and its minimum is 3000, so the pass moves it there although the form
    // has not changed.
    EXPECT_EQ(Length(*text1, MemberProperty::Left), 3000);
  } else {
    EXPECT_EQ(control.RulesSynchronised(), kFalse);
    EXPECT_EQ(Length(*text1, MemberProperty::Left), 120);
  }
  EXPECT_EQ(Length(*command1_0, MemberProperty::Left), 120);
}

INSTANTIATE_TEST_SUITE_P(Values, EnabledAtRunTimeTest,
                         ::testing::Values(EnabledCase{kTrue, true}, EnabledCase{Boolean{1}, true},
                                           EnabledCase{kFalse, false}));

TEST_F(EnabledAtRunTimeTest, OnceSynchronisedAppliesTheLastRecordedChangeAgain) {
  Load(StoredControl({{.name = "Command1.0", .left_action = 1}}));
  form->RaiseLoad();
  // The form grows from 6000 to 7000, and the button follows the whole change, from 120 to 1120.
  // That change of 1000 stays recorded.
  ResizeForm(7000, 4000);
  ASSERT_EQ(Length(*command1_0, MemberProperty::Left), 1120);
  // Added after the rules were made, as a probe: a second synchronisation would give Label1 a
  // rule, and the last check shows that there is none.
  container.members().push_back(
      MakeControl("Label", "Label1", std::nullopt, Geometry::Of(0, 0, 100, 100)));

  control.SetEnabled(kFalse);
  control.SetEnabled(kTrue);

  // Enabling again runs a pass with the recorded change still in place, so another 1000 is added
  // to 1120 although the form kept its size.
  EXPECT_EQ(Length(*command1_0, MemberProperty::Left), 2120);
  EXPECT_EQ(control.ResizeObjects()->Exists("Label1"), kFalse);
}

// The rule collection and the About box -----------------------------------------------------------

TEST_F(ControlFixture, ResizeObjectsIsTheLiveCollection) {
  // Compares the addresses, so both calls must return the same collection and not equal copies.
  EXPECT_EQ(control.ResizeObjects().get(), control.ResizeObjects().get());
  EXPECT_EQ(control.ResizeObjects()->Count(), 0);

  Load(StoredControl({}));
  form->RaiseLoad();
  const auto rules = control.ResizeObjects();
  ASSERT_EQ(rules.get(), control.ResizeObjects().get());

  // A host program's change to a rule is the control's.
  rules->Item("Text1")->SetLeftPositionAction(lftPositionWithForm);
  // The form grows by 500, from 6000 to 6500, so Text1 moves from 120 to 620. The new action works
  // without another synchronisation or a call that hands the rule back.
  ResizeForm(6500, 4000);

  EXPECT_EQ(Length(*text1, MemberProperty::Left), 620);
}

TEST_F(ControlFixture, ShowAboutShowsTheAboutBox) {
  // The fixture gave the control a recording About box, so the call is counted.
  control.ShowAbout();
  EXPECT_EQ(about.shown(), 1);
}

}  // namespace
}  // namespace fitwell::control_test
