/*
 * Checks how a Fitwell control's settings and resize rules are written to a property bag and read
 * back. One table of fields supplies the stored values, the getters and the fallbacks for missing
 * keys; the helpers around it write rule groups from that table and build the value lists that
 * loaded rules are compared with. The save tests fill a control through its setters and compare
 * the written entries in order, while most load tests build a bag by hand, load it and read the
 * rules. The table, SetFromTable and the helpers must be changed together.
 */
#include "ControlFixture.h"

#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace fitwell::control_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The eighteen fields of a rule group, in the order they are saved.
struct Field {
  // The key without its group prefix. It also names a test in MissingKeyTest, so it may hold only
  // letters, digits and underscores.
  const char* name;
  // A stored value that differs from what a new rule holds.
  BagValue stored;
  // What the rule holds when the key is missing; none when a missing key skips the group.
  std::optional<BagValue> when_missing;
  // Wraps a getter's result as a BagValue, so fields of different types fit into one vector and
  // compare with ==. The rows for actions convert to int32 because that is the type of their
  // stored value.
  std::function<BagValue(const ResizeObject&)> read;
};

// Built on the first call and kept for the rest of the program, so the references FieldNamed
// returns stay valid and the rows exist when gtest asks for the parameters of MissingKeyTest. The
// order of the rows is the order the save test expects of the keys.
const std::vector<Field>& Fields() {
  using R = const ResizeObject&;
  // Actions beyond 2 are stored unchecked; distinct values show a field read into another.
  static const std::vector<Field> fields = {
      {"Active", kFalse, kTrue, [](R r) -> BagValue { return r.Active(); }},
      {"HeightResizeAction", std::int32_t{2}, std::nullopt,
       [](R r) -> BagValue { return std::int32_t{r.HeightResizeAction()}; }},
      {"LeftPositionAction", std::int32_t{1}, std::nullopt,
       [](R r) -> BagValue { return std::int32_t{r.LeftPositionAction()}; }},
      {"MinimumHeightTwips", std::int32_t{375}, std::nullopt,
       [](R r) -> BagValue { return r.MinimumHeightTwips(); }},
      {"MinimumWidthTwips", std::int32_t{1500}, std::nullopt,
       [](R r) -> BagValue { return r.MinimumWidthTwips(); }},
      {"MinTopTwips", std::int32_t{240}, std::int32_t{0},
       [](R r) -> BagValue { return r.MinTopTwips(); }},
      {"MinLeftTwips", std::int32_t{120}, std::int32_t{0},
       [](R r) -> BagValue { return r.MinLeftTwips(); }},
      {"ObjectName", std::string("Text1"), std::nullopt,
       [](R r) -> BagValue { return r.ObjectName(); }},
      {"TopPositionAction", std::int32_t{3}, std::nullopt,
       [](R r) -> BagValue { return std::int32_t{r.TopPositionAction()}; }},
      {"WidthResizeAction", std::int32_t{4}, std::nullopt,
       [](R r) -> BagValue { return std::int32_t{r.WidthResizeAction()}; }},
      {"UseCurrentHeight", kTrue, kFalse, [](R r) -> BagValue { return r.UseCurrentHeight(); }},
      {"UseCurrentLeft", kTrue, kFalse, [](R r) -> BagValue { return r.UseCurrentLeft(); }},
      {"UseCurrentTop", kTrue, kFalse, [](R r) -> BagValue { return r.UseCurrentTop(); }},
      {"UseCurrentWidth", kTrue, kFalse, [](R r) -> BagValue { return r.UseCurrentWidth(); }},
      {"WidthPercentageAmount", 0.25f, 0.0f,
       [](R r) -> BagValue { return r.WidthPercentageAmount(); }},
      {"HeightPercentageAmount", 0.5f, 0.0f,
       [](R r) -> BagValue { return r.HeightPercentageAmount(); }},
      {"TopPercentageAmount", 0.75f, 0.0f, [](R r) -> BagValue { return r.TopPercentageAmount(); }},
      {"LeftPercentageAmount", 0.3333f, 0.0f,
       [](R r) -> BagValue { return r.LeftPercentageAmount(); }},
  };
  return fields;
}

