/*
 * Slow paths and text forms behind the numeric conversions. The inline helpers in the header
 * handle the ordinary cases and call in here for NaN, values outside the int32 range and sums or
 * differences that overflow, all of which end in Raise(). The two float formatters stand apart and
 * never raise.
 */
#include <fitwell/host/Conversions.h>

#include <fitwell/host/Failure.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace fitwell {

std::int32_t detail::RoundFractionToInt32(double value) {
  if (std::isnan(value)) Raise("overflow: NaN has no integer value");
  double whole = std::floor(value);
  const double fraction = value - whole;
  // Flooring keeps the fraction non-negative for negative values too: -2.5 gives -3 and 0.5, and
  // as -3 is odd it moves up to -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  // Tested after rounding, so 2147483647.5, which rounds up to 2147483648, raises, while
  // -2147483648.5 rounds to the minimum and passes. Infinities also end here.
  if (whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      whole > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    Raise("overflow: " + std::to_string(value) + " lies outside the 32-bit integer range");
  }
  return static_cast<std::int32_t>(whole);
}

void detail::RaiseSumOverflow(std::int32_t a, std::int32_t b) {
  Raise("overflow: " + std::to_string(a) + " + " + std::to_string(b) + " exceeds 32 bits");
}

void detail::RaiseDifferenceOverflow(std::int32_t a, std::int32_t b) {
  Raise("overflow: " + std::to_string(a) + " - " + std::to_string(b) + " exceeds 32 bits");
}

std::string FloatText(float value) {
  // A negative zero reads as 0; to_chars, unlike printf, ignores the program's locale.
  if (value == 0.0f) value = 0.0f;
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
  // to_chars writes no terminating null, so its end pointer sets the length.
  std::string shown(text, result.ptr);
  for (char& c : shown) {
    if (c == 'e') c = 'E';
  }
  return shown;
}

std::string ShortestFloatText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace fitwell
