#pragma once

// One widget's resize rule, as a Qt program reads and changes it: per axis what the value does
// when the form changes size, the fraction of the change it follows, and the least it may become,
// in pixels. A small handle to the control's own rule: a change through it is a change of the
// rule. A null rule (a widget without one) reads as defaults and ignores every change.

#include <fitwell/Export.h>
#include <fitwell/model/ResizeObject.h>

#include <QString>

#include <memory>

namespace fitwell::qt {

class FITWELL_EXPORT FitwellRule {
 public:
  enum class Axis { Left, Top, Width, Height };
  enum class Action {
    Fixed,           // stays as it is
    FollowChange,    // follows the whole change of the form's size
    FollowFraction,  // follows fraction() of the change
  };

  FitwellRule() = default;
  FitwellRule(std::shared_ptr<ResizeObject> rule, float twips_per_pixel_x, float twips_per_pixel_y);

  bool isNull() const { return rule_ == nullptr; }
  explicit operator bool() const { return !isNull(); }
  // The widget's name as the lists show it: txtName, or cmdGo(2) for a member of a control array.
  QString name() const;

  bool isActive() const;
  void setActive(bool active);

  Action action(Axis axis) const;
  void setAction(Axis axis, Action action);
  // From 0 to 1: the share of the form's change that FollowFraction follows (0.5 half of it). A
  // value outside that range is refused with a warning and changes nothing.
  double fraction(Axis axis) const;
  void setFraction(Axis axis, double fraction);
  // The least Left, Top, Width or Height the rule lets the widget have, in pixels. While
  // minimumFollowsWidget(axis) is true (a new rule's default), the form's Load sets the minimum
  // to the widget's value then, so a set minimum stays only once that is turned off; the updates
  // when widgets join, leave or are renamed later (syncRules()) leave it as it is.
  int minimum(Axis axis) const;
  void setMinimum(Axis axis, int pixels);
  bool minimumFollowsWidget(Axis axis) const;
  void setMinimumFollowsWidget(Axis axis, bool follows);

 private:
  float PerPixel(Axis axis) const;

  std::shared_ptr<ResizeObject> rule_;
  float twips_per_pixel_x_ = 15;
  float twips_per_pixel_y_ = 15;
};

}  // namespace fitwell::qt
