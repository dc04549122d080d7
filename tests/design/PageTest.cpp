// The Controls property page: its lines, the two buttons, apply, the selection and the
// definition dialog it opens.

#include <doubles/RecordingMessageBox.h>
#include <doubles/ScriptedModalHost.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/design/Controls.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/memory/InMemoryForm.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fitwell::design_test {
namespace {

using memory::Geometry;
using memory::InMemoryControl;

// Form1 at design time with a text box, a member of a control array and the control's own site.
class PageTest : public ::testing::Test {
 protected:
  // The order of the members matters to the tests below: the form is at 0, Text1 at 1, cmdGo at 2
  // and the control's own site last. Tests cut or erase by these positions, so a new member
  // belongs at the end.
  PageTest() {
    container.set_user_mode(false);
    auto& members = container.members();
    members.push_back(std::make_shared<memory::InMemoryForm>("Form1", 9000, 6000));
    members.push_back(std::make_shared<InMemoryControl>("TextBox", "Text1", std::nullopt,
                                                        Geometry{120, 240, 2000, 300}));
    // The array index 2 gives the rule its key "cmdGo.2" and the line its text "cmdGo(2)".
    members.push_back(std::make_shared<InMemoryControl>("CommandButton", "cmdGo", 2,
                                                        Geometry{120, 900, 1200, 400}));
    members.push_back(std::make_shared<InMemoryControl>("Fitwell", "Fitwell1"));
    control.InitProperties();
  }

  // Also called again within a test, since taking the same control anew rebuilds the list from the
  // current rules and members.
  void Select() {
    Fitwell* selected[] = {&control};
    page.SelectionChanged(selected);
  }
  // The ticks come in line order, Text1 before cmdGo.2, so a vector such as {false, true} means
  // that just Text1 is unticked.
  std::vector<bool> Checks() const {
    std::vector<bool> checks;
    for (const auto& line : page.lstControls.lines()) checks.push_back(line.checked);
    return checks;
  }

  // Declaration order is construction order: the container must exist before the control built on
  // it, and both doubles before the page that takes them.
  memory::InMemoryContainer container;
  Fitwell control{container};
  widgets::ScriptedModalHost modal;
  widgets::RecordingMessageBox messages;
  design::Controls page{modal, messages};
};

// The rule is changed directly, behind the page, so the second Select() is what brings the new
// values into the lines.
TEST_F(PageTest, ListsOneLinePerRuleWithArrayMembersInParentheses) {
  Select();
  control.ResizeObjects()->Item("Text1")->SetActive(kFalse);
  control.ResizeObjects()->Item("Text1")->SetTopPositionAction(topPositionWithForm);
  Select();
  const auto& lines = page.lstControls.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].key, "Text1");
  EXPECT_EQ(lines[0].text, "Text1");
  EXPECT_FALSE(lines[0].checked);
  // Column 0 shows the top action; the height action is in column 2, which the dialog test reads.
  EXPECT_EQ(lines[0].sub_items[0], "Relative to Form");
  EXPECT_EQ(lines[0].picture, "Control");
  EXPECT_EQ(lines[1].key, "cmdGo.2");
  EXPECT_EQ(lines[1].text, "cmdGo(2)");
  EXPECT_TRUE(lines[1].checked);
  EXPECT_TRUE(page.lstControls.visible);
  EXPECT_EQ(page.EditedControl(), &control);
  EXPECT_FALSE(page.Changed());
}

// Three selections are refused in turn: two controls at once, a null entry for an object of
// another kind, and an empty selection.
TEST_F(PageTest, OtherSelectionsLeaveTheListAndTheEditedControlAlone) {
  Select();
  memory::InMemoryContainer other_container;
  Fitwell other{other_container};
  Fitwell* two[] = {&control, &other};
  Fitwell* another_kind[] = {nullptr};
  page.SelectionChanged(two);
  page.SelectionChanged(another_kind);
  page.SelectionChanged({});
  EXPECT_EQ(page.EditedControl(), &control);
  EXPECT_EQ(page.lstControls.lines().size(), 2u);
}

// On Cancel the checks stay empty and unused, because the test then compares with the ticks it
// saved before the click.
struct ButtonCase {
  bool check_all;
  widgets::MessageAnswer answer;
  std::vector<bool> checks;
  bool changed;
};

class PageButtonTest : public PageTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PageButtonTest, AsksThenSetsEveryLineWithoutTouchingTheRules) {
  const ButtonCase& c = GetParam();
  Select();
  // Writing the tick directly, not through DeveloperCheck, leaves Changed() false, so a later true
  // comes from the button. For check-all the ticks start as {false, true} and OK makes them {true,
  // true}; for uncheck-all they start as {true, true}.
  page.lstControls.Line(c.check_all ? 0 : 1).checked = !c.check_all;
  const std::vector<bool> before = Checks();
  // The answer is queued first because the question is asked and answered inside Click().
  messages.AnswerNext(c.answer);
  (c.check_all ? page.cmdCheckAll : page.cmdUncheckAll).Click();
  ASSERT_EQ(messages.shown().size(), 1u);
  const widgets::Message& asked = messages.shown()[0].message;
  EXPECT_EQ(asked.title,
            c.check_all ? "Conform Control Activation" : "Conform Control Deactivation");
  EXPECT_EQ(asked.text, c.check_all ? "Do you want to activate all controls?"
                                    : "Do you want to de-activate all controls?");
  EXPECT_EQ(asked.buttons, widgets::MessageButtons::OKCancel);
  EXPECT_EQ(asked.icon, widgets::MessageIcon::Question);
  EXPECT_EQ(Checks(), c.answer == widgets::MessageAnswer::OK ? c.checks : before);
  EXPECT_EQ(page.Changed(), c.changed);
  // Both rules stay active even after an agreed uncheck-all, as ticks wait for ApplyChanges().
  EXPECT_EQ(control.ResizeObjects()->Item("Text1")->Active(), kTrue);
  EXPECT_EQ(control.ResizeObjects()->Item("cmdGo.2")->Active(), kTrue);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PageButtonTest,
    ::testing::Values(ButtonCase{true, widgets::MessageAnswer::OK, {true, true}, true},
                      ButtonCase{true, widgets::MessageAnswer::Cancel, {}, false},
                      ButtonCase{false, widgets::MessageAnswer::OK, {false, false}, true},
                      ButtonCase{false, widgets::MessageAnswer::Cancel, {}, false}));

