#pragma once

// The remembered geometry of the form or of one control: what was last known at the end of a
// pass, what was recorded since, and the difference. A plain data holder; it checks nothing.

#include <fitwell/Export.h>
#include <fitwell/host/Types.h>

#include <memory>
#include <string>
#include <string_view>

namespace fitwell {

class ObjectSizePosTrackings;
namespace detail {
struct RecordKey;
}

// A geometry record, by the name stored forms and automation callers know it by.
class FITWELL_EXPORT ObjectSizePosTracking {
 public:
  ObjectSizePosTracking() = default;
  ObjectSizePosTracking(const ObjectSizePosTracking& other) { *this = other; }
  ObjectSizePosTracking& operator=(const ObjectSizePosTracking& other);
  ObjectSizePosTracking(ObjectSizePosTracking&&) noexcept = default;
  ObjectSizePosTracking& operator=(ObjectSizePosTracking&&) noexcept = default;
  ~ObjectSizePosTracking() = default;

  const std::string& ObjectName() const { return object_name_; }
  // A record held in a collection stays under the key it was added with, whatever its name.
  void SetObjectName(std::string v) {
    if (!original_name_) original_name_ = std::make_unique<std::string>(object_name_);
    object_name_ = std::move(v);
  }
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
  // The key a collection holds the record under: the name it was added with.
  friend class ObjectSizePosTrackings;
  friend struct detail::RecordKey;
  std::string_view Key() const { return original_name_ ? *original_name_ : object_name_; }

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
  // The first name, kept once the name changes; null while it has not.
  std::unique_ptr<std::string> original_name_;
};

inline ObjectSizePosTracking& ObjectSizePosTracking::operator=(const ObjectSizePosTracking& other) {
  if (this == &other) return *this;
  object_name_ = other.object_name_;
  last_known_width_ = other.last_known_width_;
  last_known_height_ = other.last_known_height_;
  last_known_top_ = other.last_known_top_;
  last_known_left_ = other.last_known_left_;
  current_left_ = other.current_left_;
  current_top_ = other.current_top_;
  current_width_ = other.current_width_;
  current_height_ = other.current_height_;
  height_change_ = other.height_change_;
  width_change_ = other.width_change_;
  top_change_ = other.top_change_;
  left_change_ = other.left_change_;
  original_name_ =
      other.original_name_ ? std::make_unique<std::string>(*other.original_name_) : nullptr;
  return *this;
}

}  // namespace fitwell
