#include <cli/Edit.h>

#include <cli/RuleKey.h>
#include <cli/formfile/StoredBag.h>
#include <cli/stage/Stage.h>
#include <fitwell/control/ControlKey.h>
#include <fitwell/control/RuleFields.h>
#include <fitwell/control/SettingsCheck.h>
#include <fitwell/host/Conversions.h>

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

// Per axis, in the order of RuleEdit: the option that sets it, its name in the dialog, and the
// axis the dialog pairs it with (Left and Width, Top and Height).
constexpr std::array<const char*, 4> kOptions = {"left", "top", "width", "height"};
constexpr std::array<const char*, 4> kAxisNames = {"Left", "Top", "Width", "Height"};
constexpr std::array<std::size_t, 4> kPartners = {2, 3, 0, 1};

// A step the dialog or the page refused, in the words of the command's options rather than the
// names of the widgets it drives, with the option that would let it through.
std::string WhatWasRefused(const Step& step, const std::string& error, const RuleEdit& edit,
                           const std::array<std::int32_t, 4>& current) {
  const std::string widget = step.list.value_or(step.box.value_or(""));
  for (std::size_t axis = 0; axis < kAxes.size(); ++axis) {
    const std::string option = kOptions[axis];
    if (widget == kAxes[axis].action_list) {
      // A partner that changes went to Fixed before this pick, unless it was picked already.
      const std::size_t partner = kPartners[axis];
      const auto& partner_action = edit.actions[partner];
      const std::int32_t partner_value =
          partner_action ? ActionValue(*partner_action) : current[partner];
      const std::string asked = "--" + option + " " + edit.actions[axis].value_or("fixed") + ": ";
      const std::string partner_name = kAxisNames[partner];
      const std::string use_partner = std::string("use --") + kOptions[partner] + " fixed";
      if (partner_value == 1) {
        return asked + partner_name + " follows the form, so its partner " + kAxisNames[axis] +
               " must stay fixed: " + use_partner;
      }
      if (partner_value == 2) {
        return asked + partner_name + " follows a percentage of the form, so its partner " +
               kAxisNames[axis] + " can only be fixed or a percentage: " + use_partner + ", or --" +
               option + " percent";
      }
      return asked + "the definition dialog refused it: " + error;
    }
    if (widget == kAxes[axis].amount_list) {
      return "--amount-" + option + " cannot be chosen now: the " + option +
             " action is not a percentage: use --" + option + " percent";
    }
    if (widget == kAxes[axis].box || widget == kAxes[axis].check) {
      return "--min-" + option + " cannot be set now: the " + option + " action is fixed: use --" +
             option + " with-form or --" + option + " percent";
    }
  }
  return error;
}

std::string ValueText(const BagValue& value) {
  if (const auto* flag = std::get_if<Boolean>(&value)) return *flag != 0 ? "true" : "false";
  if (const auto* whole = std::get_if<std::int32_t>(&value)) return std::to_string(*whole);
  if (const auto* fraction = std::get_if<float>(&value)) return ShortestFloatText(*fraction);
  return std::get<std::string>(value);
}

using NamedValues = std::vector<std::pair<std::string, BagValue>>;

// The control's settings, by the names they are stored under.
NamedValues SettingsOf(const Fitwell& control) {
  return {
      {"Enabled", BagValue(control.Enabled())},
      {"EnforceFormSize", BagValue(control.EnforceFormSize())},
      {"UseCurrentFormSizeAsMin", BagValue(control.UseCurrentFormSizeAsMin())},
      {"MinFormSizeX", BagValue(control.MinFormSizeX())},
      {"MinFormSizeY", BagValue(control.MinFormSizeY())},
      {"MaxFormSizeX", BagValue(control.MaxFormSizeX())},
      {"MaxFormSizeY", BagValue(control.MaxFormSizeY())},
      {"UseScreenSizeAsMax", BagValue(control.UseScreenSizeAsMax())},
  };
}

// The rule's stored fields but its name, which an edit never changes.
NamedValues FieldsOf(const ResizeObject& rule) {
  NamedValues values;
  for (const RuleField& field : kRuleFields) {
    if (field.value != RuleValue::ObjectName)
      values.emplace_back(std::string(field.name), StoredValue(rule, field));
  }
  return values;
}

// "Name before -> after" for each value that changed, or "nothing changed", after what.
std::string Changes(const std::string& what, const NamedValues& before, const NamedValues& after) {
  std::string changes;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i].second == after[i].second) continue;
    changes += (changes.empty() ? "" : ", ") + before[i].first + " " + ValueText(before[i].second) +
               " -> " + ValueText(after[i].second);
  }
  return what + ": " + (changes.empty() ? "nothing changed" : changes);
}

