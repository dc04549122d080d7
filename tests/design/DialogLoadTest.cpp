// What the definition dialog shows once it has loaded a rule.

#include "DialogFixture.h"

namespace fitwell::design_test {
namespace {

using Keys3 = std::vector<std::string>;
// The keys of a full action list and of one without its With Form item. Tests compare them in
// order, so the position of each item counts too.
const Keys3 kAll = {":0", ":1", ":2"};
const Keys3 kNoWithForm = {":0", ":2"};

struct ListState {
  std::string selected;
  bool enabled;
  Keys3 keys;
};

// The states are listed as height, top, width, left, while Actions is filled as width, height,
// top, left. In {0, 0, 0, 1} the left goes with the form, and it is the third state, the width,
// that is locked.
struct LoadCase {
  const char* what;
  Actions actions;
  ListState height, top, width, left;
};

class DialogLoadStateTest : public DialogTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(DialogLoadStateTest, ListsFollowTheRuleAndThePairConstraint) {
  const LoadCase& c = GetParam();
  SetActions(c.actions);
  Open([&](FrmDefineResize& d) {
    // Compares the selection, the enabled state and the remaining keys of one list; the trace
    // names the list in a failure.
    const auto check = [](const widgets::ImageCombo& list, const ListState& want) {
      SCOPED_TRACE(list.name);
      EXPECT_EQ(SelectedKey(list), want.selected);
      EXPECT_EQ(list.enabled, want.enabled);
      EXPECT_EQ(Keys(list), want.keys);
    };
    check(d.cmbHeightAction, c.height);
    check(d.cmbTopPosition, c.top);
    check(d.cmbWidthAction, c.width);
    check(d.cmbLeftPosition, c.left);
  });
}

// A partner With Form locks the other list but leaves its keys; a percentage partner takes ":1"
// out and leaves it enabled. An action outside the known range, such as 7, shows as Fixed. The
// last three rules hold pairs the dialog itself would not allow: with height 1 and top 2, for
// example, the height list has lost ":1" and ends with no selection, while the top list is locked
// on ":2".
INSTANTIATE_TEST_SUITE_P(Rules, DialogLoadStateTest,
                         ::testing::Values(LoadCase{"all fixed",
                                                    {0, 0, 0, 0},
                                                    {":0", true, kAll},
                                                    {":0", true, kAll},
                                                    {":0", true, kAll},
                                                    {":0", true, kAll}},
                                           LoadCase{"left with form",
                                                    {0, 0, 0, 1},
                                                    {":0", true, kAll},
                                                    {":0", true, kAll},
                                                    {":0", false, kAll},
                                                    {":1", true, kAll}},
                                           LoadCase{"height and top percentage",
                                                    {0, 2, 2, 0},
                                                    {":2", true, kNoWithForm},
                                                    {":2", true, kNoWithForm},
                                                    {":0", true, kAll},
                                                    {":0", true, kAll}},
                                           LoadCase{"width out of range",
                                                    {7, 0, 0, 0},
                                                    {":0", true, kAll},
                                                    {":0", true, kAll},
                                                    {":0", true, kAll},
                                                    {":0", true, kAll}},
                                           LoadCase{"with-form size, percentage position",
                                                    {0, 1, 2, 0},
                                                    {"(none)", true, kNoWithForm},
                                                    {":2", false, kAll},
                                                    {":0", true, kAll},
                                                    {":0", true, kAll}},
                                           LoadCase{"percentage size, with-form position",
                                                    {0, 2, 1, 0},
                                                    {":2", true, kAll},
                                                    {":0", true, kNoWithForm},
                                                    {":0", true, kAll},
                                                    {":0", true, kAll}},
                                           LoadCase{"with-form size, with-form position",
                                                    {0, 1, 1, 0},
                                                    {":0", false, kAll},
                                                    {":1", false, kAll},
                                                    {":0", true, kAll},
                                                    {":0", true, kAll}}),
                         [](const auto& test_info) {
                           // GoogleTest does not accept spaces or punctuation in the name of a
                           // parameterized test, so only letters and digits are kept: "left with
                           // form" becomes "leftwithform". The shortened names must still differ
                           // from each other.
                           std::string name;
                           for (const char* c = test_info.param.what; *c != '\0'; ++c) {
                             // The cast matters because isalnum is undefined for negative values
                             // other than EOF, which a plain char can hold.
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

TEST_F(DialogTest, AllFixedHidesEveryAmountAndDisablesEveryMinimumRow) {
  Open([](FrmDefineResize& d) {
    for (auto* label : {&d.lblTopPercentageAmount, &d.lblLeftPercentageAmount,
                        &d.lblHeightPercentageAmount, &d.lblWidthPercentageAmount}) {
      EXPECT_FALSE(label->visible) << label->name;
    }
    for (auto* list : {&d.cmbTopPercentageAmount, &d.cmbLeftPercentageAmount,
                       &d.cmbHeightPercentageAmount, &d.cmbWidthPercentageAmount}) {
      EXPECT_FALSE(list->visible) << list->name;
      // A hidden amount list already has ":75" selected, so it offers a choice as soon as a
      // percentage action shows it.
      EXPECT_EQ(SelectedKey(*list), ":75") << list->name;
    }
    for (auto* label :
         {&d.lblMinWidth, &d.lblMinHeight, &d.lblMinTop, &d.lblMinLeft, &d.lblMinWidthTwips,
          &d.lblMinHeightTwips, &d.lblMinTopTwips, &d.lblMinLeftTwips}) {
      EXPECT_FALSE(label->enabled) << label->name;
    }
    for (auto* box : d.boxes()) EXPECT_FALSE(box->enabled) << box->name;
    // The "Use Current" boxes stay usable even while the minimum row beside them is disabled.
    for (auto* check : d.checks()) EXPECT_TRUE(check->enabled) << check->name;
    EXPECT_EQ(d.window.focus, "cmbTopPosition");
  });
}

TEST_F(DialogTest, LeftWithFormEnablesOnlyTheLeftMinimumRow) {
  // The last value is the left action. With the width locked as its partner, the width's minimum
  // row has to stay disabled.
  SetActions({0, 0, 0, 1});
  Open([](FrmDefineResize& d) {
    EXPECT_TRUE(d.txtMinLeft.enabled);
    EXPECT_TRUE(d.lblMinLeft.enabled);
    EXPECT_FALSE(d.txtMinWidth.enabled);
  });
}

TEST_F(DialogTest, FocusStartsOnTheFirstUsableControlInKeyboardOrder) {
  // The two calls to Open work on separate dialogs, so the second focus does not depend on the
  // first. With the height going with the form, the focus has to pass over both the locked top
  // list and its hidden amount to reach the left list.
  SetActions({0, 0, 1, 0});  // cmbTopPosition stays usable; cmbHeightAction is disabled
  Open([](FrmDefineResize& d) { EXPECT_EQ(d.window.focus, "cmbTopPosition"); });
  SetActions({0, 1, 0, 0});  // cmbTopPosition disabled, its amount hidden
  Open([](FrmDefineResize& d) { EXPECT_EQ(d.window.focus, "cmbLeftPosition"); });
}

// The amount in the rule before the load, and the key the list must then have selected.
struct AmountCase {
  Amount stored;
  std::string selected;
};

class DialogAmountLoadTest : public DialogTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(DialogAmountLoadTest, PercentageAmountSelectsItsItemOrKeeps75) {
  // Makes the height a percentage, as its amount list and label are hidden otherwise.
  SetActions({0, 2, 0, 0});
  rule->SetHeightPercentageAmount(GetParam().stored);
  Open([&](FrmDefineResize& d) {
    EXPECT_TRUE(d.cmbHeightPercentageAmount.visible);
    EXPECT_TRUE(d.lblHeightPercentageAmount.visible);
    EXPECT_EQ(SelectedKey(d.cmbHeightPercentageAmount), GetParam().selected);
  });
}

// An amount without an item of its own leaves ":75" selected, as 0.4 does. The same goes for 1,
// the amount OK stores for a fixed axis.
INSTANTIATE_TEST_SUITE_P(Amounts, DialogAmountLoadTest,
                         ::testing::Values(AmountCase{0.6666f, ":66.66"},
                                           AmountCase{0.3333f, ":33.33"}, AmountCase{0.25f, ":25"},
                                           AmountCase{0.4f, ":75"}, AmountCase{1.0f, ":75"}));

struct NameCase {
  std::string object_name;
  std::string shown;
};

// Does without the fixture because the object name varies per case and no live control is needed.
// The part after the dot becomes the index, so "Text1.3" shows as "Text1(3)", while a name without
// a dot stays as it is.
TEST(DialogCaptionTest, ArrayMembersShowTheirIndexInParentheses) {
  for (const NameCase& c : {NameCase{"Text1.3", "Text1(3)"}, NameCase{"Text1", "Text1"}}) {
    ResizeObjects rules;
    auto rule =
        rules.Add(kInternal, c.object_name, nullptr, lftFixed, topFixed, rtFixed, btFixed, 0, 0);
    widgets::ScriptedModalHost modal;
    widgets::RecordingMessageBox messages;
    FrmDefineResize dialog(modal, messages);
    dialog.SetControl(rule);
    std::string caption, label;
    // The texts are copied while the dialog is shown, then compared after Show has returned.
    modal.Then([&] {
      caption = dialog.window.caption;
      label = dialog.lblControlName.caption;
    });
    dialog.Show(nullptr);
    EXPECT_EQ(caption, "Resize and Position Settings For " + c.shown);
    EXPECT_EQ(label, c.shown);
  }
}

TEST_F(DialogTest, UseCurrentAtLoadShowsTheLiveValueAndStoresItRounded) {
  // Lies exactly between two whole numbers, so the shown and the stored value differ: the box
  // shows "1234.5", and the rule gets the even neighbour 1234. The stored 10 must not appear in
  // the box.
  text1->geometry().height = 1234.5f;
  rule->SetUseCurrentHeight(kTrue);
  rule->SetMinimumHeightTwips(10);
  Open([&](FrmDefineResize& d) {
    EXPECT_EQ(d.txtMinHeight.text(), "1234.5");
    EXPECT_TRUE(d.chkUseCurrentHeight.value());
    EXPECT_EQ(d.txtMinWidth.text(), "1000");
    EXPECT_FALSE(d.chkUseCurrentWidth.value());
  });
  EXPECT_EQ(rule->MinimumHeightTwips(), 1234);  // written at load, kept though cancelled
}

TEST_F(DialogTest, UseCurrentWithoutLiveControlShowsTheStoredMinimumAndKeepsTheTick) {
  // Takes the live control away from the rule, leaving the load nothing to read a current width
  // from.
  rule->SetTargetControl(kInternal, nullptr);
  rule->SetUseCurrentWidth(kTrue);
  rule->SetMinimumWidthTwips(777);
  Open([&](FrmDefineResize& d) {
    EXPECT_EQ(d.txtMinWidth.text(), "777");
    EXPECT_TRUE(d.chkUseCurrentWidth.value());
    // Clearing and setting the tick tries the live value once more. With no control the text stays
    // at the stored minimum, the tick is kept, and the flag is off afterwards.
    d.chkUseCurrentWidth.SetValue(false);
    d.chkUseCurrentWidth.SetValue(true);
    EXPECT_EQ(d.txtMinWidth.text(), "777");
    EXPECT_TRUE(d.chkUseCurrentWidth.value());
    EXPECT_EQ(d.SettingFromCurrent(), kFalse);
  });
  EXPECT_EQ(rule->MinimumWidthTwips(), 777);
}

TEST_F(DialogTest, ControlLackingThePropertyShowsTheStoredMinimum) {
  // Here the control exists but has no Top value. The load must fall back to the stored minimum
  // and keep the tick, just as it does without any control.
  text1->geometry().top.reset();
  rule->SetUseCurrentTop(kTrue);
  rule->SetMinTopTwips(55);
  Open([&](FrmDefineResize& d) {
    EXPECT_EQ(d.txtMinTop.text(), "55");
    EXPECT_TRUE(d.chkUseCurrentTop.value());
  });
}

}  // namespace
}  // namespace fitwell::design_test