// Position of a field in the table and so in the vectors of FieldValues and StoredValues: "Active"
// gives 0, "MinTopTwips" gives 5. An unknown name gives the table's size, 18, so only a name from
// the table may be used as an index.
std::size_t FieldIndex(std::string_view name) {
  const auto& fields = Fields();
  return static_cast<std::size_t>(
      std::find_if(fields.begin(), fields.end(),
                   [&](const Field& field) { return field.name == name; }) -
      fields.begin());
}

// Goes through at(), so a misspelt field name throws std::out_of_range instead of reading past the
// table.
const Field& FieldNamed(std::string_view name) {
  return Fields().at(FieldIndex(name));
}

using Entries = std::vector<std::pair<std::string, BagValue>>;

// Copies names and values into pairs in the bag's own order, so comparing two lists checks the
// order of the keys as well as their contents.
Entries EntriesOf(const InMemoryPropertyBag& bag) {
  Entries entries;
  for (const auto& entry : bag.entries()) entries.emplace_back(entry.name, entry.value);
  return entries;
}

// Group i with the stored values of the field table under the given name, leaving out one key.
void WriteTableGroup(PropertyBag& bag, std::int32_t i, const std::string& name,
                     std::string_view left_out = {}) {
  for (const Field& field : Fields()) {
    // One side is a string_view, so this compares characters and not the two pointers.
    if (field.name == left_out) continue;
    // The caller supplies the name because the table has a single one, "Text1". Groups sharing it
    // would count as duplicates, and loading would skip those after the first.
    const bool is_name = std::string_view(field.name) == "ObjectName";
    // Group 1 and the row "Active" give the key "0001Active".
    bag.Write(RuleGroupPrefix(i) + field.name, is_name ? BagValue(name) : field.stored);
  }
}

// Every field of the rule as the field table reads it.
std::vector<BagValue> FieldValues(const ResizeObject& rule) {
  std::vector<BagValue> values;
  for (const Field& field : Fields()) values.push_back(field.read(rule));
  return values;
}

// What FieldValues returns for a rule loaded from WriteTableGroup with the same name. Both follow
// the table's order, so a test can replace the one element at FieldIndex and leave the other
// seventeen as they are.
std::vector<BagValue> StoredValues(const std::string& name) {
  std::vector<BagValue> values;
  for (const Field& field : Fields()) {
    values.push_back(std::string_view(field.name) == "ObjectName" ? BagValue(name) : field.stored);
  }
  return values;
}

class PersistenceTest : public ControlFixture {
 protected:
  // Design mode is the starting point, so loading does not take hold of the form. A test that
  // needs a running form switches user mode on itself or asks Load for it.
  PersistenceTest() { container.set_user_mode(false); }

  // Gives a rule the stored values of the field table through its public setters.
  static void SetFromTable(ResizeObject& rule) {
    // These values repeat the stored column of the field table. The save test compares what they
    // lead to with StoredValues, so a value changed in only one of the two places fails there.
    // ObjectName has no line here, since AddRule already passes the name.
    rule.SetActive(kFalse);
    rule.SetHeightResizeAction(static_cast<HeightResizeActions>(2));
    rule.SetLeftPositionAction(static_cast<LeftPositionActions>(1));
    rule.SetMinimumHeightTwips(375);
    rule.SetMinimumWidthTwips(1500);
    rule.SetMinTopTwips(240);
    rule.SetMinLeftTwips(120);
    rule.SetTopPositionAction(static_cast<TopPositionActions>(3));
    rule.SetWidthResizeAction(static_cast<WidthResizeActions>(4));
    rule.SetUseCurrentHeight(kTrue);
    rule.SetUseCurrentLeft(kTrue);
    rule.SetUseCurrentTop(kTrue);
    rule.SetUseCurrentWidth(kTrue);
    rule.SetWidthPercentageAmount(0.25f);
    rule.SetHeightPercentageAmount(0.5f);
    rule.SetTopPercentageAmount(0.75f);
    // The same literal as in the table, so the float compares equal without a tolerance.
    rule.SetLeftPercentageAmount(0.3333f);
  }

