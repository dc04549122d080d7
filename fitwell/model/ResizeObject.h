#pragma once

// One control's resize rule: per axis an action, a fractional amount, a minimum and a flag that
// makes the minimum the control's current value; whether the rule is active; the key of its
// control; the live control; and the hold values the resize pass keeps. A plain value holder:
// every setter stores what it is given, unchecked. A C++ bool given to a Boolean setter is true
// (-1) or false (0); any other integer fails to compile (it could mean either), so a Boolean
// value other than -1 and 0 is stored only when it is spelled as one: SetActive(Boolean{1}).
//
// The key, the control and the active flag are the rule's own; the other values are its
// Settings, kept apart. The rule collection stores the settings of its rules beside them, so that
// a walk that needs only the key and the control (dropping the rules of controls that are gone)
// reads 64 bytes a rule instead of all of them (docs/performance.md). A rule made on its own
// holds its settings itself.

#include <fitwell/Export.h>
#include <fitwell/host/Member.h>
#include <fitwell/host/Types.h>
#include <fitwell/model/Actions.h>

#include <memory>
#include <string>
#include <type_traits>

namespace fitwell {

class ResizeObjects;

class FITWELL_EXPORT ResizeObject {
 public:
  // Plain values, so that storage beside the rules needs no destruction.
  struct Settings {
    LeftPositionActions left_position_action = lftFixed;
    TopPositionActions top_position_action = topFixed;
    WidthResizeActions width_resize_action = rtFixed;
    HeightResizeActions height_resize_action = btFixed;
    Twips width_hold_until = 0;
    Twips minimum_width_twips = 0;
    Twips minimum_height_twips = 0;
    Twips height_hold_until = 0;
    Twips top_hold_until = 0;
    Twips left_hold_until = 0;
    Twips min_top_twips = 0;
    Twips min_left_twips = 0;
    Boolean use_current_height = kFalse;
    Boolean use_current_width = kFalse;
    Boolean use_current_top = kFalse;
    Boolean use_current_left = kFalse;
    Amount top_percentage_amount = 0;
    Amount left_percentage_amount = 0;
    Amount height_percentage_amount = 0;
    Amount width_percentage_amount = 0;
  };
  // What the rule collection keeps beside each rule it stores.
  using Companion = Settings;

  // A rule on its own: inactive, every axis fixed, no key, no control.
  ResizeObject() : settings_(new Settings()), owns_settings_(true) {}
  // A rule whose settings lie in storage that outlives it: the rule collection's.
  explicit ResizeObject(Settings& settings) : settings_(&settings), owns_settings_(false) {}
  // A rule is shared by reference, never copied.
  ResizeObject(const ResizeObject&) = delete;
  ResizeObject& operator=(const ResizeObject&) = delete;
  ~ResizeObject() {
    if (owns_settings_) delete settings_;
  }

  // The public surface, reachable by host programs.
  const std::string& ObjectName() const { return object_name_; }

  LeftPositionActions LeftPositionAction() const { return settings_->left_position_action; }
  void SetLeftPositionAction(LeftPositionActions v) { settings_->left_position_action = v; }
  TopPositionActions TopPositionAction() const { return settings_->top_position_action; }
  void SetTopPositionAction(TopPositionActions v) { settings_->top_position_action = v; }
  WidthResizeActions WidthResizeAction() const { return settings_->width_resize_action; }
  void SetWidthResizeAction(WidthResizeActions v) { settings_->width_resize_action = v; }
  HeightResizeActions HeightResizeAction() const { return settings_->height_resize_action; }
  void SetHeightResizeAction(HeightResizeActions v) { settings_->height_resize_action = v; }

  Boolean Active() const { return active_; }
  void SetActive(Boolean v) { active_ = v; }
  void SetActive(bool v) { SetActive(ToBoolean(v)); }