MemberSpec& FitwellMember(FormFile& form, const std::string& name) {
  const auto member = std::find_if(form.members.begin(), form.members.end(), [&](const auto& m) {
    return m.kind == MemberSpec::Kind::Fitwell && m.name == name;
  });
  if (member == form.members.end()) throw EditRefusedError(name + " names no Fitwell member");
  if (!member->properties) member->properties.emplace();
  return *member;
}

// What to use instead of settings whose limits enforcement could not keep.
std::string LimitHint(const SettingsProblem& problem) {
  if (problem.kind == SettingsProblem::Kind::NoMaximum) return "use --form-max WIDTHxHEIGHT";
  return "use --form-max to raise the maximum, or a smaller --form-min";
}

// Sets the settings on the form as its host program would, running, and saves the control's
// settings into its member's bag in place. Returns what changed.
std::string SaveSettings(FormFile& form, const RuleEdit& edit, std::vector<std::string>& dropped) {
  Stage stage(form, true);
  std::optional<std::string> refusal;
  const auto play = [&](const std::vector<Step>& steps) {
    stage.PlayAll(steps, [&](std::size_t, const Step& step, Stage::Outcome& outcome) {
      if (!refusal && outcome.error) {
        refusal = step.property.value_or(edit.control) + ": " + *outcome.error;
      }
    });
    if (refusal) throw EditRefusedError(*refusal);
  };
  play({Step{.op = StepOp::Open}});
  Fitwell* control = stage.InstanceOf(edit.control);
  if (control == nullptr) throw EditRefusedError(edit.control + " names no Fitwell member");
  const NamedValues before = SettingsOf(*control);

  std::vector<Step> steps;
  const auto set = [&](const char* property, BagValue value) {
    steps.push_back(Step{.op = StepOp::Set,
                         .control = edit.control,
                         .property = std::string(property),
                         .value = std::move(value)});
  };
  const SettingsEdit& settings = edit.settings;
  if (settings.minimum) {
    set("MinFormSizeX", settings.minimum->width);
    set("MinFormSizeY", settings.minimum->height);
  }
  if (settings.maximum) {
    set("MaxFormSizeX", settings.maximum->width);
    set("MaxFormSizeY", settings.maximum->height);
  }
  if (settings.enforce) set("EnforceFormSize", ToBoolean(*settings.enforce));
  if (settings.resize) set("Enabled", ToBoolean(*settings.resize));
  play(steps);

  const auto problems = FormSizeLimitProblems(*control);
  if (!problems.empty()) {
    const SettingsProblem& problem = problems.front();
    throw EditRefusedError(edit.control + ": " + problem.key + " " + problem.text + ": " +
                           LimitHint(problem));
  }
  SaveInto(*control, *FitwellMember(form, edit.control).properties, dropped);
  return Changes(edit.control, before, SettingsOf(*control));
}

Step Pick(const char* list, std::string key) {
  return Step{.op = StepOp::DialogPick, .list = list, .key = std::move(key)};
}

// Plays the edit of the rule on the form and saves the control's settings into its member's bag
// in place. The stage, the control and the page it made are gone when this returns. Returns what
// changed in the rule.
std::string SaveEdit(FormFile& form, const RuleEdit& edit, const std::string& rule_key,
                     std::vector<std::string>& dropped) {
  Stage stage(form, false);
  std::optional<std::string> refusal;
  std::array<std::int32_t, 4> current{};
  const auto play = [&](const std::vector<Step>& steps) {
    stage.PlayAll(steps, [&](std::size_t, const Step& step, Stage::Outcome& outcome) {
      if (refusal) return;
      if (outcome.error) {
        refusal = WhatWasRefused(step, *outcome.error, edit, current);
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
  const std::optional<std::string> key = FindRuleKey(keys, rule_key);
  if (!key) throw EditRefusedError(edit.control + " " + UnknownRuleKey(keys, rule_key));
  play({Step{.op = StepOp::PageSelectLine, .line = *key}});
  const ResizeObject& edited = *control->ResizeObjects()->Item(*key);
  current = ActionsOf(edited);
  const NamedValues before = FieldsOf(edited);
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
  SaveInto(*control, *FitwellMember(form, edit.control).properties, dropped);
  return Changes(edit.control + " " + DisplayName(*key), before,
                 FieldsOf(*control->ResizeObjects()->Item(*key)));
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
  if (!edit.settings.empty()) edited.changes = SaveSettings(edited.form, edit, edited.dropped);
  if (edit.rule) {
    const std::string changes = SaveEdit(edited.form, edit, *edit.rule, edited.dropped);
    edited.changes += (edited.changes.empty() ? "" : "; ") + changes;
  }
  return edited;
}

}  // namespace fitwell::cli