  // Adds through the collection's internal member, hence the key, with the four fixed actions. The
  // returned pointer lets a test change the rule after it has joined the collection, which is how
  // the tests give it other values.
  std::shared_ptr<ResizeObject> AddRule(const std::string& name) {
    return control.ResizeObjects()->Add(kInternal, name, nullptr, lftFixed, topFixed, rtFixed,
                                        btFixed, 0, 0);
  }

  // The bag's settings with the given count and no groups yet.
  static InMemoryPropertyBag CountedBag(std::optional<std::int32_t> count) {
    // Copies the settings of a stored control without rules, leaving out its count, and then
    // writes the wanted one. The count is thereby independent of the groups a test adds, so it can
    // be too high, too low or absent. The first bag has a name so that it outlives the loop over
    // its entries.
    InMemoryPropertyBag bag = StoredControl({});
    InMemoryPropertyBag counted;
    for (const auto& entry : bag.entries()) {
      if (entry.name != "ResizeObjectCount") counted.Write(entry.name, entry.value);
    }
    // None leaves the key out altogether, which is not the same input as a count of zero.
    if (count) counted.Write("ResizeObjectCount", *count);
    return counted;
  }
};

// Saving ------------------------------------------------------------------------------------------

TEST_F(PersistenceTest, SaveWritesTheSettingsThenEighteenKeysPerRuleInOrderWithTheirTypes) {
  control.InitProperties();
  // The four sizes differ from the 6000 by 4000 and 15360 by 11520 that InitProperties puts there,
  // so an entry still holding a default would show.
  control.SetMinFormSizeX(6100);
  control.SetMinFormSizeY(4100);
  control.SetMaxFormSizeX(15000);
  control.SetMaxFormSizeY(11000);
  control.SetEnforceFormSize(kFalse);
  // This can follow the maximum sizes because only a true value copies the screen size over them.
  control.SetUseScreenSizeAsMax(kFalse);
  SetFromTable(*AddRule("Text1"));
  SetFromTable(*AddRule("Command1.0"));
  InMemoryPropertyBag bag;

  control.WriteProperties(bag);

  // Nine settings, the count being the last, then two groups of eighteen keys: 45 entries in all.
  // Enabled and UseCurrentFormSizeAsMin keep the true value from InitProperties, while the other
  // two flags were set to false.
  Entries expected = {{"Enabled", kTrue},
                      {"EnforceFormSize", kFalse},
                      {"UseCurrentFormSizeAsMin", kTrue},
                      {"MinFormSizeX", Twips{6100}},
                      {"MinFormSizeY", Twips{4100}},
                      {"MaxFormSizeX", Twips{15000}},
                      {"MaxFormSizeY", Twips{11000}},
                      {"UseScreenSizeAsMax", kFalse},
                      {"ResizeObjectCount", std::int32_t{2}}};
  // The prefixes are spelled out instead of taken from RuleGroupPrefix, so a change in the saved
  // key format fails here even if that function changes with it.
  for (const auto& [prefix, name] : {std::pair{"0001", "Text1"}, std::pair{"0002", "Command1.0"}}) {
    const auto values = StoredValues(name);
    for (std::size_t f = 0; f < Fields().size(); ++f) {
      expected.emplace_back(std::string(prefix) + Fields()[f].name, values[f]);
    }
  }
  EXPECT_EQ(EntriesOf(bag), expected);
}

TEST_F(PersistenceTest, ControlWithoutRulesSavesACountOfZeroAndNoGroups) {
  InMemoryPropertyBag bag;
  control.WriteProperties(bag);

  // Eight settings and the count. The assertion also stops the test before back() could be called
  // on an empty list.
  ASSERT_EQ(bag.entries().size(), 9u);
  EXPECT_EQ(bag.entries().back().name, "ResizeObjectCount");
  EXPECT_EQ(bag.entries().back().value, BagValue(std::int32_t{0}));
}

