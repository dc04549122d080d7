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

// A twips length in whole pixels: the quotient in double precision, rounded as RoundToInt32.
inline std::int32_t TwipsToPixels(Twips twips, float twips_per_pixel) {
  return RoundToInt32(static_cast<double>(twips) / static_cast<double>(twips_per_pixel));
}

// A pixel length in twips as a platform reports lengths, a 32-bit float: the product in double
// precision.
inline float PixelsToTwips(std::int32_t pixels, float twips_per_pixel) {
  return static_cast<float>(pixels * static_cast<double>(twips_per_pixel));
}

// RoundToInt32(PixelsToTwips(pixels, twips_per_pixel)): a pixel length in whole twips, as a
// record keeps what it reads. With a whole number of twips per pixel (15 at 96 dots per inch, 12
// at 120, 10 at 144) the product is a whole number, which the float holds exactly up to 2^24, so
// the integer product is the same; a resize pass reads back two lengths after every write.
inline std::int32_t PixelsToWholeTwips(std::int32_t pixels, float twips_per_pixel) {
  constexpr std::int64_t kFloatExact = std::int64_t{1} << 24;
  if (twips_per_pixel >= 1.0f && twips_per_pixel <= static_cast<float>(kFloatExact)) {
    const auto per_pixel = static_cast<std::int64_t>(twips_per_pixel);
    const std::int64_t twips = pixels * per_pixel;
    if (static_cast<float>(per_pixel) == twips_per_pixel && twips >= -kFloatExact &&
        twips <= kFloatExact) [[likely]] {
      return static_cast<std::int32_t>(twips);
    }
  }
  return RoundToInt32(PixelsToTwips(pixels, twips_per_pixel));
}

}  // namespace fitwell
