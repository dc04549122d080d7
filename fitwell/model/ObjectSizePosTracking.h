#pragma once

// The remembered geometry of the form or of one control: what was last known at the end of a
// pass, what was recorded since, and the difference. A plain data holder; it checks nothing.

#include <fitwell/host/Types.h>

#include <string>

namespace fitwell {

class ObjectSizePosTracking {
 public:
  const std::string& ObjectName() const { return object_name_; }
  void SetObjectName(std::string v) { object_name_ = std::move(v); }
  Twips LastKnownWidth() const { return last_known_width_; }
  void SetLastKnownWidth(Twips v) { last_known_width_ = v; }
  Twips LastKnownHeight() const { return last_known_height_; }
  void SetLastKnownHeight(Twips v) { last_known_height_ = v; }
  Twips LastKnownTop() const { return last_known_top_; }
  void SetLastKnownTop(Twips v) { last_known_top_ = v; }
  Twips LastKnownLeft() const { return last_known_left_; }
  void SetLastKnownLeft(Twips v) { last_known_left_ = v; }
  Twips CurrentLeft() const { return current_left_; }
  void SetCurrentLeft(Twips v) { current_left_ = v; }
  Twips CurrentTop() const { return current_top_; }
  void SetCurrentTop(Twips v) { current_top_ = v; }
  Twips CurrentWidth() const { return current_width_; }
  void SetCurrentWidth(Twips v) { current_width_ = v; }
  Twips CurrentHeight() const { return current_height_; }
  void SetCurrentHeight(Twips v) { current_height_ = v; }
  Twips HeightChange() const { return height_change_; }
  void SetHeightChange(Twips v) { height_change_ = v; }
  Twips WidthChange() const { return width_change_; }
  void SetWidthChange(Twips v) { width_change_ = v; }
  Twips TopChange() const { return top_change_; }
  void SetTopChange(Twips v) { top_change_ = v; }
  Twips LeftChange() const { return left_change_; }
  void SetLeftChange(Twips v) { left_change_ = v; }

 private:
  std::string object_name_;
  Twips last_known_width_ = 0;
  Twips last_known_height_ = 0;
  Twips last_known_top_ = 0;
  Twips last_known_left_ = 0;
  Twips current_left_ = 0;
  Twips current_top_ = 0;
  Twips current_width_ = 0;
  Twips current_height_ = 0;
  Twips height_change_ = 0;
  Twips width_change_ = 0;
  Twips top_change_ = 0;
  Twips left_change_ = 0;
};

}  // namespace fitwell
