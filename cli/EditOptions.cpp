/*
 * Declares the options of an edit command, turns their parsed text into a RuleEdit and prints what
 * the edit did. AddEditOptions runs before the parse and ties each option to a field of one
 * EditArguments. The parser writes the rule's actions, amounts and minimums straight into the
 * RuleEdit; the size limits and yes/no answers wait as strings until FinishEditArguments converts
 * them after the parse. ReportEdit comes last, with the EditedForm.
 */
#include <cli/EditOptions.h>

#include <cli/SizeArgument.h>
#include <cli/formfile/PrintableText.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace fitwell::cli {

// The options keep references to the fields of arguments, which must therefore outlive the parse
// of command.
void AddEditOptions(CLI::App& command, EditArguments& arguments, const std::string& form_lengths) {
  RuleEdit& rule_edit = arguments.edit;
  command.add_option("CONTROL", rule_edit.control, "the Fitwell member to edit")->required();
  command.add_option("RULE", rule_edit.rule,
                     "the rule's key, such as Text1, cmdGo(2) or cmdGo.2; without it, only the "
                     "settings are edited");
  command.add_option("--form-min", arguments.form_min,
                     "the form's minimum size WIDTHxHEIGHT " + form_lengths);
  command.add_option("--form-max", arguments.form_max,
                     "the form's maximum size WIDTHxHEIGHT " + form_lengths);
  command
      .add_option("--enforce", arguments.enforce,
                  "hold the form between its minimum and maximum size")
      ->check(CLI::IsMember({"yes", "no"}));
  command
      .add_option("--resize", arguments.resize, "resize the controls when the form changes size")
      ->check(CLI::IsMember({"yes", "no"}));
  const std::array<const char*, 4> axes = {"left", "top", "width", "height"};
  // A validator returns an empty string to accept a value and the message to show otherwise.
  const auto minimum_check = CLI::Validator(
      [](std::string& value) -> std::string {
        if (value == "current") return "";
        std::string_view digits = value;
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
          digits.remove_prefix(1);
        }
        const bool whole =
            !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (!whole) return "expected a whole number of twips or current, got \"" + value + "\"";
        // The sign counts towards the length: -1234 passes, -12345 is refused although it has five
        // digits.
        if (value.size() > 5) return "a minimum box holds at most 5 characters, got " + value;
        return "";
      },
      "N|current");
  // The position in axes is the index into RuleEdit's arrays, so the names must stay in the order
  // Left, Top, Width, Height.
  for (std::size_t i = 0; i < axes.size(); ++i) {
    const std::string axis = axes[i];
    command.add_option("--" + axis, rule_edit.actions[i], "the " + axis + " action")
        ->check(CLI::IsMember({"fixed", "with-form", "percent"}));
    command
        .add_option("--amount-" + axis, rule_edit.amounts[i],
                    "the " + axis + " percentage of a percent action")
        ->check(CLI::IsMember({"75", "66.66", "50", "33.33", "25"}));
    command
        .add_option("--min-" + axis, rule_edit.minimums[i],
                    "the minimum " + axis + " in twips, or current to take the control's own")
        ->check(minimum_check);
  }
  command
      .add_option("--active", arguments.active,
                  "tick or clear the rule's line on the Controls page")
      ->check(CLI::IsMember({"yes", "no"}));
}

void FinishEditArguments(const CLI::App& command, EditArguments& arguments,
                         std::int32_t twips_per_pixel) {
  RuleEdit& rule_edit = arguments.edit;
  // An empty string stands for an option that was not given; its setting stays unset, so the edit
  // leaves that value alone.
  if (!arguments.form_min.empty()) {
    rule_edit.settings.minimum =
        ParseFormLimitArgument("--form-min", arguments.form_min, twips_per_pixel);
  }
  if (!arguments.form_max.empty()) {
    rule_edit.settings.maximum =
        ParseFormLimitArgument("--form-max", arguments.form_max, twips_per_pixel);
  }
  // IsMember let only yes or no through, so anything but yes here is no.
  if (!arguments.enforce.empty()) rule_edit.settings.enforce = arguments.enforce == "yes";
  if (!arguments.resize.empty()) rule_edit.settings.resize = arguments.resize == "yes";
  if (!arguments.active.empty()) rule_edit.active = arguments.active == "yes";
  // Options that edit the rule need one named; without any option, there must be one to edit.
  if (rule_edit.rule) return;
  for (const CLI::Option* option : command.get_options()) {
    const std::string name = option->get_name();
    // Every long option not excluded here counts as one that edits a rule, so a new option for the
    // settings must be added to the exclusions. CONTROL and RULE drop out because their names have
    // no dashes.
    const bool of_rule = name.starts_with("--") && !name.starts_with("--form-") &&
                         name != "--enforce" && name != "--resize" && name != "--help";
    if (of_rule && option->count() > 0) {
      throw CLI::ValidationError(name, "it edits a rule: name the RULE after CONTROL");
    }
  }
  if (rule_edit.settings.empty()) {
    throw CLI::ValidationError("RULE",
                               "name the rule to edit, or give --form-min, --form-max, "
                               "--enforce or --resize to edit the settings");
  }
}

void ReportEdit(const EditedForm& edited, const std::string& control, const std::string& program,
                std::ostream& out, std::ostream& err) {
  out << Printable(edited.changes) << '\n';
  if (edited.dropped.empty()) return;
  // Caps the names listed, not the count: with 13 dropped entries the line gives 13, names ten and
  // ends with "and 3 more".
  constexpr std::size_t kNamed = 10;
  err << program << ": " << control << ": the save left out " << edited.dropped.size()
      << " stored entries the control does not read:";
  for (std::size_t i = 0; i < std::min(kNamed, edited.dropped.size()); ++i) {
    err << (i == 0 ? " " : ", ") << Printable(edited.dropped[i]);
  }
  if (edited.dropped.size() > kNamed) err << " and " << edited.dropped.size() - kNamed << " more";
  err << '\n';
}

}  // namespace fitwell::cli