TEST_F(PersistenceTest, SaveAndLoadKeepEverySettingAndRuleInOrder) {
  control.InitProperties();
  // Sizes that differ from what the two flags' setters would put there on loading.
  control.SetMinFormSizeX(6100);
  control.SetMaxFormSizeY(11000);
  // The three rules differ in kind: one with every table value, one with two changes and one with
  // a single action. Fields mixed up between rules, or rules in another order, make the lists at
  // the end differ.
  const auto first = AddRule("Text1");
  SetFromTable(*first);
  const auto second = AddRule("Command1.1");
  second->SetUseCurrentLeft(kTrue);
  second->SetWidthPercentageAmount(100);
  AddRule("Gone1")->SetTopPositionAction(topPositionPercentageOfForm);
  InMemoryPropertyBag bag;
  control.WriteProperties(bag);

  // A second container over the same members, so the flag setters that run during loading find the
  // same form. The sizes not set by hand can then be compared between the two controls.
  WatchedContainer other_container(container.shared_members());
  other_container.set_user_mode(false);
  Fitwell loaded(other_container);
  loaded.ReadProperties(bag);

  EXPECT_EQ(loaded.Enabled(), control.Enabled());
  EXPECT_EQ(loaded.EnforceFormSize(), control.EnforceFormSize());
  EXPECT_EQ(loaded.UseCurrentFormSizeAsMin(), control.UseCurrentFormSizeAsMin());
  EXPECT_EQ(loaded.UseScreenSizeAsMax(), control.UseScreenSizeAsMax());
  EXPECT_EQ(loaded.MinFormSizeX(), 6100);
  EXPECT_EQ(loaded.MinFormSizeY(), control.MinFormSizeY());
  EXPECT_EQ(loaded.MaxFormSizeX(), control.MaxFormSizeX());
  EXPECT_EQ(loaded.MaxFormSizeY(), 11000);
  // Collected in the collection's order, so the comparison covers the order of the rules too.
  std::vector<RuleFields> loaded_rules;
  for (const auto& rule : *loaded.ResizeObjects()) loaded_rules.push_back(PublicFields(*rule));
  EXPECT_EQ(loaded_rules, AllRuleFields());
}

// Group numbers are padded to four digits and simply grow to five from 10000 on: 1 gives "0001",
// 9999 stays at four digits and 10000 gives "10000".
TEST_F(PersistenceTest, TenThousandthRuleKeysBeginWith10000) {
  for (int i = 1; i <= 10000; ++i) AddRule("Rule" + std::to_string(i));
  InMemoryPropertyBag bag;
  control.WriteProperties(bag);

  EXPECT_TRUE(bag.Contains("0001Active"));
  EXPECT_TRUE(bag.Contains("9999ObjectName"));
  EXPECT_TRUE(bag.Contains("10000Active"));
  EXPECT_FALSE(bag.Contains("010000Active"));

  // Loads into the control that still holds the ten thousand rules. A count of 10000 and not 20000
  // shows that they were replaced, and the last name shows that the five-digit keys were found.
  Load(bag, false);
  ASSERT_EQ(control.ResizeObjects()->Count(), 10000);
  EXPECT_EQ(control.ResizeObjects()->Item(10000)->ObjectName(), "Rule10000");
}

// Loading the groups ------------------------------------------------------------------------------

struct CountCase {
  // Becomes the last part of the test's name, so it has to be a valid gtest name without spaces.
  const char* title;
  // The stored ResizeObjectCount; none leaves the key out.
  std::optional<std::int32_t> count;
  // The numbers of the groups actually written, whatever the count says.
  std::vector<std::int32_t> groups;
  std::vector<std::string> loaded;
};

class GroupCountTest : public PersistenceTest, public ::testing::WithParamInterface<CountCase> {};

// A gap does not end the loading: with a count of 4 and groups 1, 3 and 4, the missing group 2 is
// passed over and the later two still load. Without a count nothing loads, even though groups are
// present.
TEST_P(GroupCountTest, LoadsThePresentGroupsUpToTheCount) {
  InMemoryPropertyBag bag = CountedBag(GetParam().count);
  for (const std::int32_t i : GetParam().groups) {
    WriteGroup(bag, i, {.name = "Rule" + std::to_string(i)});
  }

  Load(bag, false);

  EXPECT_THAT(RuleNames(), ElementsAreArray(GetParam().loaded));
}

