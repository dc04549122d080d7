#pragma once

// Every numeric conversion of the system. Conversions that can fail Raise(); callers that must skip
// a failed step wrap them in SkipStepOnFailure.

#include <fitwell/Export.h>
#include <fitwell/host/Types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace fitwell {

namespace detail {
// RoundToInt32 of a value that is not a whole number in the int32 range.
FITWELL_EXPORT std::int32_t RoundFractionToInt32(double value);
// The failures of CheckedAdd and CheckedSubtract.
[[noreturn]] FITWELL_EXPORT void RaiseSumOverflow(std::int32_t a, std::int32_t b);
[[noreturn]] FITWELL_EXPORT void RaiseDifferenceOverflow(std::int32_t a, std::int32_t b);
}  // namespace detail

// Rounds to the nearest integer, halves to the even neighbour, independent of the floating-point
// environment. NaN and values outside the int32 range raise. Inline within the range, where a
// resize pass rounds every length: truncation and the exact remainder decide.
inline std::int32_t RoundToInt32(double value) {
  if (value >= -2147483648.0 && value <= 2147483647.0) {
    const auto whole = static_cast<std::int32_t>(value);
    const auto back = static_cast<double>(whole);
    if (back == value) return whole;
    const double fraction = value - back;
    const bool odd = (whole & 1) != 0;
    if (fraction > 0) return fraction > 0.5 || (fraction == 0.5 && odd) ? whole + 1 : whole;
    return fraction < -0.5 || (fraction == -0.5 && odd) ? whole - 1 : whole;
  }
  return detail::RoundFractionToInt32(value);
}

// 32-bit signed arithmetic that raises on overflow instead of wrapping.
inline std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
  std::int32_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) detail::RaiseSumOverflow(a, b);
  return sum;
}
inline std::int32_t CheckedSubtract(std::int32_t a, std::int32_t b) {
  std::int32_t difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) detail::RaiseDifferenceOverflow(a, b);
  return difference;
}

// An automation caller's 1-based position among count items as the 0-based position the system
// counts with; none outside 1 to count.
constexpr std::optional<std::size_t> ZeroBasedPosition(std::int64_t position, std::size_t count) {
  if (position < 1 || static_cast<std::uint64_t>(position) > count) return std::nullopt;
  return static_cast<std::size_t>(position - 1);
}

// The usual text of a 32-bit float: at most seven significant digits, no trailing zeros, no
// decimal point for a whole number, exponent form (1E+08) where seven digits cannot show it.
// The decimal separator is always a point.
FITWELL_EXPORT std::string FloatText(float value);

// The shortest decimal that reads back as the same 32-bit float (0.6666, 7000, 1e+20); "nan",
// "inf" and "-inf" for the values without one.
FITWELL_EXPORT std::string ShortestFloatText(float value);

// The longest length either way that a float32 holds and a Twips (int32) can take: the largest
// float32 below 2^31. A length beyond it cannot be read from the platform, and a form or control
// of such a length stops its Fitwell.
inline constexpr float kLongestTwips = 2147483520.0f;

// Whether a float32 length rounds into Twips; false for NaN.
inline bool FitsTwips(float length) {
  return length >= -kLongestTwips && length <= kLongestTwips;
}

// A twips length in whole pixels: the quotient in double precision, rounded as RoundToInt32.
inline std::int32_t TwipsToPixels(Twips twips, float twips_per_pixel) {
  return RoundToInt32(static_cast<double>(twips) / static_cast<double>(twips_per_pixel));
}

// A pixel length in twips as a platform reports lengths, a 32-bit float: the product in double
// precision.
inline float PixelsToTwips(std::int32_t pixels, float twips_per_pixel) {
  return static_cast<float>(pixels * static_cast<double>(twips_per_pixel));
}

// A length the user gives in pixels as twips: kept when it shows as these pixels, so that a length
// shown in pixels and left as it was is stored back unchanged (8300 twips show as 553 pixels at 15
// twips a pixel and stay 8300), otherwise the product, rounded.
inline std::int32_t PixelsToTwipsKeeping(std::int32_t pixels, Twips kept, float twips_per_pixel) {
  if (TwipsToPixels(kept, twips_per_pixel) == pixels) return kept;
  return RoundToInt32(pixels * static_cast<double>(twips_per_pixel));
}

// The twips per pixel as a whole number (15 at 96 dots per inch, 12 at 120, 10 at 144), for the
// integer forms of the conversions below; 0 where they are not a whole number from 1 to 2^16.
inline std::int32_t WholeTwipsPerPixel(float twips_per_pixel) {
  if (!(twips_per_pixel >= 1.0f && twips_per_pixel <= 65536.0f)) return 0;
  const auto whole = static_cast<std::int32_t>(twips_per_pixel);
  return static_cast<float>(whole) == twips_per_pixel ? whole : 0;
}

// The conversions above at twips_per_pixel, with whole = WholeTwipsPerPixel(twips_per_pixel)
// worked out beforehand: the same values, in integer arithmetic where whole is not 0, as a resize
// pass converts every length it reads and writes.

// The product of a pixel length and a whole scale is exact in 64 bits and rounds to the float as
// the double product does.
inline float PixelsToTwips(std::int32_t pixels, float twips_per_pixel, std::int32_t whole) {
  if (whole != 0) return static_cast<float>(std::int64_t{pixels} * whole);
  return PixelsToTwips(pixels, twips_per_pixel);
}

// RoundToInt32(PixelsToTwips(pixels, twips_per_pixel)): a pixel length in whole twips, as a
// record keeps what it reads. Up to 2^24 the float holds every whole number, so it is the product.
inline std::int32_t PixelsToWholeTwips(std::int32_t pixels, float twips_per_pixel,
                                       std::int32_t whole) {
  constexpr std::int64_t kFloatExact = std::int64_t{1} << 24;
  const std::int64_t twips = std::int64_t{pixels} * whole;
  if (whole != 0 && twips >= -kFloatExact && twips <= kFloatExact) [[likely]] {
    return static_cast<std::int32_t>(twips);
  }
  return RoundToInt32(PixelsToTwips(pixels, twips_per_pixel));
}

// The quotient by a whole scale of at most 2^16 is a half exactly when the remainder is half the
// scale; otherwise it is too far from a half for the double quotient to fall on its other side.
inline std::int32_t TwipsToPixels(Twips twips, float twips_per_pixel, std::int32_t whole) {
  if (whole == 0) return TwipsToPixels(twips, twips_per_pixel);
  const std::int32_t quotient = twips / whole;
  const std::int32_t remainder = twips % whole;
  const std::int32_t twice = 2 * (remainder < 0 ? -remainder : remainder);
  const bool away = twice > whole || (twice == whole && (quotient & 1) != 0);
  return away ? quotient + (twips < 0 ? -1 : 1) : quotient;
}

}  // namespace fitwell
