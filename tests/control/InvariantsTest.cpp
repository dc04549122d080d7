// Properties that hold for every form and every set of rules, checked over generated ones: a few
// hundred cases per property from fixed seeds, so that a failure repeats.

#include "ControlFixture.h"

#include <fitwell/control/ControlKey.h>
#include <fitwell/model/ModelInternals.h>

#include <algorithm>
#include <bit>
#include <random>

namespace fitwell::control_test {
namespace {

// Each test seeds one generator and draws all its cases from it, so a case depends on every draw
// before it. Adding, removing or reordering a draw changes all later cases of that test; the trace
// "case N" names the run that failed.
constexpr int kCases = 300;

// A text box that writes down every length it is given.
class LoggingControl : public InMemoryControl {
 public:
  using InMemoryControl::InMemoryControl;
  // The base class stores the value first, so the geometry stays what the control really has. The
  // log keeps every write in order, also those that a later write replaces.
  void WriteLength(MemberProperty property, Twips value) override {
    InMemoryControl::WriteLength(property, value);
    writes.emplace_back(property, value);
  }
  std::vector<std::pair<MemberProperty, Twips>> writes;
};

// A generated form: frmMain first, then text boxes, some of them in a control array, a timer
// without geometry and the control's own site.
class GeneratedForm {
 public:
  // The form goes into the container before the controls. All sizes are in twips and come from the
  // test's own generator, so the same seed builds the same form.
  explicit GeneratedForm(std::mt19937& random) : random_(random) {
    form_width = Between(3000, 12000);
    form_height = Between(2000, 9000);
    form = std::make_shared<InMemoryForm>("frmMain", static_cast<float>(form_width),
                                          static_cast<float>(form_height),
                                          container.windows().NewWindow());
    container.members().push_back(form);
    const int count = Between(1, 8);
    for (int i = 0; i < count; ++i) {
      // About one control in four belongs to the array. Array members share the name "Item" and
      // differ by index, while the others carry their number in the name, so no two controls of a
      // form are the same by name and index.
      const bool in_array = Between(0, 3) == 0;
      const std::string name = in_array ? "Item" : "Text" + std::to_string(i);
      const std::optional<std::int32_t> index =
          in_array ? std::optional<std::int32_t>(i) : std::nullopt;
      // The size is drawn first and the position from what is left, so the control lies inside the
      // form. In a form 6000 wide, a control 4000 wide gets a left edge from 0 to 2000.
      const Twips width = Between(0, form_width);
      const Twips height = Between(0, form_height);
      auto control = std::make_shared<LoggingControl>(
          "TextBox", name, index,
          Geometry::Of(static_cast<float>(Between(0, form_width - width)),
                       static_cast<float>(Between(0, form_height - height)),
                       static_cast<float>(width), static_cast<float>(height)));
      // The same object is kept twice: the container hands it to the control under test as a
      // member, and this list keeps its concrete type so that a test can read its geometry and its
      // log.
      controls.push_back(control);
      container.members().push_back(control);
    }
    container.members().push_back(MakeControl("Timer", "Timer1", std::nullopt, {}));
    container.members().push_back(
        MakeControl("Fitwell", "Fitwell1", std::nullopt, Geometry::Of(0, 0, 480, 480)));
  }

  // Both ends are included, and low must not exceed high. Equal ends are fine, as for a control as
  // wide as its form, whose left edge is drawn from 0 to 0.
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Loads the control enabled, without form size enforcement and without rules, then lets it
  // make one rule per control.
  void LoadAndSync(Fitwell& control) {
    // Loading has to come before synchronising, because the control holds no form until its stored
    // settings are read.
    control.ReadProperties(StoredControl({}));
    control.SyncRules(kTrue);
  }

  void ResizeForm(Twips width, Twips height) {
    // Setting the size alone tells nobody. The control runs its pass on the resize event, so the
    // event must follow the new size.
    form->SetOuterSize(static_cast<float>(width), static_cast<float>(height));
    form->RaiseResize();
  }

  // The tests declare their Fitwell after the generated form, so the container is still there
  // while the control is destroyed.
  WatchedContainer container;
  Twips form_width = 0;
  Twips form_height = 0;
  std::shared_ptr<InMemoryForm> form;
  std::vector<std::shared_ptr<LoggingControl>> controls;

