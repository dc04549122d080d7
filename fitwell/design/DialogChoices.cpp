#include <fitwell/design/DialogChoices.h>

#include <fitwell/design/MinimumText.h>
#include <fitwell/host/Types.h>
#include <fitwell/model/Edge.h>
#include <fitwell/model/ModelInternals.h>

#include <cstdlib>
#include <optional>

namespace fitwell::design {

namespace {

// An action list's item key is ":" and the action's value; a percentage item's text is the
// amount and "%".
std::optional<std::int32_t> Action(const widgets::ImageCombo& list) {
  const widgets::ComboItem* selected = list.Selected();
  if (selected == nullptr || selected->key.size() < 2) return std::nullopt;
  return static_cast<std::int32_t>(std::strtol(selected->key.c_str() + 1, nullptr, 10));
}

Amount AmountOf(std::optional<std::int32_t> action, const widgets::ImageCombo& list) {
  const widgets::ComboItem* amount = list.Selected();
  // Actions other than 2 get 1.0, as in the dialog's own Commit. For action 2 the last character
  // is cut before parsing, so "66.66%" gives 0.6666.
  if (action != 2 || amount == nullptr || amount->text.empty()) return 1.0f;
  const std::string number = amount->text.substr(0, amount->text.size() - 1);
  return static_cast<Amount>(std::strtod(number.c_str(), nullptr) / 100.0);
}

}  // namespace

void ApplyDialogChoices(const FrmDefineResize& dialog, ResizeObject& rule) {
  for (const Edge edge : kEdges) {
    RuleAxis& axis = rule.Axis(kInternal, edge);
    if (const auto action = Action(dialog.ActionList(edge))) {
      axis.action = *action;
      axis.amount = AmountOf(action, dialog.AmountList(edge));
    }
    if (const auto value = MinimumFromText(dialog.MinimumBox(edge).text())) axis.minimum = *value;
    rule.UseCurrent(kInternal, edge) = ToBoolean(dialog.UseCurrentBox(edge).value());
  }
}

}  // namespace fitwell::design
