// OK, Cancel, the close command and Reset of the definition dialog.

#include "DialogFixture.h"

namespace fitwell::design_test {
namespace {

TEST_F(DialogTest, OkStoresWhatTheDialogShows) {
  // The four numbers are the actions for width, height, top and left, where 0 is fixed, 1 follows
  // the form and 2 is a percentage of it. The rule thus starts with width and left as percentages,
  // and height resizing with the form.
  SetActions({2, 1, 0, 2});
  rule->SetWidthPercentageAmount(0.5f);
  Open([&](FrmDefineResize& d) {
    d.cmbLeftPosition.Pick(":2");
    d.cmbLeftPercentageAmount.Pick(":33.33");
    d.cmbWidthAction.Pick(":0");  // the hidden amount shows 50% but is not stored
    d.txtMinHeight.SetText("2400");
    d.txtMinLeft.SetText(" 2.5 ");
    // Ticking this after typing replaces the 2.5 in the box with the live Left of 300, so the
    // order of these two steps decides what OK stores.
    d.chkUseCurrentLeft.SetValue(true);
    d.txtMinTop.SetText("+2e3");  // a disabled row is stored too
    d.cmdOK.Click();
  });
  EXPECT_FALSE(still_open);
  EXPECT_EQ(rule->HeightResizeAction(), btResizeWithForm);
  EXPECT_EQ(rule->WidthResizeAction(), rtFixed);
  // An axis that does not use a percentage gets the amount 1, so the earlier 0.5 is overwritten
  // and not kept. The fixed top axis below ends with 1 in the same way.
  EXPECT_EQ(rule->WidthPercentageAmount(), 1.0f);
  EXPECT_EQ(rule->LeftPositionAction(), lftPositionPercentageOfForm);
  EXPECT_EQ(rule->LeftPercentageAmount(), 0.3333f);
  EXPECT_EQ(rule->TopPositionAction(), topFixed);
  EXPECT_EQ(rule->TopPercentageAmount(), 1.0f);
  EXPECT_EQ(rule->MinimumHeightTwips(), 2400);
  EXPECT_EQ(rule->MinTopTwips(), 2000);
  EXPECT_EQ(rule->UseCurrentLeft(), kTrue);
  EXPECT_EQ(rule->MinLeftTwips(), 300);  // the tick wrote the live Left
  EXPECT_EQ(rule->UseCurrentHeight(), kFalse);
}

// A key names a percentage and the rule stores its fraction, so :66.66 becomes 0.6666 and not two
// thirds.
TEST_F(DialogTest, OkStoresEachAmountAsItsFraction) {
  struct Case {
    std::string key;
    Amount stored;
  };
  for (const Case& c : {Case{":75", 0.75f}, Case{":66.66", 0.6666f}, Case{":50", 0.5f},
                        Case{":33.33", 0.3333f}, Case{":25", 0.25f}}) {
    // Every case writes to the same rule, so the actions are set again before each opening. Top
    // begins as a percentage, which puts its amount list in use.
    SetActions({0, 0, 2, 0});
    Open([&](FrmDefineResize& d) {
      d.cmbTopPercentageAmount.Pick(c.key);
      d.cmdOK.Click();
    });
    EXPECT_EQ(rule->TopPositionAction(), topPositionPercentageOfForm) << c.key;
    EXPECT_EQ(rule->TopPercentageAmount(), c.stored) << c.key;
  }
}

// Ties go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -0.5 becomes 0. A trailing point
// as in 7. is still accepted as a number.
TEST_F(DialogTest, OkRoundsMinimumsHalfToEven) {
  for (const auto& [text, stored] :
       std::vector<std::pair<std::string, Twips>>{{"2.5", 2}, {"3.5", 4}, {"-0.5", 0}, {"7.", 7}}) {
    Open([&, typed = text](FrmDefineResize& d) {
      d.txtMinLeft.SetText(typed);
      d.cmdOK.Click();
    });
    EXPECT_EQ(rule->MinLeftTwips(), stored) << text;
  }
}

// Pairs a text that must be refused with the box it is typed into and the word by which the
// message names that field.
struct RefusalCase {
  const char* box;
  std::string text;
  std::string field;
};

// DialogTest is a test fixture already, so the parameter comes in through WithParamInterface.
// TestWithParam would bring a second Test base class.
class DialogRefusalTest : public DialogTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DialogRefusalTest, OkRefusesABoxWithoutAWholeNumberAndWritesNothing) {
  SetActions({1, 0, 0, 0});
  Open([&](FrmDefineResize& d) {
    // A valid change made next to the bad text. It must not be stored either, which the check for
    // btFixed below confirms: OK stores everything or nothing.
    d.cmbHeightAction.Pick(":2");
    d.FindBox(GetParam().box)->SetText(GetParam().text);
    d.cmdOK.Click();
    EXPECT_EQ(d.window.focus, GetParam().box);
  });
  EXPECT_TRUE(still_open);
  ASSERT_EQ(messages.shown().size(), 1u);
  const widgets::Message& shown = messages.shown()[0].message;
  EXPECT_NE(shown.text.find("minimum " + GetParam().field), std::string::npos) << shown.text;
  EXPECT_EQ(shown.buttons, widgets::MessageButtons::OK);
  EXPECT_EQ(shown.icon, widgets::MessageIcon::Exclamation);
  EXPECT_EQ(rule->HeightResizeAction(), btFixed);
  EXPECT_EQ(rule->WidthResizeAction(), rtResizeWithForm);
}

// Covers an empty box, letters, two decimal points, a lone sign and an exponent without digits.
// 3e9 is a proper number but exceeds the 32-bit limit of 2147483647.
INSTANTIATE_TEST_SUITE_P(Texts, DialogRefusalTest,
                         ::testing::Values(RefusalCase{"txtMinWidth", "", "Width"},
                                           RefusalCase{"txtMinHeight", "abc", "Height"},
                                           RefusalCase{"txtMinTop", "3e9", "Top"},
                                           RefusalCase{"txtMinLeft", "1.2.3", "Left"},
                                           RefusalCase{"txtMinLeft", "-", "Left"},
                                           RefusalCase{"txtMinTop", "1e", "Top"}));

// Left is filled in first, yet Height is named, so the dialog's own checking order decides and not
// the order of typing. One message is shown even though two boxes are bad.
TEST_F(DialogTest, OnlyTheFirstFailingFieldIsNamed) {
  Open([&](FrmDefineResize& d) {
    d.txtMinLeft.SetText("x");
    d.txtMinHeight.SetText("y");
    d.cmdOK.Click();
    EXPECT_EQ(d.window.focus, "txtMinHeight");
  });
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_NE(messages.shown()[0].message.text.find("Height"), std::string::npos);
}

// An empty selection is refused like a bad number: the focus goes to the list and the dialog stays
// open. The rule keeps its actions, even the height action that the list could not show.
TEST_F(DialogTest, OkRefusesAnActionListWithoutSelection) {
  SetActions({0, 1, 2, 0});  // loads with no item selected in cmbHeightAction
  Open([&](FrmDefineResize& d) {
    d.cmdOK.Click();
    EXPECT_EQ(d.window.focus, "cmbHeightAction");
  });
  EXPECT_TRUE(still_open);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_NE(messages.shown()[0].message.text.find("Height"), std::string::npos);
  EXPECT_EQ(rule->HeightResizeAction(), btResizeWithForm);
  EXPECT_EQ(rule->TopPositionAction(), topPositionPercentageOfForm);
}

// Reset puts the four action lists back to their full choice with fixed selected, but leaves the
// typed minimums and the chosen amounts alone. Nothing reaches the rule until OK.
TEST_F(DialogTest, ResetThenOkStoresEveryAxisFixed) {
  SetActions({2, 1, 0, 2});
  rule->SetWidthPercentageAmount(0.25f);
  Open([&](FrmDefineResize& d) {
    d.txtMinWidth.SetText("4321");
    d.cmdReset.Click();
    EXPECT_TRUE(d.window.open);
    for (auto* list :
         {&d.cmbTopPosition, &d.cmbHeightAction, &d.cmbLeftPosition, &d.cmbWidthAction}) {
      EXPECT_EQ(SelectedKey(*list), ":0") << list->name;
      EXPECT_TRUE(list->enabled) << list->name;
      EXPECT_EQ(Keys(*list), (std::vector<std::string>{":0", ":1", ":2"})) << list->name;
    }
    EXPECT_FALSE(d.cmbWidthPercentageAmount.visible);
    // The hidden list still shows 25 after Reset, but OK stores 1 because the width is now fixed.
    EXPECT_EQ(SelectedKey(d.cmbWidthPercentageAmount), ":25");
    EXPECT_FALSE(d.txtMinWidth.enabled);
    EXPECT_EQ(d.txtMinWidth.text(), "4321");
    EXPECT_EQ(rule->WidthResizeAction(), rtResizePercentageOfForm);  // Reset writes nothing
    d.cmdOK.Click();
  });
  EXPECT_EQ(rule->WidthResizeAction(), rtFixed);
  EXPECT_EQ(rule->HeightResizeAction(), btFixed);
  EXPECT_EQ(rule->LeftPositionAction(), lftFixed);
  EXPECT_EQ(rule->TopPositionAction(), topFixed);
  for (Amount amount : {rule->WidthPercentageAmount(), rule->HeightPercentageAmount(),
                        rule->TopPercentageAmount(), rule->LeftPercentageAmount()}) {
    EXPECT_EQ(amount, 1.0f);
  }
  // The minimum typed before Reset is stored although its box is disabled by then.
  EXPECT_EQ(rule->MinimumWidthTwips(), 4321);
}

// Loading the dialog already writes to the rule when a current position is in use, and leaving
// without OK does not take that back. Edits made in the dialog are dropped by either way out.
TEST_F(DialogTest, CancelAndTheCloseCommandKeepWhatTheLoadLeft) {
  for (bool by_close_command : {false, true}) {
    text1->geometry().left = 640;
    rule->SetUseCurrentLeft(kTrue);
    // Put back to 0 on each pass, since the pass before left 640 here and the refresh would
    // otherwise go unproven.
    rule->SetMinLeftTwips(0);
    Open([&](FrmDefineResize& d) {
      d.cmbHeightAction.Pick(":1");
      d.txtMinHeight.SetText("9");
      if (by_close_command) {
        d.window.CloseCommand();
      } else {
        d.cmdCancel.Click();
      }
    });
    EXPECT_FALSE(still_open);
    EXPECT_EQ(rule->HeightResizeAction(), btFixed);
    EXPECT_EQ(rule->MinimumHeightTwips(), 1000);
    EXPECT_EQ(rule->MinLeftTwips(), 640);  // the load's refresh stays
  }
}

}  // namespace
}  // namespace fitwell::design_test
