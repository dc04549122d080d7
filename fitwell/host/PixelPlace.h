#pragma once

// A member's place on a grid of whole pixels, as a host that holds a member's writes during a
// resize pass keeps it (Member::HeldPlace). Reading or writing a length here gives what the
// member's ReadLength and WriteLength give during the pass, without a late-bound call a length.

#include <fitwell/host/Conversions.h>
#include <fitwell/host/MemberProperty.h>
#include <fitwell/host/Types.h>

#include <algorithm>
#include <cstdint>

namespace fitwell {

struct PixelPlace {
  // Neither is 0.
  float twips_per_pixel_x = 1;
  float twips_per_pixel_y = 1;
  // WholeTwipsPerPixel of each, worked out once a pass; 0, as a host that leaves them, converts
  // in floating point alone.
  std::int32_t whole_twips_per_pixel_x = 0;
  std::int32_t whole_twips_per_pixel_y = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Every write keeps the size between these, as the platform keeps a member's size: at most the
  // maximum first, then at least the minimum.
  std::int32_t minimum_width = 0;
  std::int32_t minimum_height = 0;
  std::int32_t maximum_width = 0;
  std::int32_t maximum_height = 0;
  // Whether a write has been held since the host filled the place in.
  bool written = false;

  // The field of property, for a place and for a place that is only read; defined before its
  // uses, which deduce its type.
  template <class Place>
  static auto* LengthOf(Place& place, MemberProperty property) {
    switch (property) {
      case MemberProperty::Left:
        return &place.left;
      case MemberProperty::Top:
        return &place.top;
      case MemberProperty::Width:
        return &place.width;
      default:
        return &place.height;
    }
  }

  // property is Left, Top, Width or Height.
  float Read(MemberProperty property) const {
    return PixelsToTwips(PixelsOf(property), TwipsPerPixel(property), WholeTwipsPerPixel(property));
  }

  // RoundToInt32(Read(property)), failing as it does.
  Twips ReadWhole(MemberProperty property) const {
    return PixelsToWholeTwips(PixelsOf(property), TwipsPerPixel(property),
                              WholeTwipsPerPixel(property));
  }

  std::int32_t PixelsOf(MemberProperty property) const { return *LengthOf(*this, property); }

  // Left and Width are measured across, Top and Height down.
  float TwipsPerPixel(MemberProperty property) const {
    return property == MemberProperty::Left || property == MemberProperty::Width
               ? twips_per_pixel_x
               : twips_per_pixel_y;
  }

  std::int32_t WholeTwipsPerPixel(MemberProperty property) const {
    return property == MemberProperty::Left || property == MemberProperty::Width
               ? whole_twips_per_pixel_x
               : whole_twips_per_pixel_y;
  }

  // Fails as the conversion to pixels does, leaving the place as it was.
  void Write(MemberProperty property, Twips value) {
    *LengthOf(*this, property) =
        TwipsToPixels(value, TwipsPerPixel(property), WholeTwipsPerPixel(property));
    width = std::max(std::min(width, maximum_width), minimum_width);
    height = std::max(std::min(height, maximum_height), minimum_height);
    written = true;
  }
};

}  // namespace fitwell
