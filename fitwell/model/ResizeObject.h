#pragma once

// One control's resize rule: per axis an action, a fractional amount, a minimum and a flag that
// makes the minimum the control's current value; whether the rule is active; the key of its
// control; the live control; and the hold values the resize pass keeps. A plain value holder:
// every setter stores what it is given, unchecked. A C++ bool given to a Boolean setter is true
// (-1) or false (0); any other integer fails to compile (it could mean either), so a Boolean
// value other than -1 and 0 is stored only when it is spelled as one: SetActive(Boolean{1}).
//
// The key and the control are the rule's own; the other values are its Settings, kept apart.
// The rule collection stores the settings of its rules beside them, so that a walk that needs
// only the key and the control (dropping the rules of controls that are gone) reads 56 bytes a
// rule instead of all of them (docs/performance.md). A rule made on its own holds its settings
// itself.

#include <fitwell/Export.h>
#include <fitwell/host/Member.h>
#include <fitwell/host/Types.h>
#include <fitwell/model/Actions.h>
#include <fitwell/model/Edge.h>
#include <fitwell/model/RuleAxis.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>

namespace fitwell {

class ResizeObjects;
// The key of the internal members, defined in ModelInternals.h, which host programs do not see.
struct InternalKey;

class FITWELL_EXPORT ResizeObject {
 public:
  // Plain values, so that storage beside the rules needs no destruction: one axis a RuleAxis and
  // its use-current flag, each indexed by Edge, and the active flag.
  struct Settings {
    std::array<RuleAxis, 4> axes{};
    std::array<Boolean, 4> use_current{};
    Boolean active = kFalse;
    // Whether the rule made these itself, and so deletes them; kept here, where the flag fits
    // into the padding, so that a rule stays within 56 bytes.
    bool owned_by_rule = false;
  };
  // What the rule collection keeps beside each rule it stores.
  using Companion = Settings;

  // A rule on its own: inactive, every axis fixed, no key, no control.
  ResizeObject() : settings_(new Settings{.owned_by_rule = true}) {}
  // A rule whose settings lie in storage that outlives it: the rule collection's.
  explicit ResizeObject(Settings& settings) : settings_(&settings) {}
  // A rule is shared by reference, never copied.
  ResizeObject(const ResizeObject&) = delete;
  ResizeObject& operator=(const ResizeObject&) = delete;
  ~ResizeObject() {
    if (settings_->owned_by_rule) delete settings_;
  }

  // The public surface, reachable by host programs.
  const std::string& ObjectName() const { return object_name_; }

  LeftPositionActions LeftPositionAction() const {
    return static_cast<LeftPositionActions>(AxisAt(Edge::Left).action);
  }
  void SetLeftPositionAction(LeftPositionActions v) { AxisAt(Edge::Left).action = v; }
  TopPositionActions TopPositionAction() const {
    return static_cast<TopPositionActions>(AxisAt(Edge::Top).action);
  }
  void SetTopPositionAction(TopPositionActions v) { AxisAt(Edge::Top).action = v; }
  WidthResizeActions WidthResizeAction() const {
    return static_cast<WidthResizeActions>(AxisAt(Edge::Width).action);
  }
  void SetWidthResizeAction(WidthResizeActions v) { AxisAt(Edge::Width).action = v; }
  HeightResizeActions HeightResizeAction() const {
    return static_cast<HeightResizeActions>(AxisAt(Edge::Height).action);
  }
  void SetHeightResizeAction(HeightResizeActions v) { AxisAt(Edge::Height).action = v; }

  Boolean Active() const { return settings_->active; }
  void SetActive(Boolean v) { settings_->active = v; }
  void SetActive(bool v) { SetActive(ToBoolean(v)); }

  Twips MinimumWidthTwips() const { return AxisAt(Edge::Width).minimum; }
  void SetMinimumWidthTwips(Twips v) { AxisAt(Edge::Width).minimum = v; }
  Twips MinimumHeightTwips() const { return AxisAt(Edge::Height).minimum; }
  void SetMinimumHeightTwips(Twips v) { AxisAt(Edge::Height).minimum = v; }
  Twips MinTopTwips() const { return AxisAt(Edge::Top).minimum; }
  void SetMinTopTwips(Twips v) { AxisAt(Edge::Top).minimum = v; }
  Twips MinLeftTwips() const { return AxisAt(Edge::Left).minimum; }
  void SetMinLeftTwips(Twips v) { AxisAt(Edge::Left).minimum = v; }

