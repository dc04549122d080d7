// The definition dialog while the developer works in it: the pair coupling of the action lists,
// the key filters of the minimum boxes and the "Use Current" boxes.

#include "../support/CaretCases.h"
#include "DialogFixture.h"

namespace fitwell::design_test {
namespace {

TEST_F(DialogTest, HeightWithFormLocksTopOnFixedAndFixedUnlocksIt) {
  Open([&](FrmDefineResize& d) {
    // Key ":1" is the With Form item and ":0" the Fixed one. Once the height moves with the form,
    // the top must be fixed, so its list is set to ":0" and locked, and only the height's minimum
    // row is usable.
    d.cmbHeightAction.Pick(":1");
    EXPECT_EQ(SelectedKey(d.cmbTopPosition), ":0");
    EXPECT_FALSE(d.cmbTopPosition.enabled);
    EXPECT_TRUE(d.txtMinHeight.enabled);
    EXPECT_FALSE(d.txtMinTop.enabled);
    EXPECT_FALSE(d.cmbHeightPercentageAmount.visible);
    EXPECT_FALSE(d.cmbTopPercentageAmount.visible);

    d.cmbHeightAction.Pick(":0");
    EXPECT_TRUE(d.cmbTopPosition.enabled);
    std::vector<std::string> texts;
    for (const auto& item : d.cmbTopPosition.items()) texts.push_back(item.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Fixed", "Position With Form", "Position % of Form"}));
  });
}

TEST_F(DialogTest, WidthPercentageTakesWithFormFromLeftUntilWidthIsFixedAgain) {
  Open([&](FrmDefineResize& d) {
    d.cmbWidthAction.Pick(":2");
    EXPECT_TRUE(d.lblWidthPercentageAmount.visible);
    EXPECT_TRUE(d.cmbWidthPercentageAmount.visible);
    // A percentage on one side of the pair does not lock the other list; it only takes the With
    // Form item ":1" out of it.
    EXPECT_EQ(Keys(d.cmbLeftPosition), (std::vector<std::string>{":0", ":2"}));

    d.cmbWidthAction.Pick(":0");
    // An assertion that stops the test, because the next check indexes the second item. The
    // returned item must be back between ":0" and ":2" and match in all its fields, not only in
    // its key.
    ASSERT_EQ(Keys(d.cmbLeftPosition), (std::vector<std::string>{":0", ":1", ":2"}));
    EXPECT_EQ(d.cmbLeftPosition.items()[1],
              (widgets::ComboItem{":1", "Position With Form", "WidthWithForm"}));
  });
}

TEST_F(DialogTest, TopWithFormLocksHeightAndTopPercentageFreesItWithoutWithForm) {
  Open([&](FrmDefineResize& d) {
    d.cmbTopPosition.Pick(":1");
    EXPECT_FALSE(d.cmbHeightAction.enabled);
    EXPECT_EQ(SelectedKey(d.cmbHeightAction), ":0");
    // Going straight from With Form to percentage must undo the lock and remove ":1" from the
    // height list in the same step.
    d.cmbTopPosition.Pick(":2");
    EXPECT_TRUE(d.cmbHeightAction.enabled);
    EXPECT_EQ(Keys(d.cmbHeightAction), (std::vector<std::string>{":0", ":2"}));
  });
}

TEST_F(DialogTest, HiddenAmountKeepsItsSelection) {
  Open([&](FrmDefineResize& d) {
    d.cmbTopPosition.Pick(":2");
    d.cmbTopPercentageAmount.Pick(":33.33");
    d.cmbTopPosition.Pick(":0");
    EXPECT_FALSE(d.cmbTopPercentageAmount.visible);
    d.cmbTopPosition.Pick(":2");
    EXPECT_EQ(SelectedKey(d.cmbTopPercentageAmount), ":33.33");
  });
}

TEST_F(DialogTest, DisabledOrHiddenListsAndAbsentKeysCannotBePicked) {
  Open([&](FrmDefineResize& d) {
    // Sets up the disabled and the hidden list for the next two picks; the width pick further down
    // removes ":1" from the left list. Each refused pick must throw and leave the selection as it
    // was.
    d.cmbHeightAction.Pick(":1");
    EXPECT_THROW(d.cmbTopPosition.Pick(":2"), Error);           // disabled
    EXPECT_THROW(d.cmbTopPercentageAmount.Pick(":50"), Error);  // hidden
    d.cmbWidthAction.Pick(":2");
    EXPECT_THROW(d.cmbLeftPosition.Pick(":1"), Error);  // removed
    EXPECT_EQ(SelectedKey(d.cmbTopPosition), ":0");
    EXPECT_EQ(SelectedKey(d.cmbLeftPosition), ":0");
  });
}

// The name of a box, the characters typed into it one by one, and the text it must then show.
struct TypingCase {
  const char* box;
  std::string typed;
  std::string text;
};

class DialogTypingTest : public DialogTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(DialogTypingTest, FiltersAndTheFiveCharacterLimit) {
  SetActions({2, 2, 2, 2});  // every minimum row enabled
  Open([&](FrmDefineResize& d) {
    widgets::TextBox& box = *d.FindBox(GetParam().box);
    // The box loads with "1000", which would otherwise use up four of the five characters.
    box.SetText("");
    Type(box, GetParam().typed);
    EXPECT_EQ(box.text(), GetParam().text);
  });
}

// The size boxes keep digits only, so "-4.5e" becomes "45". The position boxes also let signs,
// points and letters through: "12a3" stays whole, and "-1.5e3x" ends after five characters as
// "-1.5e".
INSTANTIATE_TEST_SUITE_P(Boxes, DialogTypingTest,
                         ::testing::Values(TypingCase{"txtMinHeight", "12a3", "123"},
                                           TypingCase{"txtMinWidth", "-4.5e", "45"},
                                           TypingCase{"txtMinWidth", "1234567", "12345"},
                                           TypingCase{"txtMinTop", "12a3", "12a3"},
                                           TypingCase{"txtMinLeft", "-1.5e3x", "-1.5e"}));

class DialogCaretTest : public DialogTest,
                        public ::testing::WithParamInterface<test_support::CaretCase> {};

TEST_P(DialogCaretTest, KeysEditAtTheCaret) {
  SetActions({1, 1, 0, 0});  // both minimum size boxes enabled
  // Set before Open, since the load puts this minimum into the box as the text the strokes start
  // from.
  rule->SetMinimumWidthTwips(test_support::kLoadedMinimumWidth);
  Open([&](FrmDefineResize& d) {
    widgets::TextBox& box = d.txtMinWidth;
    d.window.focus = box.name;
    for (const test_support::Stroke& stroke : GetParam().strokes) {
      switch (stroke.kind) {
        case test_support::Stroke::Kind::kType:
          Type(box, stroke.text);
          break;
        case test_support::Stroke::Kind::kKey:
          box.KeyDown(stroke.key_code);
          break;
        // The height box serves as the other stop for the focus, which is why the actions above
        // enable both size boxes.
        case test_support::Stroke::Kind::kFocusAwayAndBack:
          d.window.focus = d.txtMinHeight.name;
          d.window.focus = box.name;
          break;
      }
    }
    // Text and caret are checked together, as an edit in the wrong place can still leave one of
    // them right.
    EXPECT_EQ(box.text(), GetParam().text);
    EXPECT_EQ(box.caret(), GetParam().caret);
  });
}

INSTANTIATE_TEST_SUITE_P(MinimumWidth, DialogCaretTest,
                         ::testing::ValuesIn(test_support::CaretCases()),
                         [](const auto& test_info) { return test_info.param.name; });

TEST_F(DialogTest, TextTheDialogSetsPutsTheCaretAtTheEnd) {
  SetActions({1, 0, 0, 0});
  Open([&](FrmDefineResize& d) {
    widgets::TextBox& box = d.txtMinWidth;
    EXPECT_EQ(box.caret(), box.text().size());  // the load
    // Moves the caret to the start, so that the tick below has to bring it to the end: "1200" has
    // four characters, hence 4.
    box.KeyDown(widgets::kKeyHome);
    d.chkUseCurrentWidth.SetValue(true);
    EXPECT_EQ(box.text(), "1200");
    EXPECT_EQ(box.caret(), 4u);
    box.KeyDown(widgets::kKeyHome);
    // Pasted at the start, two characters leave the caret at 2 and not at the end of the text.
    box.Paste("56");
    EXPECT_EQ(box.caret(), 2u);
  });
}

TEST_F(DialogTest, KeypadDigitIsCancelledAsAKeyAndPassesAsACharacter) {
  SetActions({1, 0, 0, 0});
  Open([&](FrmDefineResize& d) {
    widgets::TextBox& box = d.txtMinWidth;
    box.SetText("9");
    // Passes the keypad's key code apart from the character, where the Type helper would derive
    // the code from the character. The 7 lands behind the 9 because SetText leaves the caret at
    // the end.
    box.Type('7', 103);
    EXPECT_EQ(box.text(), "97");
  });
}

TEST_F(DialogTest, DisabledBoxTakesNoInput) {
  // The fixture's rule has every axis fixed, so the minimum boxes are disabled without any further
  // setup. Typing, keys and pasting must all throw and leave the loaded "1000".
  Open([&](FrmDefineResize& d) {
    EXPECT_THROW(d.txtMinHeight.Type('1', '1'), Error);
    EXPECT_THROW(d.txtMinHeight.KeyDown(widgets::kKeyBackspace), Error);
    EXPECT_THROW(d.txtMinHeight.Paste("12"), Error);
    EXPECT_EQ(d.txtMinHeight.text(), "1000");
  });
}

TEST_F(DialogTest, UseCurrentWritesTheLiveValueAndHandEditingDropsIt) {
  // Differs from the stored minimum of 1000 and from the fixture's width of 1200, so "2400" can
  // only come from the live control.
  text1->geometry().width = 2400;
  SetActions({1, 0, 0, 0});
  Open([&](FrmDefineResize& d) {
    d.chkUseCurrentWidth.SetValue(true);
    EXPECT_EQ(d.txtMinWidth.text(), "2400");
    EXPECT_TRUE(d.chkUseCurrentWidth.value());
    // The flag must be off again once the tick has been handled; the digit typed next counts as
    // editing by hand and clears the tick.
    EXPECT_EQ(d.SettingFromCurrent(), kFalse);
    Type(d.txtMinWidth, "5");
    EXPECT_FALSE(d.chkUseCurrentWidth.value());
    // Ticking again replaces the edited text with the live value; clearing the tick leaves that
    // text in place.
    d.chkUseCurrentWidth.SetValue(true);
    d.chkUseCurrentWidth.SetValue(false);
    EXPECT_EQ(d.txtMinWidth.text(), "2400");
  });
  EXPECT_EQ(rule->UseCurrentWidth(), kFalse);  // nothing reaches the rule without OK
}

}  // namespace
}  // namespace fitwell::design_test