 private:
  // A reference, not a copy: the form and the test take turns on one sequence. With a copy, the
  // test would draw the same numbers again that built the form.
  std::mt19937& random_;
};

// Reads all four lengths without checking that they are present, so it is only for members that
// have a geometry; the timer has none.
std::array<float, 4> GeometryOf(const InMemoryControl& control) {
  const Geometry& g = control.geometry();
  return {*g.left, *g.top, *g.width, *g.height};
}

// A rule's minimum for the axis that writes property.
Twips MinimumOf(const ResizeObject& rule, MemberProperty property) {
  // Finds the edge by the property it writes. A property that belongs to no edge marks the test as
  // failed but does not stop it, and the returned 0 only lets the comparison go on.
  for (const Edge edge : kEdges) {
    if (PropertyOf(edge) == property) return rule.Axis(kInternal, edge).minimum;
  }
  ADD_FAILURE() << NameOf(property) << " is no axis";
  return 0;
}

class InvariantsTest : public ::testing::Test {
 protected:
  // The window table outlives a single control, so it is dropped before and after each test;
  // otherwise entries made by one test would still be there in the next.
  void SetUp() override { Globals::DropWindowTable(); }
  void TearDown() override { Globals::DropWindowTable(); }
};

// Axes that follow the whole change and minimums at or below where the control stands: however
// far the form shrinks and holds the controls at their minimums, back at its size every control
// is back in its place.
TEST_F(InvariantsTest, FormBackAtItsSizePutsEveryWithFormControlBack) {
  std::mt19937 random(1);
  for (int run = 0; run < kCases; ++run) {
    SCOPED_TRACE("case " + std::to_string(run));
    GeneratedForm generated(random);
    Fitwell control(generated.container);
    generated.LoadAndSync(control);
    for (const auto& rule : *control.ResizeObjects()) {
      const auto& target = *rule->TargetControl(kInternal);
      // 1 follows the whole change of the form, 0 is the other choice; no percentage is drawn,
      // since this property is claimed only for these two. Each axis gets its own draw.
      const auto follow = [&] { return generated.Between(0, 1); };
      rule->SetLeftPositionAction(static_cast<LeftPositionActions>(follow()));
      rule->SetTopPositionAction(static_cast<TopPositionActions>(follow()));
      rule->SetWidthResizeAction(static_cast<WidthResizeActions>(follow()));
      rule->SetHeightResizeAction(static_cast<HeightResizeActions>(follow()));
      // No minimum is above the present length, or the control could not come back. With a left
      // edge at 500 and a minimum of 800, the pass would push it to 800 and the last comparison
      // would fail.
      rule->SetMinLeftTwips(generated.Between(0, Length(target, MemberProperty::Left)));
      rule->SetMinTopTwips(generated.Between(0, Length(target, MemberProperty::Top)));
      rule->SetMinimumWidthTwips(generated.Between(0, Length(target, MemberProperty::Width)));
      rule->SetMinimumHeightTwips(generated.Between(0, Length(target, MemberProperty::Height)));
    }
    // Taken before the first resize, as the places the controls must return to.
    std::vector<std::array<float, 4>> placed;
    for (const auto& member : generated.controls) placed.push_back(GeometryOf(*member));

    for (int step = generated.Between(1, 6); step > 0; --step) {
      generated.ResizeForm(generated.Between(1, generated.form_width * 2),
                           generated.Between(1, generated.form_height * 2));
    }
    // The way back must undo the holding too. A control 2000 wide with a minimum of 1500, in a
    // form going from 6000 to 5000 and back, is held at 1500 instead of 1000; adding the 1000 back
    // to 1500 would give 2500, but 2000 is expected.
    generated.ResizeForm(generated.form_width, generated.form_height);

    for (std::size_t i = 0; i < generated.controls.size(); ++i) {
      EXPECT_EQ(GeometryOf(*generated.controls[i]), placed[i]) << "control " << i;
    }
  }
}

// Any stored values, of any type, under the names the control reads: what it saves after loading
// them, it saves again unchanged after loading that.
TEST_F(InvariantsTest, SaveLoadSaveGivesTheSameBag) {
  std::mt19937 random(2);
  const char* const settings[] = {"Enabled",      "EnforceFormSize",   "UseCurrentFormSizeAsMin",
                                  "MinFormSizeX", "MinFormSizeY",      "MaxFormSizeX",
                                  "MaxFormSizeY", "UseScreenSizeAsMax"};
  for (int run = 0; run < kCases; ++run) {
    SCOPED_TRACE("case " + std::to_string(run));
    GeneratedForm generated(random);
    // The return type is spelled out because the cases return different types, which a lambda
    // could not deduce. The flags include -2 and 1, which are neither true nor false, and the raw
    // 32 bits can form infinities and NaN.
    const auto any_value = [&]() -> BagValue {
      switch (generated.Between(0, 4)) {
        case 0:
          return static_cast<Boolean>(generated.Between(-2, 1));
        case 1:
          return generated.Between(-100000, 100000);
        case 2:
          return std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        case 3:
          // Eighths are exact in a float and include halves, such as 20 / 8 = 2.5, where rounding
          // to whole twips has to choose a neighbour.
          return static_cast<float>(generated.Between(-20000, 20000)) / 8;
        default:
          return std::string("x");
      }
    };
    InMemoryPropertyBag stored;
    for (const char* name : settings) {
      // One setting in six is left out, so that loading a missing name is covered as well.
      if (generated.Between(0, 5) != 0) stored.Write(name, any_value());
    }
    const int groups = generated.Between(0, 6);
    // The count need not match the groups: it may be lower, leaving groups beyond it, or one
    // higher, naming a group that has no values at all.
    stored.Write("ResizeObjectCount", generated.Between(0, groups + 1));
    for (int group = 1; group <= groups; ++group) {
      const std::string prefix = RuleGroupPrefix(group);
      // The name is always text, and the loop below skips it. "Gone" matches no control, and the
      // numbered names may match none or come up in several groups.
      stored.Write(prefix + "ObjectName", generated.Between(0, 3) == 0
                                              ? std::string("Gone")
                                              : "Text" + std::to_string(generated.Between(0, 7)));
      for (const RuleField& field : kRuleFields) {
        if (field.value == RuleValue::ObjectName) continue;
        if (generated.Between(0, 9) != 0)
          stored.Write(prefix + std::string(field.name), any_value());
      }
    }
    generated.container.set_user_mode(generated.Between(0, 1) == 0);

    // The first save is the reference, not the generated bag, because loading may turn odd values
    // into others. What is asked is that a second round changes nothing more.
    Fitwell first(generated.container);
    first.ReadProperties(stored);
    InMemoryPropertyBag saved;
    first.WriteProperties(saved);
    Fitwell second(generated.container);
    second.ReadProperties(saved);
    InMemoryPropertyBag saved_again;
    second.WriteProperties(saved_again);

    // Stops the test when the names differ, so the loop below looks up only names that both bags
    // hold.
    ASSERT_EQ(saved_again.Names(), saved.Names());
    for (const auto& entry : saved.entries()) {
      const BagValue again = saved_again.Read(entry.name);
      // NaN is not equal to itself; the bits must be.
      if (const auto* number = std::get_if<float>(&entry.value)) {
        ASSERT_TRUE(std::holds_alternative<float>(again)) << entry.name;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(again)),
                  std::bit_cast<std::uint32_t>(*number))
            << entry.name;
      } else {
        // The values are variants, so this compares the type as well: a number saved first as a
        // Boolean and then as an integer would fail.
        EXPECT_EQ(again, entry.value) << entry.name;
      }
    }
  }
}

