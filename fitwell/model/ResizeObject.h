#pragma once

// One control's resize rule: per axis an action, a fractional amount, a minimum and a flag that
// makes the minimum the control's current value; whether the rule is active; the key of its
// control; the live control; and the hold values the resize pass keeps. A plain value holder:
// every setter stores what it is given, unchecked.

#include <fitwell/host/Member.h>
#include <fitwell/host/Types.h>
#include <fitwell/model/Actions.h>

#include <memory>
#include <string>

namespace fitwell {

class ResizeObjects;

class ResizeObject {
 public:
  // The public surface, reachable by host programs.
  const std::string& ObjectName() const { return object_name_; }

  LeftPositionActions LeftPositionAction() const { return left_position_action_; }
  void SetLeftPositionAction(LeftPositionActions v) { left_position_action_ = v; }
  TopPositionActions TopPositionAction() const { return top_position_action_; }
  void SetTopPositionAction(TopPositionActions v) { top_position_action_ = v; }
  WidthResizeActions WidthResizeAction() const { return width_resize_action_; }
  void SetWidthResizeAction(WidthResizeActions v) { width_resize_action_ = v; }
  HeightResizeActions HeightResizeAction() const { return height_resize_action_; }
  void SetHeightResizeAction(HeightResizeActions v) { height_resize_action_ = v; }

  Boolean Active() const { return active_; }
  void SetActive(Boolean v) { active_ = v; }

  Twips MinimumWidthTwips() const { return minimum_width_twips_; }
  void SetMinimumWidthTwips(Twips v) { minimum_width_twips_ = v; }
  Twips MinimumHeightTwips() const { return minimum_height_twips_; }
  void SetMinimumHeightTwips(Twips v) { minimum_height_twips_ = v; }
  Twips MinTopTwips() const { return min_top_twips_; }
  void SetMinTopTwips(Twips v) { min_top_twips_ = v; }
  Twips MinLeftTwips() const { return min_left_twips_; }
  void SetMinLeftTwips(Twips v) { min_left_twips_ = v; }

  Boolean UseCurrentHeight() const { return use_current_height_; }
  void SetUseCurrentHeight(Boolean v) { use_current_height_ = v; }
  Boolean UseCurrentWidth() const { return use_current_width_; }
  void SetUseCurrentWidth(Boolean v) { use_current_width_ = v; }
  Boolean UseCurrentTop() const { return use_current_top_; }
  void SetUseCurrentTop(Boolean v) { use_current_top_ = v; }
  Boolean UseCurrentLeft() const { return use_current_left_; }
  void SetUseCurrentLeft(Boolean v) { use_current_left_ = v; }

  Amount TopPercentageAmount() const { return top_percentage_amount_; }
  void SetTopPercentageAmount(Amount v) { top_percentage_amount_ = v; }
  Amount LeftPercentageAmount() const { return left_percentage_amount_; }
  void SetLeftPercentageAmount(Amount v) { left_percentage_amount_ = v; }
  Amount HeightPercentageAmount() const { return height_percentage_amount_; }
  void SetHeightPercentageAmount(Amount v) { height_percentage_amount_ = v; }
  Amount WidthPercentageAmount() const { return width_percentage_amount_; }
  void SetWidthPercentageAmount(Amount v) { width_percentage_amount_ = v; }

  // The action of each axis as the property page lists it.
  std::string LeftPositionActionDesc() const;
  std::string TopPositionActionDesc() const;
  std::string WidthResizeActionDesc() const;
  std::string HeightResizeActionDesc() const;

  // Internal: for synchronisation, the engine and the loader; never on the automation surface.
  const std::shared_ptr<Member>& TargetControl() const { return target_control_; }
  void SetTargetControl(std::shared_ptr<Member> control) { target_control_ = std::move(control); }
  Twips WidthHoldUntil() const { return width_hold_until_; }
  void SetWidthHoldUntil(Twips v) { width_hold_until_ = v; }
  Twips HeightHoldUntil() const { return height_hold_until_; }
  void SetHeightHoldUntil(Twips v) { height_hold_until_ = v; }
  Twips TopHoldUntil() const { return top_hold_until_; }
  void SetTopHoldUntil(Twips v) { top_hold_until_ = v; }
  Twips LeftHoldUntil() const { return left_hold_until_; }
  void SetLeftHoldUntil(Twips v) { left_hold_until_ = v; }

 private:
  // The key is set once, by the collection that takes the rule in, so that it always matches the
  // key the rule is held under.
  friend class ResizeObjects;
  void SetObjectName(std::string name) { object_name_ = std::move(name); }

  std::string object_name_;
  std::shared_ptr<Member> target_control_;
  LeftPositionActions left_position_action_ = lftFixed;
  TopPositionActions top_position_action_ = topFixed;
  WidthResizeActions width_resize_action_ = rtFixed;
  HeightResizeActions height_resize_action_ = btFixed;
  Boolean active_ = kFalse;
  Twips width_hold_until_ = 0;
  Twips minimum_width_twips_ = 0;
  Twips minimum_height_twips_ = 0;
  Twips height_hold_until_ = 0;
  Twips top_hold_until_ = 0;
  Twips left_hold_until_ = 0;
  Twips min_top_twips_ = 0;
  Twips min_left_twips_ = 0;
  Boolean use_current_height_ = kFalse;
  Boolean use_current_width_ = kFalse;
  Boolean use_current_top_ = kFalse;
  Boolean use_current_left_ = kFalse;
  Amount top_percentage_amount_ = 0;
  Amount left_percentage_amount_ = 0;
  Amount height_percentage_amount_ = 0;
  Amount width_percentage_amount_ = 0;
};

}  // namespace fitwell
