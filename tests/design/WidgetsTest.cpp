// The headless widgets' own rules: keyed items, what code may do without running handlers, and
// what counts as a change.

#include <fitwell/design/widgets/CheckBox.h>
#include <fitwell/design/widgets/ImageCombo.h>
#include <fitwell/design/widgets/ListView.h>
#include <fitwell/design/widgets/TextBox.h>
#include <fitwell/host/Failure.h>

#include <gtest/gtest.h>

namespace fitwell::widgets {
namespace {

std::vector<std::string> Keys(const ImageCombo& list) {
  std::vector<std::string> keys;
  for (const auto& item : list.items()) keys.push_back(item.key);
  return keys;
}

TEST(ImageComboTest, KeyedInsertionRemovalAndSelectionFailWithoutChange) {
  ImageCombo list;
  int picks = 0;
  list.on_click = [&] { ++picks; };
  list.Add({":0", "Fixed", "Fixed"});
  list.Add({":2", "Percent", ""});
  // Positions count from one: 2 puts the new item between :0 and :2. With three items, adding at 5
  // and selecting 4 are both refused.
  list.Add({":1", "With", ""}, 2);
  EXPECT_EQ(Keys(list), (std::vector<std::string>{":0", ":1", ":2"}));
  EXPECT_THROW(list.Add({":1", "again", ""}, 1), Error);
  EXPECT_THROW(list.Add({":9", "far", ""}, 5), Error);
  EXPECT_THROW(list.Remove(":7"), Error);
  EXPECT_THROW(list.Select(":7"), Error);
  EXPECT_THROW(list.SelectPosition(4), Error);
  EXPECT_EQ(Keys(list), (std::vector<std::string>{":0", ":1", ":2"}));
  // The failed selections above left nothing selected.
  EXPECT_EQ(list.Selected(), nullptr);

  list.SelectPosition(3);
  list.Select(":1");
  EXPECT_EQ(picks, 0);  // code never runs the handler
  // Removing the first item moves :1 from position 2 to 1, so a selection kept as a bare position
  // would now point at :2.
  list.Remove(":0");
  ASSERT_NE(list.Selected(), nullptr);
  EXPECT_EQ(list.Selected()->key, ":1");  // the selection stays on its item
  list.Remove(":1");
  EXPECT_EQ(list.Selected(), nullptr);
  // Pick acts as the user, so unlike Select it runs the handler.
  list.Pick(":2");
  EXPECT_EQ(picks, 1);
}

TEST(ListViewTest, KeysAreUniqueAndCompareExactly) {
  ListView list;
  int ticks = 0;
  list.on_item_check = [&] { ++ticks; };
  list.Add({"Text1", "Text1", "Control", {}, false});
  EXPECT_THROW(list.Add({"Text1", "again", "", {}, false}), Error);
  EXPECT_THROW(list.DeveloperCheck("TEXT1", true), Error);
  EXPECT_THROW(list.Select("text1"), Error);
  list.Select("Text1");
  // Clearing the lines clears the selection with them, so no key is left pointing at a removed
  // line.
  list.Clear();
  EXPECT_EQ(list.selected(), std::nullopt);
  EXPECT_EQ(ticks, 0);
}

// The box starts unticked, so of the four calls the second and the fourth change it, which gives
// two.
TEST(CheckBoxTest, HandlerRunsOnEveryChangeAndOnlyThen) {
  CheckBox box;
  int changes = 0;
  box.on_change = [&] { ++changes; };
  box.SetValue(false);
  box.SetValue(true);
  box.SetValue(true);
  box.SetValue(false);
  EXPECT_EQ(changes, 2);
}

TEST(TextBoxTest, CodeIsNotCutAPasteIsAndTheSameTextIsNoChange) {
  TextBox box;
  box.max_length = 5;
  int changes = 0;
  box.on_change = [&] { ++changes; };
  // max_length is 5, yet all seven characters stay because code sets them.
  box.SetText("1234567");
  EXPECT_EQ(box.text(), "1234567");
  // Moves the caret off the end, so that the next SetText can be seen to bring it back to 7.
  box.KeyDown(kKeyHome);
  box.SetText("1234567");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box.caret(), 7u);  // the same text is no change, but the caret goes to its end
  // The paste replaces the whole text and is cut to five characters; this is the second and last
  // change, as the typed key is refused.
  box.Paste("abcdefgh");
  EXPECT_EQ(box.text(), "abcde");
  EXPECT_EQ(box.caret(), 5u);
  box.Type('x', 'X');  // full
  EXPECT_EQ(box.text(), "abcde");
  EXPECT_EQ(changes, 2);
}

// Letters give their capital's code in either case. Point and minus have codes of their own,
// because their character codes 46 and 45 are the Delete and Insert keys.
TEST(TextBoxTest, VirtualKeysOfTypedCharacters) {
  EXPECT_EQ(VirtualKeyOf('0'), 48);
  EXPECT_EQ(VirtualKeyOf('9'), 57);
  EXPECT_EQ(VirtualKeyOf('a'), 65);
  EXPECT_EQ(VirtualKeyOf('Z'), 90);
  EXPECT_EQ(VirtualKeyOf('.'), 190);
  EXPECT_EQ(VirtualKeyOf('-'), 189);
}

}  // namespace
}  // namespace fitwell::widgets
