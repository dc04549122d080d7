/*
 * Strips the stored rules from example forms, lets SuggestRules build new ones and tests what
 * comes back. The first test wants no findings at each checked size, then runs CheckForm on the
 * returned form to compare the two results. The second edits one rule by hand and suggests twice,
 * with and without keeping it, reading the stored actions back through Action.
 */
#include <cli/Edit.h>
#include <cli/Suggest.h>
#include <cli/formfile/FormFileIo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace fitwell::cli {
namespace {

// The example with its rules removed: a newly placed Fitwell.
FormFile Bare(const std::string& example) {
  FormFile form = ReadScenarioFile(std::filesystem::path(FITWELL_EXAMPLES_DIR) / example).form_file;
  for (MemberSpec& member : form.members) {
    // Only the properties are dropped; the member itself stays in the form.
    if (member.kind == MemberSpec::Kind::Fitwell) member.properties.reset();
  }
  return form;
}

TEST(SuggestTest, SuggestedRulesPassCheckAtTheMinimumDesignAndMaximumSize) {
  for (const char* example :
       {"login.json", "list-details.json", "main-window.json", "address-editor.json"}) {
    const SuggestedRules suggested = SuggestRules(Bare(example), false);
    EXPECT_TRUE(suggested.check.settings.empty()) << example;
    std::string titles;
    for (const CheckedSize& size : suggested.check.sizes) {
      titles += size.size.title + " ";
      EXPECT_TRUE(size.findings.empty()) << example << " at " << size.size.title;
    }
    EXPECT_NE(titles.find("minimum"), std::string::npos) << example;
    EXPECT_NE(titles.find("design"), std::string::npos) << example;
    EXPECT_NE(titles.find("maximum"), std::string::npos) << example;
    // What was saved is what a check of the saved form reads.
    const FormCheck again = CheckForm(suggested.form, {});
    ASSERT_EQ(again.sizes.size(), suggested.check.sizes.size()) << example;
    // The minimum has to come first among the checked sizes for this comparison to hold.
    EXPECT_EQ(again.sizes.front().size.width, suggested.minimum_width) << example;
    EXPECT_EQ(again.sizes.front().size.height, suggested.minimum_height) << example;
  }
}

// A rule's stored action, by the rule's key; -1 when there is none.
std::int32_t Action(const FormFile& form, const std::string& key, const std::string& field) {
  for (const MemberSpec& member : form.members) {
    if (member.kind != MemberSpec::Kind::Fitwell || !member.properties) continue;
    const BagEntries& bag = *member.properties;
    for (std::size_t i = 0; i < bag.size(); ++i) {
      const std::string_view name = bag.Key(i);
      // The key's ending is tested first, so std::get, which throws on another type, reads only
      // values stored under an ObjectName key.
      if (!name.ends_with("ObjectName") || std::get<std::string>(bag.Value(i)) != key) {
        continue;
      }
      // ObjectName has 10 characters; what precedes it is the prefix the rule's entries share, so
      // XObjectName leads to XWidthResizeAction.
      const std::string wanted = std::string(name.substr(0, name.size() - 10)) + field;
      for (std::size_t j = 0; j < bag.size(); ++j) {
        if (bag.Key(j) == wanted) return std::get<std::int32_t>(bag.Value(j));
      }
    }
  }
  return -1;
}

TEST(SuggestTest, KeepKeepsTheRulesThatDifferFromANewRule) {
  RuleEdit edit{.control = "Fitwell1", .rule = "txtUser"};
  // Index 1 is the top position: with-form there is read back below as a TopPositionAction of 1.
  edit.actions[1] = "with-form";
  const FormFile edited = EditRule(Bare("login.json"), edit).form;

  const SuggestedRules kept = SuggestRules(edited, true);
  EXPECT_EQ(kept.kept, std::vector<std::string>{"txtUser"});
  EXPECT_EQ(Action(kept.form, "txtUser", "TopPositionAction"), 1);
  // A kept rule is not merged with the suggestion: its width stays 0, where a fresh suggestion for
  // txtUser stores 1.
  EXPECT_EQ(Action(kept.form, "txtUser", "WidthResizeAction"), 0);
  EXPECT_EQ(Action(kept.form, "txtPassword", "WidthResizeAction"), 1);
  EXPECT_EQ(Action(kept.form, "cmdOK", "LeftPositionAction"), 1);

  const SuggestedRules all = SuggestRules(edited, false);
  EXPECT_TRUE(all.kept.empty());
  EXPECT_EQ(Action(all.form, "txtUser", "TopPositionAction"), 0);
  EXPECT_EQ(Action(all.form, "txtUser", "WidthResizeAction"), 1);
}

}  // namespace
}  // namespace fitwell::cli