  Boolean UseCurrentHeight() const { return UseCurrentAt(Edge::Height); }
  void SetUseCurrentHeight(Boolean v) { UseCurrentAt(Edge::Height) = v; }
  void SetUseCurrentHeight(bool v) { SetUseCurrentHeight(ToBoolean(v)); }
  Boolean UseCurrentWidth() const { return UseCurrentAt(Edge::Width); }
  void SetUseCurrentWidth(Boolean v) { UseCurrentAt(Edge::Width) = v; }
  void SetUseCurrentWidth(bool v) { SetUseCurrentWidth(ToBoolean(v)); }
  Boolean UseCurrentTop() const { return UseCurrentAt(Edge::Top); }
  void SetUseCurrentTop(Boolean v) { UseCurrentAt(Edge::Top) = v; }
  void SetUseCurrentTop(bool v) { SetUseCurrentTop(ToBoolean(v)); }
  Boolean UseCurrentLeft() const { return UseCurrentAt(Edge::Left); }
  void SetUseCurrentLeft(Boolean v) { UseCurrentAt(Edge::Left) = v; }
  void SetUseCurrentLeft(bool v) { SetUseCurrentLeft(ToBoolean(v)); }

  Amount TopPercentageAmount() const { return AxisAt(Edge::Top).amount; }
  void SetTopPercentageAmount(Amount v) { AxisAt(Edge::Top).amount = v; }
  Amount LeftPercentageAmount() const { return AxisAt(Edge::Left).amount; }
  void SetLeftPercentageAmount(Amount v) { AxisAt(Edge::Left).amount = v; }
  Amount HeightPercentageAmount() const { return AxisAt(Edge::Height).amount; }
  void SetHeightPercentageAmount(Amount v) { AxisAt(Edge::Height).amount = v; }
  Amount WidthPercentageAmount() const { return AxisAt(Edge::Width).amount; }
  void SetWidthPercentageAmount(Amount v) { AxisAt(Edge::Width).amount = v; }

  // The action of each axis as the property page lists it.
  std::string LeftPositionActionDesc() const { return ActionDesc(Edge::Left); }
  std::string TopPositionActionDesc() const { return ActionDesc(Edge::Top); }
  std::string WidthResizeActionDesc() const { return ActionDesc(Edge::Width); }
  std::string HeightResizeActionDesc() const { return ActionDesc(Edge::Height); }
  // The action of one axis as the property page lists it.
  std::string ActionDesc(Edge edge) const;

  // Internal: for synchronisation, the engine and the loader; never on the automation surface.
  // Each takes the key that only the system's own code can name.
  const std::shared_ptr<Member>& TargetControl(const InternalKey&) const { return target_control_; }
  void SetTargetControl(const InternalKey&, std::shared_ptr<Member> control) {
    target_control_ = std::move(control);
  }
  // One axis of the rule, its action, fraction, minimum and hold value; the hold value is the
  // engine's alone. And whether synchronisation takes the axis' minimum from the control.
  RuleAxis& Axis(const InternalKey&, Edge edge) { return AxisAt(edge); }
  const RuleAxis& Axis(const InternalKey&, Edge edge) const { return AxisAt(edge); }
  Boolean& UseCurrent(const InternalKey&, Edge edge) { return UseCurrentAt(edge); }
  Boolean UseCurrent(const InternalKey&, Edge edge) const { return UseCurrentAt(edge); }
  Twips WidthHoldUntil(const InternalKey&) const { return AxisAt(Edge::Width).hold_until; }
  void SetWidthHoldUntil(const InternalKey&, Twips v) { AxisAt(Edge::Width).hold_until = v; }
  Twips HeightHoldUntil(const InternalKey&) const { return AxisAt(Edge::Height).hold_until; }
  void SetHeightHoldUntil(const InternalKey&, Twips v) { AxisAt(Edge::Height).hold_until = v; }
  Twips TopHoldUntil(const InternalKey&) const { return AxisAt(Edge::Top).hold_until; }
  Twips LeftHoldUntil(const InternalKey&) const { return AxisAt(Edge::Left).hold_until; }
  void SetLeftHoldUntil(const InternalKey&, Twips v) { AxisAt(Edge::Left).hold_until = v; }

 private:
  // One axis, for the public accessors above.
  RuleAxis& AxisAt(Edge edge) { return settings_->axes[IndexOf(edge)]; }
  const RuleAxis& AxisAt(Edge edge) const { return settings_->axes[IndexOf(edge)]; }
  Boolean& UseCurrentAt(Edge edge) { return settings_->use_current[IndexOf(edge)]; }
  Boolean UseCurrentAt(Edge edge) const { return settings_->use_current[IndexOf(edge)]; }

  // The key is set once, by the collection that takes the rule in, so that it always matches the
  // key the rule is held under.
  friend class ResizeObjects;
  void SetObjectName(std::string name) { object_name_ = std::move(name); }

  std::string object_name_;
  std::shared_ptr<Member> target_control_;
  Settings* settings_;
};

static_assert(std::is_trivially_destructible_v<ResizeObject::Settings>);
// What dropping rules reads of each; more would show in its cost at 100000 rules.
static_assert(sizeof(ResizeObject) <= 56);
// Together with the rule, what each rule of a collection takes before its record and index
// (docs/performance.md holds the whole figure).
static_assert(sizeof(ResizeObject::Settings) <= 92);

}  // namespace fitwell