  Twips MinimumWidthTwips() const { return settings_->minimum_width_twips; }
  void SetMinimumWidthTwips(Twips v) { settings_->minimum_width_twips = v; }
  Twips MinimumHeightTwips() const { return settings_->minimum_height_twips; }
  void SetMinimumHeightTwips(Twips v) { settings_->minimum_height_twips = v; }
  Twips MinTopTwips() const { return settings_->min_top_twips; }
  void SetMinTopTwips(Twips v) { settings_->min_top_twips = v; }
  Twips MinLeftTwips() const { return settings_->min_left_twips; }
  void SetMinLeftTwips(Twips v) { settings_->min_left_twips = v; }

  Boolean UseCurrentHeight() const { return settings_->use_current_height; }
  void SetUseCurrentHeight(Boolean v) { settings_->use_current_height = v; }
  void SetUseCurrentHeight(bool v) { SetUseCurrentHeight(ToBoolean(v)); }
  Boolean UseCurrentWidth() const { return settings_->use_current_width; }
  void SetUseCurrentWidth(Boolean v) { settings_->use_current_width = v; }
  void SetUseCurrentWidth(bool v) { SetUseCurrentWidth(ToBoolean(v)); }
  Boolean UseCurrentTop() const { return settings_->use_current_top; }
  void SetUseCurrentTop(Boolean v) { settings_->use_current_top = v; }
  void SetUseCurrentTop(bool v) { SetUseCurrentTop(ToBoolean(v)); }
  Boolean UseCurrentLeft() const { return settings_->use_current_left; }
  void SetUseCurrentLeft(Boolean v) { settings_->use_current_left = v; }
  void SetUseCurrentLeft(bool v) { SetUseCurrentLeft(ToBoolean(v)); }

  Amount TopPercentageAmount() const { return settings_->top_percentage_amount; }
  void SetTopPercentageAmount(Amount v) { settings_->top_percentage_amount = v; }
  Amount LeftPercentageAmount() const { return settings_->left_percentage_amount; }
  void SetLeftPercentageAmount(Amount v) { settings_->left_percentage_amount = v; }
  Amount HeightPercentageAmount() const { return settings_->height_percentage_amount; }
  void SetHeightPercentageAmount(Amount v) { settings_->height_percentage_amount = v; }
  Amount WidthPercentageAmount() const { return settings_->width_percentage_amount; }
  void SetWidthPercentageAmount(Amount v) { settings_->width_percentage_amount = v; }

  // The action of each axis as the property page lists it.
  std::string LeftPositionActionDesc() const;
  std::string TopPositionActionDesc() const;
  std::string WidthResizeActionDesc() const;
  std::string HeightResizeActionDesc() const;

  // Internal: for synchronisation, the engine and the loader; never on the automation surface.
  const std::shared_ptr<Member>& TargetControl() const { return target_control_; }
  void SetTargetControl(std::shared_ptr<Member> control) { target_control_ = std::move(control); }
  Twips WidthHoldUntil() const { return settings_->width_hold_until; }
  void SetWidthHoldUntil(Twips v) { settings_->width_hold_until = v; }
  Twips HeightHoldUntil() const { return settings_->height_hold_until; }
  void SetHeightHoldUntil(Twips v) { settings_->height_hold_until = v; }
  Twips TopHoldUntil() const { return settings_->top_hold_until; }
  void SetTopHoldUntil(Twips v) { settings_->top_hold_until = v; }
  Twips LeftHoldUntil() const { return settings_->left_hold_until; }
  void SetLeftHoldUntil(Twips v) { settings_->left_hold_until = v; }

 private:
  // The key is set once, by the collection that takes the rule in, so that it always matches the
  // key the rule is held under.
  friend class ResizeObjects;
  void SetObjectName(std::string name) { object_name_ = std::move(name); }

  std::string object_name_;
  std::shared_ptr<Member> target_control_;
  Settings* settings_;
  Boolean active_ = kFalse;
  bool owns_settings_;
};

static_assert(std::is_trivially_destructible_v<ResizeObject::Settings>);
// What dropping rules reads of each; more would show in its cost at 100000 rules.
static_assert(sizeof(ResizeObject) <= 64);

}  // namespace fitwell