// HugeCount stores the largest int32. Loading has to cope with a count far beyond the groups, and
// an int32 counter compared with <= could not pass that value without overflowing.
INSTANTIATE_TEST_SUITE_P(
    Counts, GroupCountTest,
    ::testing::Values(CountCase{"NoCount", std::nullopt, {1, 2}, {}},
                      CountCase{"Zero", 0, {1, 2}, {}},
                      CountCase{"MissingGroup", 4, {1, 3, 4}, {"Rule1", "Rule3", "Rule4"}},
                      CountCase{"GroupsBeyondCount", 1, {1, 2}, {"Rule1"}},
                      CountCase{"HugeCount", 2147483647, {1, 2, 3}, {"Rule1", "Rule2", "Rule3"}}),
    [](const auto& test) { return test.param.title; });

class DuplicateNameTest : public PersistenceTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(DuplicateNameTest, LowerGroupWinsAndTheOtherIsSkippedWhole) {
  // The second group differs from the first in action, minimum and Active, so a value leaking from
  // the skipped group into the kept rule shows in one of the checks below. Text2 shows that
  // loading goes on after the duplicate.
  InMemoryPropertyBag bag =
      StoredControl({{.name = "Text1", .left_action = 1, .min_left = 100},
                     {.name = GetParam(), .left_action = 2, .min_left = 200, .active = kFalse},
                     {.name = "Text2"}});

  Load(bag, false);

  EXPECT_THAT(RuleNames(), ElementsAre("Text1", "Text2"));
  const auto text1_rule = control.ResizeObjects()->Item("Text1");
  EXPECT_EQ(text1_rule->LeftPositionAction(), 1);
  EXPECT_EQ(text1_rule->MinLeftTwips(), 100);
  EXPECT_EQ(text1_rule->Active(), kTrue);
}

// The first group is always "Text1"; the equal, upper-case and lower-case spellings show that
// names are matched without regard to case.
INSTANTIATE_TEST_SUITE_P(Names, DuplicateNameTest, ::testing::Values("Text1", "TEXT1", "text1"));

// The parameter is a whole row of the field table, so a new row brings its own test.
class MissingKeyTest : public PersistenceTest, public ::testing::WithParamInterface<Field> {};

// A key read before the rule is added skips the group whole; any other leaves what a rule made by
// the collection holds. The groups around it are not touched.
TEST_P(MissingKeyTest, SkipsTheGroupOrLeavesTheNewRuleValue) {
  InMemoryPropertyBag bag = CountedBag(3);
  WriteTableGroup(bag, 1, "Text1");
  WriteTableGroup(bag, 2, "Text2", GetParam().name);
  WriteTableGroup(bag, 3, "Text3");

  Load(bag, false);

  const auto& rules = *control.ResizeObjects();
  if (!GetParam().when_missing) {
    EXPECT_THAT(RuleNames(), ElementsAre("Text1", "Text3"));
  } else {
    ASSERT_THAT(RuleNames(), ElementsAre("Text1", "Text2", "Text3"));
    // Only the left-out field may differ from the stored values. Without "MinTopTwips", for
    // example, element 5 becomes 0 instead of 240.
    auto expected = StoredValues("Text2");
    expected[FieldIndex(GetParam().name)] = *GetParam().when_missing;
    EXPECT_EQ(FieldValues(*rules.Item("Text2")), expected);
  }
  EXPECT_EQ(FieldValues(*rules.Item("Text1")), StoredValues("Text1"));
  EXPECT_EQ(FieldValues(*rules.Item("Text3")), StoredValues("Text3"));
}

// Seven rows have no fallback: the name, the four actions and the two minimum sizes. Those tests
// expect two rules, and the other eleven expect three.
INSTANTIATE_TEST_SUITE_P(Fields, MissingKeyTest, ::testing::ValuesIn(Fields()),
                         [](const auto& test) { return std::string(test.param.name); });

struct ConversionCase {
  // Must be a name from the field table, or FieldNamed throws.
  const char* field;
  BagValue stored;
  // What the field reads after loading; none when the group is skipped.
  std::optional<BagValue> loaded;
};

