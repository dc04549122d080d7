/*
 * Checks which records a capture leaves in the engine and what each holds, since later passes
 * measure every change against them. Each test sets up a form, controls and rules, most of them
 * through FormBuilder, captures, and then compares record names in order and record fields with
 * what the members reported. The form comes from the member list and the controls from the rules,
 * so tests vary the two separately. The last test takes the other way in, an update that keeps the
 * existing records and touches just the ones whose rules changed.
 */
#include <fitwell/engine/DezazeDeposition.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/model/ModelInternals.h>

#include "../support/FormBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fitwell {
namespace {

using memory::Geometry;
using memory::InMemoryControl;
using memory::InMemoryForm;
using support::FormBuilder;
using support::RecordFields;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Keeps the order of the collection, so a matcher on the result checks the order of the records as
// well as their presence. The collection is dereferenced without a check, so the engine has to
// hold one.
std::vector<std::string> RecordNames(DezazeDeposition& engine) {
  std::vector<std::string> names;
  for (const auto& record : *engine.ControlSizePositions()) names.push_back(record->ObjectName());
  return names;
}

// Takes the collection itself, because the rules live outside the engine and a capture may remove
// some of them.
std::vector<std::string> RuleNames(const ResizeObjects& rules) {
  std::vector<std::string> names;
  for (const auto& rule : rules) names.push_back(rule->ObjectName());
  return names;
}

// Both the form's size and its Current size are filled at once, while its top and left stay at
// their defaults.
TEST(CaptureTest, RecordsTheFormThenEachLinkedControlInRuleOrder) {
  FormBuilder built(9000, 6000);
  built.Place("Text1", Geometry::Of(120, 240, 1500, 375));
  built.Place("Text2", Geometry::Of(120, 720, 3000, 375));
  // The container lists the controls the other way round; records follow the rules.
  std::swap(built.members[1], built.members[2]);

  built.Capture();

  EXPECT_THAT(RecordNames(built.engine), ElementsAre("Form1", "Text1", "Text2"));
  EXPECT_EQ(built.Record("Form1"), (RecordFields{.last_known_width = 9000,
                                                 .last_known_height = 6000,
                                                 .current_width = 9000,
                                                 .current_height = 6000}));
  // Just the four last known fields are expected for a control. Its Current fields stay 0 until
  // something is recorded for it, which later passes rely on.
  EXPECT_EQ(built.Record("Text1"), (RecordFields{.last_known_width = 1500,
                                                 .last_known_height = 375,
                                                 .last_known_top = 240,
                                                 .last_known_left = 120}));
  EXPECT_EQ(built.Record("Text2"), (RecordFields{.last_known_width = 3000,
                                                 .last_known_height = 375,
                                                 .last_known_top = 720,
                                                 .last_known_left = 120}));
}

// Leaving the argument out has to behave like passing false, so removal happens on request alone.
// The records come out the same in each case.
TEST(CaptureTest, DropsRulesWithoutAControlOnlyWhenAskedTo) {
  struct Case {
    const char* what;
    std::optional<Boolean> remove_old;  // none: the argument is left out
    std::vector<std::string> rules_left;
  };
  const Case cases[] = {
      {"RemoveOld true", kTrue, {"Text1", "Text2"}},
      {"RemoveOld false", kFalse, {"Gone1", "Text1", "Gone2", "Text2"}},
      {"RemoveOld omitted", std::nullopt, {"Gone1", "Text1", "Gone2", "Text2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormBuilder built;
    // Each rule without a control stands directly before a linked one. A walk that removed it and
    // then stepped on would pass over Text1 or Text2, and that control would lose its record.
    built.Rule("Gone1", nullptr);
    built.Place("Text1", Geometry::Of(120, 240, 1500, 375));
    built.Rule("Gone2", nullptr);
    built.Place("Text2", Geometry::Of(120, 720, 1500, 375));

    // Two calls are needed because only leaving the argument out exercises its default value.
    if (c.remove_old) {
      built.engine.CaptureControlSizePositions(built.rules, built.members, *c.remove_old);
    } else {
      built.engine.CaptureControlSizePositions(built.rules, built.members);
    }

    // The removal shows in the caller's own collection, since the capture works on the rules it is
    // handed and not on a copy.
    EXPECT_THAT(RuleNames(*built.rules), ElementsAreArray(c.rules_left));
    // A rule without a control never gets a record; removing one mid-walk skips no other rule.
    EXPECT_THAT(RecordNames(built.engine), ElementsAre("Form1", "Text1", "Text2"));
  }
}

// Hold values belong to the rules and not to the records, so replacing the records leaves them
// alone.
TEST(CaptureTest, ASecondCaptureStartsAfreshButKeepsTheHoldValues) {
  FormBuilder built;
  const auto text1 = built.Place("Text1", Geometry::Of(120, 240, 1500, 375));
  built.Place("Text2", Geometry::Of(120, 720, 1500, 375));
  built.Capture();
  const auto first_records = built.engine.ControlSizePositions();
  built.engine.FormChangedSize("Form1", 7000, 5000);
  // The arguments are top, then left. Against the captured 240 and 120 this records changes of 60
  // and 330, which the second capture has to forget.
  built.engine.ControlChangedPosition("Text1", 300, 450);
  built.RuleOf("Text1").SetLeftHoldUntil(kInternal, 5000);
  built.RuleOf("Text1").SetHeightHoldUntil(kInternal, -7);

  // FormChangedSize updates the engine's record and not the form object, so the form must be given
  // its new size itself before a capture can read it.
  built.form().SetOuterSize(7000, 5000);
  text1->geometry().left = 500.0f;
  built.rules->Remove(kInternal, "Text2");
  built.Capture();

  EXPECT_NE(built.engine.ControlSizePositions(), first_records);
  EXPECT_THAT(RecordNames(built.engine), ElementsAre("Form1", "Text1"));
  EXPECT_EQ(built.Record("Form1"), (RecordFields{.last_known_width = 7000,
                                                 .last_known_height = 5000,
                                                 .current_width = 7000,
                                                 .current_height = 5000}));
  // Top is back at 240 and left is 500, as the control reports them; the 300 and 450 told to the
  // engine earlier are gone, and so are the changes.
  EXPECT_EQ(built.Record("Text1"), (RecordFields{.last_known_width = 1500,
                                                 .last_known_height = 375,
                                                 .last_known_top = 240,
                                                 .last_known_left = 500}));
  EXPECT_EQ(built.RuleOf("Text1").LeftHoldUntil(kInternal), 5000);
  EXPECT_EQ(built.RuleOf("Text1").HeightHoldUntil(kInternal), -7);
}

// The first form among the members decides, even when it cannot be recorded: the search does not
// fall back to a later form that could be.
TEST(CaptureTest, RecordsOnlyTheFirstFormAndStopsLookingThere) {
  const auto text1 =
      std::make_shared<InMemoryControl>("TextBox", "Text1", std::nullopt, Geometry::Of(1, 2, 3, 4));
  const auto form1 = std::make_shared<InMemoryForm>("Form1", 9000.0f, 6000.0f);
  const auto form2 = std::make_shared<InMemoryForm>("Form2", 4000.0f, 3000.0f);
  const auto unnamed = std::make_shared<InMemoryForm>(std::nullopt, 9000.0f, 6000.0f);
  const auto sizeless = std::make_shared<InMemoryForm>("Form3", 9000.0f, std::nullopt);
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<Member>> members;
    std::vector<std::string> records;
  };
  // The form's record comes first wherever the form stands in the list. With sizeless or unnamed
  // in front, Form2 is complete and still gets no record.
  const Case cases[] = {
      {"two forms", {form1, text1, form2}, {"Form1", "Text1"}},
      {"a control before the form", {text1, form2}, {"Form2", "Text1"}},
      {"the first form has no name", {unnamed, form2, text1}, {"Text1"}},
      {"the first form has no height", {sizeless, form2, text1}, {"Text1"}},
      {"no form", {text1}, {"Text1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto rules = std::make_shared<ResizeObjects>();
    rules->Add(kInternal, "Text1", text1, lftFixed, topFixed, rtFixed, btFixed, 0, 0);
    DezazeDeposition engine;

    engine.CaptureControlSizePositions(rules, c.members, kTrue);

    EXPECT_THAT(RecordNames(engine), ElementsAreArray(c.records));
  }
}

// With no form record there is no change to follow and no form size to hold against, so the whole
// pass has to do nothing, minimums included.
TEST(CaptureTest, WithoutAFormOnlyControlsAreRecordedAndPassesMoveNothing) {
  FormBuilder built;
  ResizeObject& rule =
      built.Rule("Text1", std::make_shared<InMemoryControl>("TextBox", "Text1", std::nullopt,
                                                            Geometry::Of(120, 240, 1500, 375)));
  built.members.erase(built.members.begin());  // the form
  rule.SetLeftPositionAction(lftPositionWithForm);
  rule.SetTopPositionAction(topPositionWithForm);
  rule.SetWidthResizeAction(rtResizeWithForm);
  rule.SetHeightResizeAction(btResizeWithForm);
  // Below its minimum, which a pass with a form would enforce at once.
  rule.SetMinLeftTwips(1000);
  built.Capture();

  built.ResizeFormTo(7000, 5000);
  built.Pass();

  EXPECT_THAT(RecordNames(built.engine), ElementsAre("Text1"));
  // The cast is unchecked and holds because the rule was linked to an InMemoryControl above.
  const auto& geometry = static_cast<InMemoryControl&>(*rule.TargetControl(kInternal)).geometry();
  EXPECT_EQ(geometry.left, 120.0f);
  EXPECT_EQ(geometry.top, 240.0f);
  EXPECT_EQ(geometry.width, 1500.0f);
  EXPECT_EQ(geometry.height, 375.0f);
  // With a form, Left would go to 120 - 2000 = -1880, be set to 1000 and be held until 7000 + 2880
  // = 9880. A hold of 0 shows that the minimum was not looked at.
  EXPECT_EQ(rule.LeftHoldUntil(kInternal), 0);
}

// A float holds each of these halves exactly, so real ties are tested: 9000.5 goes down to 9000
// and 6001.5 up to 6002, where rounding halves up would give 9001.
TEST(CaptureTest, RecordsReportedLengthsRoundedHalvesToEven) {
  FormBuilder built(9000.5f, 6001.5f);
  built.Place("Text1", Geometry::Of(120.5f, 240.5f, 1500.5f, 375.5f));
  // The -0.5 becomes 0, its even neighbour; rounding away from zero would give -1.
  built.Place("Text2", Geometry::Of(121.5f, -0.5f, 1501.5f, 374.5f));

  built.Capture();

  EXPECT_EQ(built.Record("Form1"), (RecordFields{.last_known_width = 9000,
                                                 .last_known_height = 6002,
                                                 .current_width = 9000,
                                                 .current_height = 6002}));
  EXPECT_EQ(built.Record("Text1"), (RecordFields{.last_known_width = 1500,
                                                 .last_known_height = 376,
                                                 .last_known_top = 240,
                                                 .last_known_left = 120}));
  EXPECT_EQ(built.Record("Text2"), (RecordFields{.last_known_width = 1502,
                                                 .last_known_height = 374,
                                                 .last_known_top = 0,
                                                 .last_known_left = 122}));
}

// Keys are compared without regard to case, so FORM1 meets the record of Form1, which was made
// first and wins.
TEST(CaptureTest, SkipsWhatCannotBeRecordedAndGoesOn) {
  FormBuilder built;
  // A line has no height.
  built.Place("Line1", Geometry{0.0f, 0.0f, 900.0f, std::nullopt});
  // A control whose key is the form's: the form's record stays as it is.
  built.Place("FORM1", Geometry::Of(1, 2, 3, 4));
  // Placed last, so its record proves that the capture went on past both controls before it.
  built.Place("Text1", Geometry::Of(120, 240, 1500, 375));

  built.Capture();

  EXPECT_THAT(RecordNames(built.engine), ElementsAre("Form1", "Text1"));
  EXPECT_EQ(built.Record("Form1"), (RecordFields{.last_known_width = 9000,
                                                 .last_known_height = 6000,
                                                 .current_width = 9000,
                                                 .current_height = 6000}));
  EXPECT_EQ(built.Record("Text1").last_known_left, 120);
  // Linked rules stay, recorded or not.
  EXPECT_THAT(RuleNames(*built.rules), ElementsAre("Line1", "FORM1", "Text1"));
}

// Controls are reached through the rules alone: Text1 is still among the members and gets no
// record. Null rules are accepted and do not keep the form from being recorded.
TEST(CaptureTest, WithoutRulesOnlyTheFormIsRecorded) {
  FormBuilder built;
  built.Place("Text1", Geometry::Of(120, 240, 1500, 375));

  built.engine.CaptureControlSizePositions(nullptr, built.members, kTrue);

  EXPECT_THAT(RecordNames(built.engine), ElementsAre("Form1"));
}

// Following a change of the rules' controls without a capture: the records that stay keep what
// they hold, change values too, a renamed rule's record takes its new key in its place, a rule
// without its control loses its record and a new one is recorded as a capture records it.
TEST(UpdateRecordsTest, KeepsTheRecordsThatStayAndRecordsOnlyWhatChanged) {
  FormBuilder built;
  built.Place("Text1", Geometry::Of(120, 240, 1500, 375));
  built.Place("Text2", Geometry::Of(120, 720, 1500, 375));
  built.Place("Text3", Geometry::Of(120, 1200, 1500, 375));
  built.Capture();
  const auto records = built.engine.ControlSizePositions();
  // Gives the form and Text1 records that differ from what their members report, so that an update
  // which read them afresh would show.
  built.engine.FormChangedSize("Form1", 7000, 5000);
  built.engine.ControlChangedPosition("Text1", 300, 450);
  const RecordFields form = built.Record("Form1");
  const RecordFields text1 = built.Record("Text1");
  const RecordFields text2 = built.Record("Text2");
  // The update gets these key changes to find the record of Text2 under its old key; the new name
  // alone does not tell which record it belongs to.
  const std::vector<storage::KeyChange> renamed =
      built.rules->Rename(kInternal, {{"Text2", "txtTwo"}});
  built.RuleOf("Text3").SetTargetControl(kInternal, nullptr);
  built.Place("Text4", Geometry::Of(2000, 240, 900, 300));

  built.engine.UpdateControlSizePositions(built.rules, built.members, renamed, {});

  EXPECT_EQ(built.engine.ControlSizePositions(), records);
  // txtTwo keeps the second place among the controls, Text3 has lost its record with its control,
  // and Text4 comes at the end.
  EXPECT_THAT(RecordNames(built.engine), ElementsAre("Form1", "Text1", "txtTwo", "Text4"));
  EXPECT_EQ(built.Record("Form1"), form);
  EXPECT_EQ(built.Record("Text1"), text1);
  EXPECT_EQ(built.Record("txtTwo"), text2);
  EXPECT_EQ(built.Record("Text4"), (RecordFields{.last_known_width = 900,
                                                 .last_known_height = 300,
                                                 .last_known_top = 240,
                                                 .last_known_left = 2000}));

  // An engine that has captured nothing records the form and every linked rule, as a capture.
  DezazeDeposition fresh;
  // No renames are passed, as there are no old records to match. The form is recorded as 9000 by
  // 6000, its own report, and not as the 7000 by 5000 told to the other engine.
  fresh.UpdateControlSizePositions(built.rules, built.members, {}, {});
  EXPECT_THAT(RecordNames(fresh), ElementsAre("Form1", "Text1", "txtTwo", "Text4"));
  EXPECT_EQ(support::FieldsOf(*fresh.ControlSizePositions()->Item("Form1")),
            (RecordFields{.last_known_width = 9000,
                          .last_known_height = 6000,
                          .current_width = 9000,
                          .current_height = 6000}));
}

}  // namespace
}  // namespace fitwell