// Any actions (percentages with any amount among them), any minimums, any sizes: no value the
// pass writes to a control lies below its rule's minimum for that axis.
TEST_F(InvariantsTest, ResizePassNeverWritesBelowTheMinimum) {
  std::mt19937 random(3);
  for (int run = 0; run < kCases; ++run) {
    SCOPED_TRACE("case " + std::to_string(run));
    GeneratedForm generated(random);
    Fitwell control(generated.container);
    generated.LoadAndSync(control);
    for (const auto& rule : *control.ResizeObjects()) {
      const auto action = [&] { return generated.Between(-1, 3); };
      const auto amount = [&] { return static_cast<Amount>(generated.Between(-300, 300)) / 100; };
      const auto minimum = [&] { return generated.Between(-2000, 12000); };
      // Writing through the axes takes plain numbers, so the actions can lie outside those of the
      // first test. Amounts run from -3 to 3, and minimums up to 12000 may lie far above where a
      // control stands.
      for (const Edge edge : kEdges) rule->Axis(kInternal, edge).action = action();
      for (const Edge edge : kEdges) rule->Axis(kInternal, edge).amount = amount();
      for (const Edge edge : kEdges) rule->Axis(kInternal, edge).minimum = minimum();
    }

    for (int step = generated.Between(1, 8); step > 0; --step) {
      // Zero and negative form sizes are drawn too; the minimum has to hold even then.
      generated.ResizeForm(generated.Between(-1000, generated.form_width * 3),
                           generated.Between(-1000, generated.form_height * 3));
    }

    for (const auto& member : generated.controls) {
      const ResizeObject& rule = *control.ResizeObjects()->Item(ControlKey(*member));
      for (const auto& [property, value] : member->writes) {
        // Checks the whole log, not just the final geometry, so a value below the minimum fails
        // even if a later write put it right.
        EXPECT_GE(value, MinimumOf(rule, property)) << rule.ObjectName() << "." << NameOf(property);
      }
    }
  }
}