class ConversionTest : public PersistenceTest,
                       public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionTest, ConvertsToTheFieldsTypeOrSkipsTheStep) {
  InMemoryPropertyBag bag = CountedBag(1);
  WriteTableGroup(bag, 1, "Text1");
  // The group is written complete first, then this one key again with the value under test, so
  // nothing else can be the reason for a skipped group.
  bag.Write(std::string("0001") + GetParam().field, GetParam().stored);

  Load(bag, false);

  if (!GetParam().loaded) {
    EXPECT_EQ(control.ResizeObjects()->Count(), 0);
  } else {
    // Item counts from 1, and the assertion keeps it from being asked for a rule that is not
    // there.
    ASSERT_EQ(control.ResizeObjects()->Count(), 1);
    EXPECT_EQ(FieldNamed(GetParam().field).read(*control.ResizeObjects()->Item(1)),
              *GetParam().loaded);
  }
}

// Numbers convert into each other, rounding halves to even; a string is no number and a number no
// string.
INSTANTIATE_TEST_SUITE_P(
    Values, ConversionTest,
    ::testing::Values(ConversionCase{"WidthPercentageAmount", std::int32_t{2}, 2.0f},
                      ConversionCase{"MinTopTwips", 120.5f, std::int32_t{120}},
                      ConversionCase{"MinTopTwips", 121.5f, std::int32_t{122}},
                      ConversionCase{"MinimumWidthTwips", 1500.5f, std::int32_t{1500}},
                      ConversionCase{"MinLeftTwips", std::string("120"), std::int32_t{0}},
                      ConversionCase{"WidthPercentageAmount", std::string("0.5"), 0.0f},
                      ConversionCase{"Active", std::int32_t{0}, kFalse},
                      ConversionCase{"UseCurrentTop", std::string("True"), kFalse},
                      ConversionCase{"LeftPositionAction", std::string("1"), std::nullopt},
                      ConversionCase{"ObjectName", std::int32_t{5}, std::nullopt}));

TEST_F(PersistenceTest, LoadReplacesTheRulesTheControlHeld) {
  container.set_user_mode(true);
  Load(StoredControl({{.name = "Text1", .left_action = 1}}));
  form->RaiseLoad();
  // Holding this pointer keeps the old rule alive during the second load, so its address cannot be
  // reused and the inequality below really means another object.
  const auto before = control.ResizeObjects()->Item("Text1");
  // Values other than 0, so a hold carried over to the new rule would be seen.
  before->SetLeftHoldUntil(kInternal, 7000);
  before->SetWidthHoldUntil(kInternal, 7000);

  // No load event follows, so the new rule must still be without a target control, although the
  // stored name matches the old one.
  control.ReadProperties(StoredControl({{.name = "Text1", .left_action = 1}}));

  EXPECT_THAT(RuleNames(), ElementsAre("Text1"));
  const auto after = control.ResizeObjects()->Item("Text1");
  EXPECT_NE(after, before);
  EXPECT_EQ(after->TargetControl(kInternal), nullptr);
  EXPECT_EQ(after->LeftHoldUntil(kInternal), 0);
  EXPECT_EQ(after->TopHoldUntil(kInternal), 0);
  EXPECT_EQ(after->WidthHoldUntil(kInternal), 0);
  EXPECT_EQ(after->HeightHoldUntil(kInternal), 0);
}

// Loading the settings ----------------------------------------------------------------------------

TEST_F(PersistenceTest, EmptyBagLeavesTheSettingsOfAFreshControl) {
  // InitProperties has not run, so false flags and zero sizes are what the control is constructed
  // with. An empty bag does not bring in the defaults of a new control, such as a minimum of 6000
  // by 4000.
  control.ReadProperties(InMemoryPropertyBag{});

  EXPECT_EQ(control.Enabled(), kFalse);
  EXPECT_EQ(control.EnforceFormSize(), kFalse);
  EXPECT_EQ(control.UseCurrentFormSizeAsMin(), kFalse);
  EXPECT_EQ(control.UseScreenSizeAsMax(), kFalse);
  EXPECT_EQ(control.MinFormSizeX(), 0);
  EXPECT_EQ(control.MinFormSizeY(), 0);
  EXPECT_EQ(control.MaxFormSizeX(), 0);
  EXPECT_EQ(control.MaxFormSizeY(), 0);
  EXPECT_THAT(RuleNames(), IsEmpty());
}

