/*
 * Translates between the Qt-side view of a rule (axes, actions, pixels, bool) and the values a
 * ResizeObject stores (action numbers, twips, Boolean). Each accessor first checks for a null
 * rule, then picks the ResizeObject member for the axis. Writes go straight into the shared rule,
 * so every handle to it sees them at once. Fractions and minimums are checked before anything is
 * stored, and a refused value only logs a warning.
 */
#include <fitwell/qt/FitwellRule.h>

#include <fitwell/control/ControlKey.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <QtGlobal>

#include <cmath>

namespace fitwell::qt {

namespace {

using Axis = FitwellRule::Axis;
using Action = FitwellRule::Action;

// The return after the switch catches a value cast to Action from outside the enumeration, which
// is stored as fixed.
std::int32_t ActionValue(Action action) {
  switch (action) {
    case Action::Fixed:
      return kActionFixed;
    case Action::FollowChange:
      return kActionWithForm;
    case Action::FollowFraction:
      return kActionPercentage;
  }
  return kActionFixed;
}

// A stored action outside the three reads as Fixed, as the resize pass treats it.
Action ActionOf(std::int32_t value) {
  if (value == kActionWithForm) return Action::FollowChange;
  if (value == kActionPercentage) return Action::FollowFraction;
  return Action::Fixed;
}

}  // namespace

// The twips per pixel are taken once, so a handle goes on converting with the scale it was made
// with.
FitwellRule::FitwellRule(std::shared_ptr<ResizeObject> rule, float twips_per_pixel_x,
                         float twips_per_pixel_y)
    : rule_(std::move(rule)),
      twips_per_pixel_x_(twips_per_pixel_x),
      twips_per_pixel_y_(twips_per_pixel_y) {}

// Left and Width run horizontally and use the x scale; Top and Height use the y scale. Reading and
// setting a minimum both go through here, so they agree on the scale.
float FitwellRule::PerPixel(Axis axis) const {
  return axis == Axis::Left || axis == Axis::Width ? twips_per_pixel_x_ : twips_per_pixel_y_;
}

QString FitwellRule::name() const {
  return rule_ ? QString::fromStdString(DisplayName(rule_->ObjectName())) : QString();
}

bool FitwellRule::isActive() const {
  // Comparing with kFalse rather than kTrue makes a stored Boolean such as 1 count as active, not
  // just -1.
  return rule_ && rule_->Active() != kFalse;
}

void FitwellRule::setActive(bool active) {
  if (rule_) rule_->SetActive(active);
}

FitwellRule::Action FitwellRule::action(Axis axis) const {
  if (!rule_) return Action::Fixed;
  switch (axis) {
    case Axis::Left:
      return ActionOf(rule_->LeftPositionAction());
    case Axis::Top:
      return ActionOf(rule_->TopPositionAction());
    case Axis::Width:
      return ActionOf(rule_->WidthResizeAction());
    case Axis::Height:
      return ActionOf(rule_->HeightResizeAction());
  }
  return Action::Fixed;
}

void FitwellRule::setAction(Axis axis, Action action) {
  if (!rule_) return;
  const std::int32_t value = ActionValue(action);
  // Each case returns a void call, which ends the function. An axis outside the four matches no
  // case, so nothing is stored.
  switch (axis) {
    case Axis::Left:
      return rule_->SetLeftPositionAction(static_cast<LeftPositionActions>(value));
    case Axis::Top:
      return rule_->SetTopPositionAction(static_cast<TopPositionActions>(value));
    case Axis::Width:
      return rule_->SetWidthResizeAction(static_cast<WidthResizeActions>(value));
    case Axis::Height:
      return rule_->SetHeightResizeAction(static_cast<HeightResizeActions>(value));
  }
}

// Returns the stored amount unclamped: one set through ResizeObject's unchecked setters may lie
// outside 0 to 1.
double FitwellRule::fraction(Axis axis) const {
  if (!rule_) return 0;
  switch (axis) {
    case Axis::Left:
      return rule_->LeftPercentageAmount();
    case Axis::Top:
      return rule_->TopPercentageAmount();
    case Axis::Width:
      return rule_->WidthPercentageAmount();
    case Axis::Height:
      return rule_->HeightPercentageAmount();
  }
  return 0;
}

void FitwellRule::setFraction(Axis axis, double fraction) {
  if (!rule_) return;
  // Written as a negated range so that NaN is refused too: its comparisons are all false, and
  // testing for below 0 or above 1 would let it through. Both 0 and 1 are accepted.
  if (!(fraction >= 0 && fraction <= 1)) {
    qWarning("fitwell: the fraction of %s must be from 0 to 1, not %g; the rule is unchanged",
             qUtf8Printable(name()), fraction);
    return;
  }
  const auto amount = static_cast<Amount>(fraction);
  switch (axis) {
    case Axis::Left:
      return rule_->SetLeftPercentageAmount(amount);
    case Axis::Top:
      return rule_->SetTopPercentageAmount(amount);
    case Axis::Width:
      return rule_->SetWidthPercentageAmount(amount);
    case Axis::Height:
      return rule_->SetHeightPercentageAmount(amount);
  }
}

int FitwellRule::minimum(Axis axis) const {
  if (!rule_) return 0;
  Twips twips = 0;
  switch (axis) {
    case Axis::Left:
      twips = rule_->MinLeftTwips();
      break;
    case Axis::Top:
      twips = rule_->MinTopTwips();
      break;
    case Axis::Width:
      twips = rule_->MinimumWidthTwips();
      break;
    case Axis::Height:
      twips = rule_->MinimumHeightTwips();
      break;
  }
  // At 15 twips per pixel, a stored minimum of 1500 twips reads as 100 pixels.
  return TwipsToPixels(twips, PerPixel(axis));
}

void FitwellRule::setMinimum(Axis axis, int pixels) {
  if (!rule_) return;
  Twips twips = 0;
  // The scale is widened to double so the product neither overflows int nor loses digits to float.
  // At 15 twips per pixel, 100 pixels give 1500, while 143165577 give 2147483655, past the int32
  // limit, so the step fails and the initial 0 is never stored. Negative pixels are not refused
  // here: -4 becomes -60.
  if (!SkipStepOnFailure([&] { twips = RoundToInt32(pixels * double{PerPixel(axis)}); })) {
    qWarning(
        "fitwell: a minimum of %d pixels for %s is beyond the range of twips; the rule is "
        "unchanged",
        pixels, qUtf8Printable(name()));
    return;
  }
  switch (axis) {
    case Axis::Left:
      return rule_->SetMinLeftTwips(twips);
    case Axis::Top:
      return rule_->SetMinTopTwips(twips);
    case Axis::Width:
      return rule_->SetMinimumWidthTwips(twips);
    case Axis::Height:
      return rule_->SetMinimumHeightTwips(twips);
  }
}

bool FitwellRule::minimumFollowsWidget(Axis axis) const {
  if (!rule_) return false;
  switch (axis) {
    case Axis::Left:
      return rule_->UseCurrentLeft() != kFalse;
    case Axis::Top:
      return rule_->UseCurrentTop() != kFalse;
    case Axis::Width:
      return rule_->UseCurrentWidth() != kFalse;
    case Axis::Height:
      return rule_->UseCurrentHeight() != kFalse;
  }
  return false;
}

// Only the flag changes here. The stored minimum keeps its value, so turning the flag off leaves
// the last one in force.
void FitwellRule::setMinimumFollowsWidget(Axis axis, bool follows) {
  if (!rule_) return;
  switch (axis) {
    case Axis::Left:
      return rule_->SetUseCurrentLeft(follows);
    case Axis::Top:
      return rule_->SetUseCurrentTop(follows);
    case Axis::Width:
      return rule_->SetUseCurrentWidth(follows);
    case Axis::Height:
      return rule_->SetUseCurrentHeight(follows);
  }
}

}  // namespace fitwell::qt