// Synchronising again, after the controls moved, keeps every rule as it was except the minimums
// of the axes that use the current value, which become the controls' values now.
TEST_F(InvariantsTest, SynchronisingTwiceChangesOnlyUseCurrentMinimums) {
  std::mt19937 random(4);
  for (int run = 0; run < kCases; ++run) {
    SCOPED_TRACE("case " + std::to_string(run));
    GeneratedForm generated(random);
    std::vector<StoredRule> stored;
    for (int i = generated.Between(0, 5); i > 0; --i) {
      StoredRule rule{.name = generated.Between(0, 3) == 0
                                  ? std::string("Gone")
                                  : "Text" + std::to_string(generated.Between(0, 7)),
                      .min_width = generated.Between(0, 5000),
                      .min_height = generated.Between(0, 5000),
                      .min_top = generated.Between(0, 5000),
                      .min_left = generated.Between(0, 5000),
                      .active = static_cast<Boolean>(-generated.Between(0, 1)),
                      .use_current_height = static_cast<Boolean>(-generated.Between(0, 1)),
                      .use_current_left = static_cast<Boolean>(-generated.Between(0, 1)),
                      .use_current_top = static_cast<Boolean>(-generated.Between(0, 1)),
                      .use_current_width = static_cast<Boolean>(-generated.Between(0, 1))};
      // Each name is stored once. A repeated draw is dropped, so there may be fewer rules than
      // draws.
      if (std::none_of(stored.begin(), stored.end(),
                       [&](const StoredRule& other) { return other.name == rule.name; })) {
        stored.push_back(rule);
      }
    }
    generated.container.set_user_mode(generated.Between(0, 1) == 0);
    const Boolean remove_missing = static_cast<Boolean>(-generated.Between(0, 1));
    Fitwell control(generated.container);
    control.ReadProperties(StoredControl(stored));
    control.SyncRules(remove_missing);
    std::vector<RuleFields> before;
    std::vector<std::shared_ptr<Member>> targets;
    for (const auto& rule : *control.ResizeObjects()) {
      // The state is taken after the first synchronisation, which may add rules. A rule can come
      // out of it without a target, hence the test for null below.
      before.push_back(PublicFields(*rule));
      targets.push_back(rule->TargetControl(kInternal));
    }

    for (const auto& member : generated.controls) {
      // Changes the geometry directly and raises no event, so no pass runs between the two
      // synchronisations and only the second one can alter a rule.
      Geometry& g = member->geometry();
      g = Geometry::Of(
          *g.left + generated.Between(-500, 500), *g.top + generated.Between(-500, 500),
          *g.width + generated.Between(-500, 500), *g.height + generated.Between(-500, 500));
    }
    control.SyncRules(remove_missing);

    ASSERT_EQ(control.ResizeObjects()->Count(), static_cast<std::int32_t>(before.size()));
    std::size_t i = 0;
    for (const auto& rule : *control.ResizeObjects()) {
      SCOPED_TRACE(rule->ObjectName());
      RuleFields expected = before[i];
      EXPECT_EQ(rule->TargetControl(kInternal), targets[i]);
      // Only an active rule with a target takes new minimums. Fields 6 to 9 of the tuple are the
      // minimum width, height, top and left: if the width went from 2000 to 2300 and the rule uses
      // the current width, field 6 must now be 2300.
      if (const auto& target = targets[i]; target && rule->Active() != kFalse) {
        if (rule->UseCurrentWidth() != kFalse) {
          std::get<6>(expected) = Length(*target, MemberProperty::Width);
        }
        if (rule->UseCurrentHeight() != kFalse) {
          std::get<7>(expected) = Length(*target, MemberProperty::Height);
        }
        if (rule->UseCurrentTop() != kFalse) {
          std::get<8>(expected) = Length(*target, MemberProperty::Top);
        }
        if (rule->UseCurrentLeft() != kFalse) {
          std::get<9>(expected) = Length(*target, MemberProperty::Left);
        }
      }
      EXPECT_EQ(PublicFields(*rule), expected);
      ++i;
    }
  }
}

}  // namespace
}  // namespace fitwell::control_test