// The flags' setters run before the sizes are read: a stored size wins, a missing one leaves what
// the setter put there.
TEST_F(PersistenceTest, StoredSizesReplaceWhatTheFlagSettersSet) {
  InMemoryPropertyBag bag;
  bag.Write("UseScreenSizeAsMax", kTrue);
  bag.Write("UseCurrentFormSizeAsMin", kTrue);
  bag.Write("MaxFormSizeX", Twips{12000});
  bag.Write("MinFormSizeY", Twips{3000});

  control.ReadProperties(bag);

  // The screen flag puts 15360 by 11520 and the stored 12000 replaces the first; the form flag
  // puts 6000 by 4000 and the stored 3000 replaces the second.
  EXPECT_EQ(control.MaxFormSizeX(), 12000);
  EXPECT_EQ(control.MaxFormSizeY(), 11520);
  EXPECT_EQ(control.MinFormSizeX(), 6000);
  EXPECT_EQ(control.MinFormSizeY(), 3000);
}

TEST_F(PersistenceTest, SettingsConvertOrKeepTheirFreshValue) {
  InMemoryPropertyBag bag;
  bag.Write("Enabled", std::string("True"));
  bag.Write("EnforceFormSize", std::int32_t{1});
  bag.Write("MinFormSizeX", 6000.5f);
  bag.Write("MinFormSizeY", std::string("4000"));

  control.ReadProperties(bag);

  // The string "True" is not converted, so Enabled stays false, whereas the int32 1 becomes kTrue,
  // which is -1. The size 6000.5 rounds to the even 6000, and the string "4000" leaves the fresh
  // 0.
  EXPECT_EQ(control.Enabled(), kFalse);
  EXPECT_EQ(control.EnforceFormSize(), kTrue);
  EXPECT_EQ(control.MinFormSizeX(), 6000);
  EXPECT_EQ(control.MinFormSizeY(), 0);
}

struct LoadModeCase {
  const char* title;
  bool running;
  // A Boolean and not a bool, so that a case can store 1, which is neither kTrue nor kFalse.
  Boolean enforce_form_size;
  // Whether the size limit procedure is expected on the window after loading.
  bool hooked;
};

class LoadModeTest : public PersistenceTest, public ::testing::WithParamInterface<LoadModeCase> {};

// Only a running form is taken hold of, and enforced only when EnforceFormSize is exactly true.
TEST_P(LoadModeTest, TakesHoldOfARunningFormAndStartsEnforcement) {
  const LoadModeCase& c = GetParam();

  Load(StoredControl({}, kTrue, c.enforce_form_size), c.running);

  EXPECT_EQ(FitwellInternals::HostForm(control), c.running ? form.get() : nullptr);
  // One subscription for a running form and none in design mode, where the control must not react
  // to the form.
  EXPECT_EQ(form->subscriber_count(), c.running ? 1u : 0u);
  EXPECT_EQ(container.windows().InstalledProcedure(hwnd),
            c.hooked ? SizeLimitProcedure() : container.windows().OwnProcedure(hwnd));
  // Enabled is stored without its setter: nothing is synchronised.
  EXPECT_EQ(control.RulesSynchronised(), kFalse);
}

// RunningEnforcedAsOne stores a Boolean 1 and is not enforced, unlike the int32 1 in the settings
// test above, which loads as kTrue.
INSTANTIATE_TEST_SUITE_P(Modes, LoadModeTest,
                         ::testing::Values(LoadModeCase{"Designed", false, kTrue, false},
                                           LoadModeCase{"Running", true, kTrue, true},
                                           LoadModeCase{"RunningNotEnforced", true, kFalse, false},
                                           LoadModeCase{"RunningEnforcedAsOne", true, Boolean{1},
                                                        false}),
                         [](const auto& test) { return test.param.title; });

}  // namespace
}  // namespace fitwell::control_test