TEST_F(PageTest, EmptyListStillAsksAndMarksChanged) {
  // Keeps just the form, which gets no line. No answer is queued, so the test relies on the
  // message double's default counting as agreement.
  container.members().resize(1);
  Select();
  page.cmdCheckAll.Click();
  EXPECT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(page.lstControls.lines().empty());
  EXPECT_TRUE(page.Changed());
}

TEST_F(PageTest, TicksReachTheRulesOnlyOnApply) {
  container.reset_property_changed_count();
  page.ApplyChanges();  // nothing taken yet
  EXPECT_EQ(container.property_changed_count(), 0);
  Select();
  page.lstControls.DeveloperCheck("Text1", true);  // the tick it has: no change
  EXPECT_FALSE(page.Changed());
  page.lstControls.DeveloperCheck("Text1", false);
  EXPECT_TRUE(page.Changed());
  EXPECT_EQ(control.ResizeObjects()->Item("Text1")->Active(), kTrue);
  // Restarts the count so that the 1 expected below shows one notification for the whole apply,
  // though two rules are written.
  container.reset_property_changed_count();
  // The rule is turned off while its line stays ticked. Apply turns it on again, which shows that
  // it writes unchanged lines too.
  control.ResizeObjects()->Item("cmdGo.2")->SetActive(kFalse);
  page.ApplyChanges();
  EXPECT_EQ(control.ResizeObjects()->Item("Text1")->Active(), kFalse);
  EXPECT_EQ(control.ResizeObjects()->Item("cmdGo.2")->Active(), kTrue);  // every line is written
  EXPECT_EQ(container.property_changed_count(), 1);
}

TEST_F(PageTest, DoubleClickOpensTheDialogOwnedByThePageOnTheSelectedRule) {
  Select();
  page.lstControls.DoubleClick();  // no line selected: nothing
  EXPECT_TRUE(modal.showings().empty());
  EXPECT_FALSE(page.Changed());

  page.lstControls.Select("cmdGo.2");
  std::string caption;
  // Queued before the double click, since it runs while the dialog is showing and DoubleClick()
  // returns after it closes. OpenDialog() gives the dialog during that time and null afterwards,
  // so the caption is copied out here.
  modal.Then([&] {
    design::FrmDefineResize* dialog = page.OpenDialog();
    // A failed ASSERT leaves just this lambda, not the test, but it still prevents the null dialog
    // from being used.
    ASSERT_NE(dialog, nullptr);
    caption = dialog->window.caption;
    dialog->cmbHeightAction.Pick(":1");
    dialog->cmdOK.Click();
  });
  page.lstControls.DoubleClick();
  ASSERT_EQ(modal.showings().size(), 1u);
  EXPECT_EQ(modal.showings()[0].window, "frmDefineResize");
  EXPECT_EQ(modal.showings()[0].owner, "Controls");
  EXPECT_EQ(caption, "Resize and Position Settings For cmdGo(2)");
  EXPECT_EQ(page.OpenDialog(), nullptr);
  // OK in the dialog writes to the rule at once, without ApplyChanges(); the list is then rebuilt
  // with the same line selected and scrolled to.
  EXPECT_EQ(control.ResizeObjects()->Item("cmdGo.2")->HeightResizeAction(), btResizeWithForm);
  EXPECT_EQ(page.lstControls.lines()[1].sub_items[2], "Resize with Form");
  EXPECT_EQ(page.lstControls.selected(), "cmdGo.2");
  EXPECT_EQ(page.lstControls.scrolled_to(), "cmdGo.2");
  EXPECT_TRUE(page.Changed());
}

TEST_F(PageTest, CancelledDialogStillRebuildsAndDropsUnappliedTicks) {
  Select();
  page.lstControls.Select("Text1");
  // This tick is never applied, so the cmdGo.2 rule stays active and the rebuild after the dialog
  // reads it back as ticked.
  page.lstControls.DeveloperCheck("cmdGo.2", false);
  modal.Then([&] { page.OpenDialog()->cmdCancel.Click(); });
  page.lstControls.DoubleClick();
  EXPECT_EQ(Checks(), (std::vector<bool>{true, true}));
  EXPECT_TRUE(page.Changed());
}

TEST_F(PageTest, RebuildSelectsNoLineWhenTheSelectedOneIsGone) {
  Select();
  page.lstControls.Select("cmdGo.2");
  // Position 2 is cmdGo, the selected line's control. After the rebuild its key matches no line,
  // and the selection becomes empty instead of moving to Text1.
  container.members().erase(container.members().begin() + 2);
  Select();
  EXPECT_EQ(page.lstControls.selected(), std::nullopt);
  ASSERT_EQ(page.lstControls.lines().size(), 1u);
}

}  // namespace
}  // namespace fitwell::design_test
