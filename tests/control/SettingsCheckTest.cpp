/*
 * Checks the two functions that report settings a control cannot use: UnloadableSettings, which
 * inspects a stored property bag, and FormSizeLimitProblems, which inspects a live control. The
 * bag tests start from a sound stored control, damage one entry through Changed, and compare the
 * reported keys with what a real load leaves behind. The limit test drives one control through
 * rows of sizes and compares keys and kinds. Both compare in order, so a problem that is missing,
 * extra or moved fails the test.
 */
#include "ControlFixture.h"

#include <fitwell/control/SettingsCheck.h>

#include <gmock/gmock.h>

namespace fitwell::control_test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Kind = SettingsProblem::Kind;

// Keeps the order and any repeats of the problems, so that a comparison with the expected keys
// also covers how many there are.
std::vector<std::string> Keys(const std::vector<SettingsProblem>& problems) {
  std::vector<std::string> keys;
  for (const SettingsProblem& problem : problems) keys.push_back(problem.key);
  return keys;
}

// The bag with one entry written over or, for std::nullopt, left out.
InMemoryPropertyBag Changed(const InMemoryPropertyBag& bag, const std::string& name,
                            const std::optional<BagValue>& value) {
  // Bags are rebuilt rather than edited, so the argument stays as it was and a rewritten entry
  // ends up last. A name the bag did not hold is simply added when a value is given.
  InMemoryPropertyBag changed;
  for (const auto& entry : bag.entries()) {
    if (entry.name != name) changed.Write(entry.name, entry.value);
  }
  if (value) changed.Write(name, *value);
  return changed;
}

class SettingsCheckTest : public ControlFixture {};

// An empty bag counts as sound as well, although a stored bag that lacks only its
// ResizeObjectCount is reported in the next test.
TEST_F(SettingsCheckTest, ASavedBagHasNoProblems) {
  control.InitProperties();
  control.SyncRules(kTrue);
  InMemoryPropertyBag bag;
  control.WriteProperties(bag);
  EXPECT_THAT(UnloadableSettings(bag), IsEmpty());
  EXPECT_THAT(UnloadableSettings(InMemoryPropertyBag()), IsEmpty());
}

// Each damaged bag names the keys loading passes over, and loading it leaves out the rules that
// the problems say do not load.
TEST_F(SettingsCheckTest, NamesWhatLoadingPassesOver) {
  // Text1 is stored as group 0001 and Command1.0 as group 0002, which is why the name TEXT1 in
  // group 0002 collides with the first rule.
  const InMemoryPropertyBag stored = StoredControl({{"Text1"}, {"Command1.0"}});
  struct Case {
    const char* name;
    InMemoryPropertyBag bag;
    std::vector<std::string> keys;
    std::int32_t rules_loaded;
  };
  // A bad control setting costs no rule, so 2 still load. A bad action, minimum or name drops its
  // own rule and leaves 1, while a bad percentage amount is reported but its rule loads. With the
  // count lowered to 1, the surplus group is named by its bare prefix, 0002.
  const Case cases[] = {
      {"a size beyond 32 bits", Changed(stored, "MinFormSizeX", 3e9f), {"MinFormSizeX"}, 2},
      {"a string flag", Changed(stored, "Enabled", std::string("yes")), {"Enabled"}, 2},
      {"an action beyond 32 bits",
       Changed(stored, "0002LeftPositionAction", -3e9f),
       {"0002LeftPositionAction"},
       1},
      {"a missing minimum",
       Changed(stored, "0001MinimumHeightTwips", std::nullopt),
       {"0001MinimumHeightTwips"},
       1},
      {"a name taken in another case",
       Changed(stored, "0002ObjectName", std::string("TEXT1")),
       {"0002ObjectName"},
       1},
      {"an amount that is a string",
       Changed(stored, "0001TopPercentageAmount", std::string("a")),
       {"0001TopPercentageAmount"},
       2},
      {"a group beyond the count",
       Changed(stored, "ResizeObjectCount", std::int32_t{1}),
       {"0002"},
       1},
      {"a negative count",
       Changed(stored, "ResizeObjectCount", std::int32_t{-1}),
       {"ResizeObjectCount"},
       0},
      {"no count", Changed(stored, "ResizeObjectCount", std::nullopt), {"ResizeObjectCount"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(Keys(UnloadableSettings(c.bag)), ElementsAreArray(c.keys));
    // The fixture's one control is loaded again for each case, so the count below must come from
    // this bag and not from the one before.
    Load(c.bag, false);
    EXPECT_EQ(control.ResizeObjects()->Count(), c.rules_loaded);
  }
  EXPECT_THAT(UnloadableSettings(Changed(stored, "MinFormSizeX", 3e9f)).front().text,
              "expected an integer within the 32-bit range, found 3e+09");
}

// Equal limits such as 6000 and 6000 pass, and a maximum of 0 or -15 is no maximum. For a minimum
// of 0 against -15 only NoMaximum is reported, not MinimumAboveMaximum too. 12000 over 11520 is
// charged to the minimum's key.
TEST_F(SettingsCheckTest, LimitsThatHoldNoSizeAreNamedOnlyWhileEnforced) {
  struct Case {
    Boolean enforce;
    Twips min_x, min_y, max_x, max_y;
    std::vector<std::string> keys;
    std::vector<Kind> kinds;
  };
  const Case cases[] = {
      {kTrue, 6000, 4000, 15360, 11520, {}, {}},
      {kTrue, 6000, 4000, 6000, 4000, {}, {}},
      {kTrue, 6000, 4000, 0, 11520, {"MaxFormSizeX"}, {Kind::NoMaximum}},
      {kTrue, 0, 0, -15, 0, {"MaxFormSizeX", "MaxFormSizeY"}, {Kind::NoMaximum, Kind::NoMaximum}},
      {kTrue, 6000, 12000, 15360, 11520, {"MinFormSizeY"}, {Kind::MinimumAboveMaximum}},
      {kFalse, 6000, 12000, 0, 0, {}, {}},
  };
  control.InitProperties();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.min_x << "x" << c.min_y << " to " << c.max_x << "x" << c.max_y);
    // Every case sets all five values, because the control keeps those of the previous row.
    control.SetEnforceFormSize(c.enforce);
    control.SetMinFormSizeX(c.min_x);
    control.SetMinFormSizeY(c.min_y);
    control.SetMaxFormSizeX(c.max_x);
    control.SetMaxFormSizeY(c.max_y);
    const auto problems = FormSizeLimitProblems(control);
    EXPECT_THAT(Keys(problems), ElementsAreArray(c.keys));
    std::vector<Kind> kinds;
    for (const auto& problem : problems) kinds.push_back(problem.kind);
    EXPECT_THAT(kinds, ElementsAreArray(c.kinds));
  }
}

}  // namespace
}  // namespace fitwell::control_test
