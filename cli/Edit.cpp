#include <cli/Edit.h>

#include <cli/RuleKey.h>
#include <cli/formfile/StoredBag.h>
#include <cli/stage/Stage.h>

#include <algorithm>
#include <map>

namespace fitwell::cli {

namespace {

// Per axis, in the order of RuleEdit: its name in the dialog and what the rule holds now.
struct AxisControls {
  const char* action_list;
  const char* amount_list;
  const char* box;
  const char* check;
};
constexpr std::array<AxisControls, 4> kAxes = {{
    {"cmbLeftPosition", "cmbLeftPercentageAmount", "txtMinLeft", "chkUseCurrentLeft"},
    {"cmbTopPosition", "cmbTopPercentageAmount", "txtMinTop", "chkUseCurrentTop"},
    {"cmbWidthAction", "cmbWidthPercentageAmount", "txtMinWidth", "chkUseCurrentWidth"},
    {"cmbHeightAction", "cmbHeightPercentageAmount", "txtMinHeight", "chkUseCurrentHeight"},
}};
// The order in which the developer picks the actions: sizes first, as the dialog shows them.
constexpr std::array<std::size_t, 4> kPickOrder = {3, 2, 1, 0};

std::int32_t ActionValue(const std::string& action) {
  static const std::map<std::string, std::int32_t> values = {
      {"fixed", 0}, {"with-form", 1}, {"percent", 2}};
  return values.at(action);
}

// A list item's key: a colon and the number.
std::string ItemKey(std::string number) {
  return number.insert(0, 1, ':');
}

std::array<std::int32_t, 4> ActionsOf(const ResizeObject& rule) {
  return {rule.LeftPositionAction(), rule.TopPositionAction(), rule.WidthResizeAction(),
          rule.HeightResizeAction()};
}

// A step the dialog or the page refused, in the words of the command's options rather than the
// names of the widgets it drives.
std::string WhatWasRefused(const Step& step, const std::string& error) {
  static constexpr std::array<const char*, 4> kOptions = {"left", "top", "width", "height"};
  const std::string widget = step.list.value_or(step.box.value_or(""));
  for (std::size_t axis = 0; axis < kAxes.size(); ++axis) {
    const std::string option = kOptions[axis];
    if (widget == kAxes[axis].action_list) {
      return "--" + option + " cannot be changed now: the definition dialog holds it on Fixed " +
             "while its partner axis follows the form";
    }
    if (widget == kAxes[axis].amount_list) {
      return "--amount-" + option + " cannot be chosen now: the " + option +
             " action is not a percentage";
    }
    if (widget == kAxes[axis].box || widget == kAxes[axis].check) {
      return "--min-" + option + " cannot be set now: the " + option + " action is fixed";
    }
  }
  return error;
}

Step Pick(const char* list, std::string key) {
  return Step{.op = StepOp::DialogPick, .list = list, .key = std::move(key)};
}

// Plays the edit on the form and saves the control's settings into its member's bag in place.
// The stage, the control and the page it made are gone when this returns.
void SaveEdit(FormFile& form, const RuleEdit& edit, std::vector<std::string>& dropped) {
  Stage stage(form, false);
  std::optional<std::string> refusal;
  const auto play = [&](const std::vector<Step>& steps) {
    stage.PlayAll(steps, [&](std::size_t, const Step& step, Stage::Outcome& outcome) {
      if (refusal) return;
      if (outcome.error) {
        refusal = WhatWasRefused(step, *outcome.error);
      } else if (step.op == StepOp::DialogOk && !outcome.message_boxes.empty()) {
        refusal = outcome.message_boxes.front()["text"].get<std::string>();
      }
    });
    if (refusal) throw EditRefusedError(*refusal);
  };
  play({Step{.op = StepOp::Open}});

  Fitwell* control = stage.InstanceOf(edit.control);
  if (control == nullptr) throw EditRefusedError(edit.control + " names no Fitwell member");
  play({Step{.op = StepOp::PageSelect, .controls = {edit.control}}});
  std::vector<std::string> keys;
  for (const auto& rule : *control->ResizeObjects()) keys.push_back(rule->ObjectName());
  const std::optional<std::string> key = FindRuleKey(keys, edit.rule);
  if (!key) throw EditRefusedError(edit.control + " " + UnknownRuleKey(keys, edit.rule));
  play({Step{.op = StepOp::PageSelectLine, .line = *key}});
  const auto current = ActionsOf(*control->ResizeObjects()->Item(*key));
  std::vector<Step> steps;
  const bool opens_dialog =
      std::any_of(edit.actions.begin(), edit.actions.end(), [](const auto& a) { return a; }) ||
      std::any_of(edit.amounts.begin(), edit.amounts.end(), [](const auto& a) { return a; }) ||
      std::any_of(edit.minimums.begin(), edit.minimums.end(), [](const auto& a) { return a; });
  if (opens_dialog) {
    steps.push_back(Step{.op = StepOp::PageDoubleClick});
    // An axis that changes goes to Fixed first, which frees its partner, then to its action.
    for (std::size_t axis : kPickOrder) {
      const auto& action = edit.actions[axis];
      if (action && ActionValue(*action) != current[axis] && current[axis] != 0) {
        steps.push_back(Pick(kAxes[axis].action_list, ":0"));
      }
    }
    // Fixed is reached by now; the other actions are picked once every freed partner is.
    for (std::size_t axis : kPickOrder) {
      const auto& action = edit.actions[axis];
      if (!action) continue;
      const std::int32_t value = ActionValue(*action);
      if (value != 0 && value != current[axis]) {
        steps.push_back(Pick(kAxes[axis].action_list, ItemKey(std::to_string(value))));
      }
    }
    for (std::size_t axis : kPickOrder) {
      if (edit.amounts[axis])
        steps.push_back(Pick(kAxes[axis].amount_list, ItemKey(*edit.amounts[axis])));
    }
    for (std::size_t axis : kPickOrder) {
      const auto& minimum = edit.minimums[axis];
      if (!minimum) continue;
      if (*minimum == "current") {
        steps.push_back(Step{.op = StepOp::DialogTick, .value = kTrue, .box = kAxes[axis].check});
      } else {
        steps.push_back(
            Step{.op = StepOp::DialogSetText, .box = kAxes[axis].box, .text = *minimum});
        // The text the box already shows is no change and would keep the tick.
        steps.push_back(Step{.op = StepOp::DialogTick, .value = kFalse, .box = kAxes[axis].check});
      }
    }
    steps.push_back(Step{.op = StepOp::DialogOk});
  }
  if (edit.active) {
    steps.push_back(Step{.op = StepOp::PageCheck, .value = ToBoolean(*edit.active), .line = *key});
  }
  steps.push_back(Step{.op = StepOp::PageApply});
  play(steps);

  // The stage read the bag when it opened the form and reads it no more.
  const auto member = std::find_if(form.members.begin(), form.members.end(), [&](const auto& m) {
    return m.kind == MemberSpec::Kind::Fitwell && m.name == edit.control;
  });
  if (member == form.members.end())
    throw EditRefusedError(edit.control + " names no Fitwell member");
  if (!member->properties) member->properties.emplace();
  SaveInto(*control, *member->properties, dropped);
}

}  // namespace

EditedForm EditRule(FormFile form, const RuleEdit& edit) {
  for (const MemberSpec& member : form.members) {
    if (member.kind == MemberSpec::Kind::Fitwell && member.name == edit.control &&
        member.properties) {
      if (auto reason = UnloadableRules(edit.control, *member.properties)) {
        throw EditRefusedError(*reason);
      }
    }
  }
  EditedForm edited{.form = std::move(form)};
  SaveEdit(edited.form, edit, edited.dropped);
  return edited;
}

}  // namespace fitwell::cli
