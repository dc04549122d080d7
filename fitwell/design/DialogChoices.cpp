#include <fitwell/design/DialogChoices.h>

#include <fitwell/design/MinimumText.h>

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
  if (action != 2 || amount == nullptr || amount->text.empty()) return 1.0f;
  const std::string number = amount->text.substr(0, amount->text.size() - 1);
  return static_cast<Amount>(std::strtod(number.c_str(), nullptr) / 100.0);
}

}  // namespace

void ApplyDialogChoices(const FrmDefineResize& dialog, ResizeObject& rule) {
  if (const auto action = Action(dialog.cmbHeightAction)) {
    rule.SetHeightResizeAction(static_cast<HeightResizeActions>(*action));
    rule.SetHeightPercentageAmount(AmountOf(action, dialog.cmbHeightPercentageAmount));
  }
  if (const auto action = Action(dialog.cmbWidthAction)) {
    rule.SetWidthResizeAction(static_cast<WidthResizeActions>(*action));
    rule.SetWidthPercentageAmount(AmountOf(action, dialog.cmbWidthPercentageAmount));
  }
  if (const auto action = Action(dialog.cmbTopPosition)) {
    rule.SetTopPositionAction(static_cast<TopPositionActions>(*action));
    rule.SetTopPercentageAmount(AmountOf(action, dialog.cmbTopPercentageAmount));
  }
  if (const auto action = Action(dialog.cmbLeftPosition)) {
    rule.SetLeftPositionAction(static_cast<LeftPositionActions>(*action));
    rule.SetLeftPercentageAmount(AmountOf(action, dialog.cmbLeftPercentageAmount));
  }
  if (const auto value = MinimumFromText(dialog.txtMinWidth.text())) {
    rule.SetMinimumWidthTwips(*value);
  }
  if (const auto value = MinimumFromText(dialog.txtMinHeight.text())) {
    rule.SetMinimumHeightTwips(*value);
  }
  if (const auto value = MinimumFromText(dialog.txtMinTop.text())) rule.SetMinTopTwips(*value);
  if (const auto value = MinimumFromText(dialog.txtMinLeft.text())) rule.SetMinLeftTwips(*value);
  rule.SetUseCurrentWidth(dialog.chkUseCurrentWidth.value());
  rule.SetUseCurrentHeight(dialog.chkUseCurrentHeight.value());
  rule.SetUseCurrentTop(dialog.chkUseCurrentTop.value());
  rule.SetUseCurrentLeft(dialog.chkUseCurrentLeft.value());
}

}  // namespace fitwell::design
