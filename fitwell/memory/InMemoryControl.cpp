/*
 * Answers reads from optional lengths and raises where one is absent. Until PlaceOnPixels sets a
 * grid, WriteLength stores twips as given; afterwards it sends them through OnPixels. Lengths are
 * therefore snapped when stored, and ReadLength converts nothing.
 */
#include <fitwell/memory/InMemoryControl.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <algorithm>

namespace fitwell::memory {

namespace {
[[noreturn]] void RaiseLacking(const std::optional<std::string>& name, MemberProperty property) {
  Raise("object doesn't support this property: " + name.value_or("(unnamed)") + "." +
        std::string(NameOf(property)));
}
}  // namespace

InMemoryControl::InMemoryControl(std::string type_name, std::optional<std::string> name,
                                 std::optional<std::int32_t> index, Geometry geometry)
    : type_name_(std::move(type_name)),
      name_(std::move(name)),
      index_(index),
      geometry_(geometry) {}

std::string InMemoryControl::ReadName() const {
  if (!name_) RaiseLacking(name_, MemberProperty::Name);
  return *name_;
}

std::int32_t InMemoryControl::ReadIndex() const {
  if (!index_) Raise(name_.value_or("(unnamed)") + " is not a member of a control array");
  return *index_;
}

float InMemoryControl::ReadLength(MemberProperty property) const {
  const auto& length = geometry_[property];
  if (!length) RaiseLacking(name_, property);
  return *length;
}

void InMemoryControl::WriteLength(MemberProperty property, Twips value) {
  auto& length = geometry_[property];
  // A refused property fails with the same message as a lacking one, before anything changes;
  // reading it still works.
  if (!length || read_only_.count(property) != 0) RaiseLacking(name_, property);
  length = twips_per_pixel_x_ == 0 ? static_cast<float>(value) : OnPixels(property, value);
}

float InMemoryControl::OnPixels(MemberProperty property, Twips value) const {
  return OnPixels(property, value, twips_per_pixel_x_, twips_per_pixel_y_);
}

float InMemoryControl::OnPixels(MemberProperty property, Twips value, float twips_per_pixel_x,
                                float twips_per_pixel_y) {
  const bool across = property == MemberProperty::Left || property == MemberProperty::Width;
  const float per_pixel = across ? twips_per_pixel_x : twips_per_pixel_y;
  // At 15 twips per pixel a width of 1000 is 66.67 pixels, rounds to 67 and is kept as 1005 twips.
  std::int32_t pixels = TwipsToPixels(value, per_pixel);
  if (property == MemberProperty::Width || property == MemberProperty::Height) {
    // Only sizes are clamped: at 15 twips per pixel a width of -30 becomes 0, while a left of -30
    // stays -30.
    pixels = std::clamp(pixels, 0, kLargestPixels);
  }
  return PixelsToTwips(pixels, per_pixel);
}

void InMemoryControl::PlaceOnPixels(float twips_per_pixel_x, float twips_per_pixel_y) {
  // Works on a copy because rounding can raise partway through; the lengths and the grid are
  // replaced only once all have converted.
  Geometry placed = geometry_;
  for (const MemberProperty property :
       {MemberProperty::Left, MemberProperty::Top, MemberProperty::Width, MemberProperty::Height}) {
    auto& length = placed[property];
    if (length) {
      // The new ratios are passed in, as the fields still hold the former grid here.
      length = OnPixels(property, RoundToInt32(*length), twips_per_pixel_x, twips_per_pixel_y);
    }
  }
  geometry_ = placed;
  twips_per_pixel_x_ = twips_per_pixel_x;
  twips_per_pixel_y_ = twips_per_pixel_y;
}

}  // namespace fitwell::memory
