#include "ControlFixture.h"

#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fitwell::control_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Starts on a designed form, so a plain SyncRules captures no geometry. Cases that check the
// records after calling SyncRules themselves turn user mode on first.
class SyncRulesTest : public ControlFixture {
 protected:
  SyncRulesTest() { container.set_user_mode(false); }

  // Asks the control for its collection at each call instead of keeping a pointer, because loading
  // gives the control a new collection.
  std::shared_ptr<ResizeObject> Rule(std::string_view key) {
    return control.ResizeObjects()->Item(key);
  }

  // A rule as loading leaves it: no control.
  std::shared_ptr<ResizeObject> AddUnlinkedRule(std::string name) {
    // The null pointer is the missing target. The actions are fixed and the two minimums, width
    // then height, start at 0.
    return control.ResizeObjects()->Add(kInternal, std::move(name), nullptr, lftFixed, topFixed,
                                        rtFixed, btFixed, 0, 0);
  }
};

// Which members get rules, and in which order -----------------------------------------------------

class SyncRulesModeTest : public SyncRulesTest, public ::testing::WithParamInterface<bool> {};

// The timer has no geometry; the form and every Fitwell control never get a rule. Only a running
// form has its geometry captured.
TEST_P(SyncRulesModeTest, CreatesRulesForTheControlsWithGeometryInFormOrder) {
  // This one has full geometry, so it is the kind of control, not a missing length, that must keep
  // it out of the rules.
  container.members().push_back(
      MakeControl("Fitwell", "Fitwell2", std::nullopt, Geometry::Of(0, 0, 480, 480)));
  container.set_user_mode(GetParam());

  control.SyncRules(kTrue);

  EXPECT_THAT(RuleNames(), ElementsAre("Text1", "Command1.0", "Command1.1"));
  // The elements of a control array share their name, so the index in the key has to lead to the
  // right one.
  EXPECT_EQ(Rule("Command1.1")->TargetControl(kInternal), command1_1);
  EXPECT_EQ(control.RulesSynchronised(), kTrue);
  if (GetParam()) {
    // The form comes first in the records although it has no rule, since later resizes are
    // measured against its captured size.
    EXPECT_THAT(RecordNames(), ElementsAre("frmMain", "Text1", "Command1.0", "Command1.1"));
  } else {
    EXPECT_THAT(RecordNames(), IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SyncRulesModeTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Running" : "Designed"; });

// Rules before the form loads: made and linked, but nothing captured, so that the form's Load
// still synchronises and captures the geometry it loaded with.
TEST_F(SyncRulesTest, UpdatingTheRuleListCapturesNothingAndLeavesLoadToSynchronise) {
  Load(StoredControl({}));
  control.UpdateRuleList(true);

  EXPECT_THAT(RuleNames(), ElementsAre("Text1", "Command1.0", "Command1.1"));
  EXPECT_EQ(Rule("Text1")->TargetControl(kInternal), text1);
  EXPECT_EQ(control.RulesSynchronised(), kFalse);
  EXPECT_THAT(RecordNames(), IsEmpty());

  // The form settles before it loads: the capture takes the geometry of that moment.
  form->SetOuterSize(6600, 4000);
  form->RaiseLoad();
  EXPECT_EQ(control.RulesSynchronised(), kTrue);
  EXPECT_THAT(RecordNames(), ElementsAre("frmMain", "Text1", "Command1.0", "Command1.1"));
  // A new rule's actions start at 0, so without this the width would not follow the form.
  Rule("Text1")->SetWidthResizeAction(rtResizeWithForm);
  // Read after the load, so that the check rests on the growth alone: the capture took 6600 as the
  // form's width, and 7000 - 6600 = 400 twips go to the control in full.
  const float width = text1->ReadLength(MemberProperty::Width);
  ResizeForm(7000, 4000);
  EXPECT_EQ(text1->ReadLength(MemberProperty::Width), width + 400);
}

class LackingLengthTest : public SyncRulesTest,
                          public ::testing::WithParamInterface<MemberProperty> {};

TEST_P(LackingLengthTest, MemberLackingAnyOfTheFourLengthsGetsNoRule) {
  auto line = MakeControl("Line", "Line1", std::nullopt, Geometry::Of(10, 20, 30, 40));
  // Empties one length and leaves the other three set. A check that looked at Left and Top alone
  // would still give Line1 a rule in the Width and Height cases.
  line->geometry()[GetParam()].reset();
  container.members() = {form, line, text1};

  control.SyncRules(kTrue);

  EXPECT_THAT(RuleNames(), ElementsAre("Text1"));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LackingLengthTest, ::testing::ValuesIn(kLengthProperties),
                         [](const auto& test) { return std::string(NameOf(test.param)); });

TEST_F(SyncRulesTest, NewRuleLeavesItsControlWhereItIs) {
  // The halves show the rounding to whole twips, which goes to the even neighbour: a Left of 120.5
  // becomes 120 and a Top of 241.5 becomes 242.
  text1->geometry() = Geometry::Of(120.5f, 241.5f, 1500, 375);

  control.SyncRules(kTrue);

  const auto rule = Rule("Text1");
  // After the name come the four actions, the active flag, the minimum width, height, top and
  // left, the four use-current flags and the percentages. A new rule is active with its flags set,
  // so later runs read the control's geometry again.
  EXPECT_EQ(PublicFields(*rule), (RuleFields{"Text1", 0, 0, 0, 0, kTrue, 1500, 375, 242, 120, kTrue,
                                             kTrue, kTrue, kTrue, 100, 100, 100, 100}));
  EXPECT_EQ(rule->TargetControl(kInternal), text1);
}

struct KeyCase {
  const char* name;
  // Both an empty index and -1 stand for a control outside an array and give the bare name. 0 is a
  // real index and gives Option1.0.
  std::optional<std::int32_t> index;
  const char* key;
};

class ControlKeyTest : public SyncRulesTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ControlKeyTest, KeysAControlByNameAndIndex) {
  auto member =
      MakeControl("OptionButton", GetParam().name, GetParam().index, Geometry::Of(0, 0, 100, 100));
  container.members() = {form, member};

  control.SyncRules(kTrue);

  EXPECT_THAT(RuleNames(), ElementsAre(GetParam().key));
  EXPECT_EQ(Rule(GetParam().key)->TargetControl(kInternal), member);
}

INSTANTIATE_TEST_SUITE_P(Keys, ControlKeyTest,
                         ::testing::Values(KeyCase{"Option1", std::nullopt, "Option1"},
                                           KeyCase{"Option1", -1, "Option1"},
                                           KeyCase{"Option1", 0, "Option1.0"},
                                           KeyCase{"Option1", 12, "Option1.12"}));

TEST_F(SyncRulesTest, KeysCompareWithoutRegardToCase) {
  // Differs from the control's name in case alone. A case-sensitive match would drop this rule as
  // gone and make a new Text1; instead it is linked and keeps its own spelling and place.
  const auto stored = AddUnlinkedRule("TEXT1");

  control.SyncRules(kTrue);

  EXPECT_THAT(RuleNames(), ElementsAre("TEXT1", "Command1.0", "Command1.1"));
  EXPECT_EQ(stored->TargetControl(kInternal), text1);
}

// Vanished and renamed controls -------------------------------------------------------------------

TEST_F(SyncRulesTest, RenamedControlLosesItsRuleAndGetsANewOne) {
  control.SyncRules(kTrue);
  // These settings must not carry over to the new name: Text9 has to come back with left action 0
  // and minimum left 120, not 1 and 999.
  Rule("Text1")->SetLeftPositionAction(lftPositionWithForm);
  Rule("Text1")->SetMinLeftTwips(999);
  text1->set_name("Text9");

  control.SyncRules(kTrue);

  // Text1 stood first, but its successor goes to the end, because new rules are appended after
  // those already in the list.
  EXPECT_THAT(RuleNames(), ElementsAre("Command1.0", "Command1.1", "Text9"));
  EXPECT_EQ(PublicFields(*Rule("Text9")),
            (RuleFields{"Text9", 0, 0, 0, 0, kTrue, 1500, 375, 240, 120, kTrue, kTrue, kTrue, kTrue,
                        100, 100, 100, 100}));
}

struct RemoveMissingCase {
  Boolean remove_missing;
  std::vector<std::string> names;
};

class RemoveMissingTest : public SyncRulesTest,
                          public ::testing::WithParamInterface<RemoveMissingCase> {};

TEST_P(RemoveMissingTest, DecidesWhetherTheRuleOfAGoneControlStays) {
  control.SyncRules(kTrue);
  container.members().erase(container.members().begin() + 2);  // Command1(0)

  control.SyncRules(GetParam().remove_missing);

  EXPECT_THAT(RuleNames(), ElementsAreArray(GetParam().names));
  // A rule that stays must lose the link made by the first run, or it would go on pointing at a
  // control that has left the form.
  if (control.ResizeObjects()->Exists("Command1.0") != kFalse) {
    EXPECT_EQ(Rule("Command1.0")->TargetControl(kInternal), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, RemoveMissingTest,
                         ::testing::Values(RemoveMissingCase{kFalse,
                                                             {"Text1", "Command1.0", "Command1.1"}},
                                           RemoveMissingCase{kTrue, {"Text1", "Command1.1"}}));

// The rules of present controls keep their stored order, ahead of the new ones.
TEST_F(SyncRulesTest, KeepsExactlyThePresentRulesInTheirOrder) {
  // Command1.1 and Text1 are found on the form and stay in this order, the two gone rules are
  // dropped, and Command1.0, which has no stored rule, is appended.
  for (const char* name : {"Command1.1", "Gone1", "Text1", "Gone2"}) AddUnlinkedRule(name);

  control.SyncRules(kTrue);

  EXPECT_THAT(RuleNames(), ElementsAre("Command1.1", "Text1", "Command1.0"));
}

TEST_F(SyncRulesTest, DropsTenThousandRulesOfGoneControls) {
  for (int i = 1; i <= 10000; ++i) AddUnlinkedRule("Gone" + std::to_string(i));
  // None of these members can have a rule, so nothing is created and the list must end empty. A
  // walk that skipped the neighbour of a removed rule would leave some behind.
  container.members() = {form, timer1, own_site};

  control.SyncRules(kTrue);

  EXPECT_EQ(control.ResizeObjects()->Count(), 0);
}

TEST_F(SyncRulesTest, SortsTenThousandInterleavedRulesIntoThePresentOnes) {
  container.members() = {form};
  std::vector<std::string> present;
  // Rules are stored from 5000 down to 1, each followed by a gone one, while the controls join the
  // form from 1 up. A list rebuilt in form order would therefore start with Label1 and fail.
  for (int i = 5000; i >= 1; --i) {
    const std::string name = "Label" + std::to_string(i);
    AddUnlinkedRule(name);
    AddUnlinkedRule("Gone" + std::to_string(i));
    present.push_back(name);
  }
  for (int i = 1; i <= 5000; ++i) {
    container.members().push_back(MakeControl("Label", ("Label" + std::to_string(i)).c_str(),
                                              std::nullopt, Geometry::Of(0, 0, 10, 10)));
  }

  control.SyncRules(kTrue);

  EXPECT_THAT(RuleNames(), ElementsAreArray(present));
}

// Refreshing the minimums -------------------------------------------------------------------------

class StoredRuleTest : public SyncRulesTest, public ::testing::WithParamInterface<Boolean> {};

// Only an active rule takes the control's current value, and only for the flagged axes.
TEST_P(StoredRuleTest, KeepsItsSettingsAndRefreshesOnlyFlaggedMinimumsWhenActive) {
  const auto stored = control.ResizeObjects()->Add(kInternal, "Text1", nullptr, lftPositionWithForm,
                                                   topPositionPercentageOfForm, rtResizeWithForm,
                                                   btResizePercentageOfForm, 11, 22);
  // The four minimums 11, 22, 33 and 44 differ from each other and from Text1's geometry, so a
  // value that lands in the wrong field shows up.
  stored->SetMinTopTwips(33);
  stored->SetMinLeftTwips(44);
  stored->SetUseCurrentHeight(kTrue);
  stored->SetUseCurrentTop(kTrue);
  stored->SetWidthPercentageAmount(0.25f);
  stored->SetHeightPercentageAmount(0.5f);
  stored->SetTopPercentageAmount(0.75f);
  stored->SetLeftPercentageAmount(0.3333f);
  const Boolean active = GetParam();
  stored->SetActive(active);

  control.SyncRules(kTrue);

  // The stored rule itself must survive; a fresh rule with equal fields would not do.
  ASSERT_EQ(Rule("Text1"), stored);
  EXPECT_EQ(stored->TargetControl(kInternal), text1);
  // When active, the height goes from 22 to 375 and the top from 33 to 240. Width 11 and left 44
  // stay in both runs, although Text1 has 1500 and 120, because their flags are off.
  const Twips height = active ? 375 : 22;
  const Twips top = active ? 240 : 33;
  EXPECT_EQ(PublicFields(*stored),
            (RuleFields{"Text1", 1, 2, 1, 2, active, 11, height, top, 44, kTrue, kFalse, kTrue,
                        kFalse, 0.25f, 0.5f, 0.75f, 0.3333f}));
}

INSTANTIATE_TEST_SUITE_P(ActiveOrNot, StoredRuleTest, ::testing::Values(kTrue, kFalse));

TEST_F(SyncRulesTest, SecondRunOnlyReadsTheFlaggedMinimumsAgain) {
  container.set_user_mode(true);
  control.SyncRules(kTrue);
  const auto text1_rule = Rule("Text1");
  text1_rule->SetLeftPositionAction(lftPositionWithForm);
  text1_rule->SetUseCurrentLeft(kFalse);
  // Taken after the two settings were changed, so it holds what the second run must leave alone.
  // Entry 0 is Text1, and its fields 6, 7 and 8 are the minimum width, height and top.
  auto expected = AllRuleFields();
  text1->geometry() = Geometry::Of(500, 600, 2000, 400);
  // Text1's minimums but the unflagged Left follow its new geometry.
  std::get<6>(expected[0]) = 2000;
  std::get<7>(expected[0]) = 400;
  std::get<8>(expected[0]) = 600;

  control.SyncRules(kTrue);

  EXPECT_EQ(AllRuleFields(), expected);
  EXPECT_EQ(Rule("Text1"), text1_rule);
  // The record takes the real Left of 500 even though the rule's minimum left stays as it was: the
  // use-current flags govern the rule's minimums, not the capture.
  EXPECT_EQ(
      FitwellInternals::Engine(control).ControlSizePositions()->Item("Text1")->LastKnownLeft(),
      500);
}

// A failure while refreshing ----------------------------------------------------------------------

struct RefreshFailureCase {
  Boolean active;
  Boolean use_current_height;
  bool fails;
};

class RefreshFailureTest : public SyncRulesTest,
                           public ::testing::WithParamInterface<RefreshFailureCase> {};

// Gauge1 has no Height. Its stored rule is linked, as linking reads no geometry; refreshing reads
// the Height only for an active rule that asks for it.
TEST_P(RefreshFailureTest, ReachesTheCallerAndLeavesTheRulesUnsynchronised) {
  // On a designed form the records would be empty either way; in user mode their being empty shows
  // that the capture was not reached.
  container.set_user_mode(true);
  container.members().push_back(MakeControl("Gauge", "Gauge1", std::nullopt,
                                            Geometry{.left = 0.0f, .top = 0.0f, .width = 900.0f}));
  AddUnlinkedRule("Gone1");
  const auto gauge = AddUnlinkedRule("Gauge1");
  gauge->SetActive(GetParam().active);
  gauge->SetUseCurrentHeight(GetParam().use_current_height);
  AddUnlinkedRule("Gone2");

  if (GetParam().fails) {
    // The new rules for Text1 and Command1 are in the list even after the failure, so they are
    // made before the walk starts.
    EXPECT_THROW(control.SyncRules(kTrue), Error);
    EXPECT_EQ(control.RulesSynchronised(), kFalse);
    // The walk got as far as Gauge1: the gone rule before it is dropped, the one after it stays.
    EXPECT_THAT(RuleNames(), ElementsAre("Gauge1", "Gone2", "Text1", "Command1.0", "Command1.1"));
    EXPECT_THAT(RecordNames(), IsEmpty());
  } else {
    control.SyncRules(kTrue);
    EXPECT_EQ(control.RulesSynchronised(), kTrue);
    EXPECT_THAT(RuleNames(), ElementsAre("Gauge1", "Text1", "Command1.0", "Command1.1"));
  }
  // Holds in the failing case too, because linking is finished before the walk reads a length.
  EXPECT_EQ(gauge->TargetControl(kInternal), container.members().back());
}

INSTANTIATE_TEST_SUITE_P(Flags, RefreshFailureTest,
                         ::testing::Values(RefreshFailureCase{kTrue, kTrue, true},
                                           RefreshFailureCase{kFalse, kTrue, false},
                                           RefreshFailureCase{kTrue, kFalse, false}));

// Built on ControlFixture itself, so the designed mode that SyncRulesTest sets does not apply
// here.
TEST_F(ControlFixture, FailedSynchronisationOnLoadIsTriedAgainOnTheNextLoad) {
  auto gauge = MakeControl("Gauge", "Gauge1", std::nullopt,
                           Geometry{.left = 0.0f, .top = 0.0f, .width = 900.0f});
  container.members().push_back(gauge);
  Load(StoredControl({{.name = "Gauge1", .use_current_height = kTrue}}));

  EXPECT_THROW(form->RaiseLoad(), Error);
  EXPECT_EQ(control.RulesSynchronised(), kFalse);

  // Supplies the missing length between the two loads. As the failed run left the rules
  // unsynchronised, the next Load runs the whole step again, reads the height and stores 300 as
  // the minimum.
  gauge->geometry().height = 300;
  form->RaiseLoad();

  EXPECT_EQ(control.RulesSynchronised(), kTrue);
  EXPECT_EQ(control.ResizeObjects()->Item("Gauge1")->MinimumHeightTwips(), 300);
}

// Controls joining, leaving and renamed on a running form -----------------------------------------

// A running form, loaded and shown at its design size, 6000 by 4000: Text1's width follows half
// the form's change and Command1(1)'s Left the whole change; every minimum is marked "use
// current", so the load took each from the control.
class MembershipChangeTest : public ControlFixture {
 protected:
  MembershipChangeTest() {
    Load(StoredControl({
        {.name = "Text1",
         .width_action = rtResizePercentageOfForm,
         .use_current_height = kTrue,
         .use_current_left = kTrue,
         .use_current_top = kTrue,
         .use_current_width = kTrue,
         .width_amount = 0.5f},
        {.name = "Command1.0"},
        {.name = "Command1.1",
         .left_action = lftPositionWithForm,
         .use_current_height = kTrue,
         .use_current_left = kTrue,
         .use_current_top = kTrue,
         .use_current_width = kTrue},
    }));
    form->RaiseLoad();
  }

  std::shared_ptr<ResizeObject> Rule(std::string_view key) {
    return control.ResizeObjects()->Item(key);
  }
  // Left, Top, Width and Height.
  using Place = std::array<Twips, 4>;
  static Place PlaceOf(const InMemoryControl& member) {
    return {Length(member, MemberProperty::Left), Length(member, MemberProperty::Top),
            Length(member, MemberProperty::Width), Length(member, MemberProperty::Height)};
  }
  void RemoveMember(const std::shared_ptr<InMemoryControl>& member) {
    std::erase(container.members(), member);
  }
};

// Away from the design size a control joins, one leaves and one is renamed; back at the design
// size every control is where its rule puts it, the design place, since no minimum was taken
// from the controls as they stood and the form's record kept its starting point.
TEST_F(MembershipChangeTest, RulesAndRecordsFollowTheMembersAndNothingElseChanges) {
  ResizeForm(9000, 5000);
  ASSERT_EQ(PlaceOf(*text1), (Place{120, 240, 3000, 375}));
  ASSERT_EQ(PlaceOf(*command1_1), (Place{4440, 840, 1200, 375}));
  const std::shared_ptr<ResizeObject> renamed = Rule("Command1.1");
  command1_1->set_name("cmdOk");
  command1_1->set_index(std::nullopt);
  RemoveMember(command1_0);
  const auto joined =
      MakeControl("TextBox", "txtNew", std::nullopt, Geometry::Of(300, 2000, 900, 375));
  container.members().push_back(joined);
  const std::vector<RuleFields> before = AllRuleFields();

  control.MembershipChanged();

  EXPECT_THAT(RuleNames(), ElementsAre("Text1", "cmdOk", "txtNew"));
  EXPECT_THAT(RecordNames(), ElementsAre("frmMain", "Text1", "cmdOk", "txtNew"));
  EXPECT_EQ(Rule("cmdOk"), renamed);
  EXPECT_EQ(renamed->TargetControl(kInternal), command1_1);
  // The two rules that stay are as they were but for the new name.
  RuleFields kept = before[2];
  std::get<0>(kept) = "cmdOk";
  EXPECT_THAT(AllRuleFields(), ElementsAre(before[0], kept, PublicFields(*Rule("txtNew"))));
  EXPECT_EQ(PublicFields(*Rule("txtNew")),
            (RuleFields{"txtNew", 0, 0, 0, 0, kTrue, 900, 375, 2000, 300, kTrue, kTrue, kTrue,
                        kTrue, 100, 100, 100, 100}));

  ResizeForm(6000, 4000);

  EXPECT_EQ(PlaceOf(*text1), (Place{120, 240, 1500, 375}));
  EXPECT_EQ(PlaceOf(*command1_1), (Place{1440, 840, 1200, 375}));
  EXPECT_EQ(PlaceOf(*joined), (Place{300, 2000, 900, 375}));
  EXPECT_EQ(Rule("Text1")->MinimumWidthTwips(), 1500);
  EXPECT_EQ(Rule("cmdOk")->MinLeftTwips(), 1440);
  InMemoryPropertyBag saved;
  control.WriteProperties(saved);
  EXPECT_EQ(std::get<std::string>(saved.Read("0002ObjectName")), "cmdOk");
}

// Two buttons that trade their indexes keep their own rules; a control renamed to the name of a
// rule that is held already gives that rule the control, and its own rule goes.
TEST_F(MembershipChangeTest, RenamedControlKeepsItsRuleUnlessItsNewNameIsTaken) {
  const std::shared_ptr<ResizeObject> first = Rule("Command1.0");
  const std::shared_ptr<ResizeObject> second = Rule("Command1.1");
  command1_0->set_index(1);
  command1_1->set_index(0);
  control.MembershipChanged();
  EXPECT_EQ(Rule("Command1.1"), first);
  EXPECT_EQ(Rule("Command1.0"), second);
  EXPECT_EQ(second->TargetControl(kInternal), command1_1);
  EXPECT_THAT(RecordNames(), ElementsAre("frmMain", "Text1", "Command1.1", "Command1.0"));

  const std::shared_ptr<ResizeObject> text = Rule("Text1");
  text1->set_name("Command1");
  text1->set_index(1);
  RemoveMember(command1_0);
  control.MembershipChanged();
  EXPECT_THAT(RuleNames(), ElementsAre("Command1.1", "Command1.0"));
  EXPECT_EQ(Rule("Command1.1")->TargetControl(kInternal), text1);
  // The rule's record is taken afresh from its new control.
  EXPECT_THAT(RecordNames(), ElementsAre("frmMain", "Command1.0", "Command1.1"));
  EXPECT_EQ(FitwellInternals::Engine(control)
                .ControlSizePositions()
                ->Item("Command1.1")
                ->LastKnownWidth(),
            1500);
}

}  // namespace
}  // namespace fitwell::control_test
