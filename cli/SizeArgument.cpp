/*
 * Turns WIDTHxHEIGHT arguments into sizes, whole numbers for form limits and fractions allowed for
 * --size. A string_view of what is still unread is passed along, and each helper takes its part
 * off the front. Syntax and range are tracked apart and checked in that order, so malformed text
 * gets the format message even if a number in it is also too large.
 */
#include <cli/SizeArgument.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace fitwell::cli {
namespace {

void SkipSpaces(std::string_view& rest) {
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) {
    rest.remove_prefix(1);
  }
}

// Digits with an optional fraction, taken off the front of rest. Scanned by hand: std::regex
// recurses once a character and overflows the stack on an argument of many thousand digits.
bool TakeLength(std::string_view& rest, float& value, bool& in_range) {
  const auto digits_from = [&](std::size_t at) {
    while (at < rest.size() && std::isdigit(static_cast<unsigned char>(rest[at]))) ++at;
    return at;
  };
  std::size_t end = digits_from(0);
  // A false return means bad syntax and leaves rest as it was; a number too large still returns
  // true and is reported through in_range.
  if (end == 0) return false;
  if (end < rest.size() && rest[end] == '.') {
    const std::size_t fraction = end + 1;
    end = digits_from(fraction);
    // A point needs digits on both sides, so 5. and .5 are refused. An exponent is not taken
    // either: 1e5 leaves e5 behind, which the caller refuses.
    if (end == fraction) return false;
  }
  in_range = std::from_chars(rest.data(), rest.data() + end, value).ec == std::errc();
  rest.remove_prefix(end);
  return true;
}

// Digits taken off the front of rest as a whole number; in_range says whether an int32 holds it.
bool TakeWhole(std::string_view& rest, std::int32_t& value, bool& in_range) {
  std::size_t end = 0;
  while (end < rest.size() && std::isdigit(static_cast<unsigned char>(rest[end]))) ++end;
  if (end == 0) return false;
  // 2147483647 passes and 2147483648 does not; when out of range, value keeps what it held.
  in_range = std::from_chars(rest.data(), rest.data() + end, value).ec == std::errc();
  rest.remove_prefix(end);
  return true;
}

}  // namespace

FormLimit ParseFormLimitArgument(const std::string& option, const std::string& text,
                                 std::int32_t twips_per_pixel) {
  std::string_view rest = text;
  FormLimit limit;
  bool width_in_range = false;
  bool height_in_range = false;
  SkipSpaces(rest);
  bool valid = TakeWhole(rest, limit.width, width_in_range);
  SkipSpaces(rest);
  valid = valid && !rest.empty() && (rest.front() == 'x' || rest.front() == 'X');
  // remove_prefix on an empty view is undefined, so it runs only once the separator has been seen.
  if (valid) rest.remove_prefix(1);
  SkipSpaces(rest);
  valid = valid && TakeWhole(rest, limit.height, height_in_range);
  SkipSpaces(rest);
  // The suffix must be all that is left and in one letter case: Px stays in rest and fails as a
  // format error.
  const bool in_pixels = valid && (rest == "px" || rest == "PX");
  if (in_pixels && twips_per_pixel != 0) {
    try {
      // A length out of range was never stored, so there is nothing to convert.
      if (width_in_range && height_in_range) {
        limit.width =
            PixelsToWholeTwips(limit.width, static_cast<float>(twips_per_pixel), twips_per_pixel);
        limit.height =
            PixelsToWholeTwips(limit.height, static_cast<float>(twips_per_pixel), twips_per_pixel);
      }
    } catch (const Error&) {
      // A failed conversion is reported as a range error; clearing one flag is enough for that.
      width_in_range = false;
    }
    rest = {};
  }
  // Comes before the general check, which would otherwise refuse the px still in rest with the
  // less helpful format message.
  if (in_pixels && twips_per_pixel == 0) {
    throw CLI::ValidationError(option,
                               "a form file holds the form's limits in twips, not pixels: "
                               "give WIDTHxHEIGHT in twips, such as 6000x4000, got \"" +
                                   text + "\"");
  }
  if (!valid || !rest.empty()) {
    throw CLI::ValidationError(
        option, "expected WIDTHxHEIGHT in whole twips, such as 6000x4000, got \"" + text + "\"");
  }
  if (!width_in_range || !height_in_range) {
    throw CLI::ValidationError(
        option, "each length must lie within the 32-bit range of twips, got \"" + text + "\"");
  }
  return limit;
}

FormSize ParseSizeArgument(const std::string& text) {
  std::string_view rest = text;
  FormSize size{};
  bool width_in_range = false;
  bool height_in_range = false;
  SkipSpaces(rest);
  bool valid = TakeLength(rest, size.width, width_in_range);
  SkipSpaces(rest);
  valid = valid && !rest.empty() && (rest.front() == 'x' || rest.front() == 'X');
  if (valid) rest.remove_prefix(1);
  SkipSpaces(rest);
  valid = valid && TakeLength(rest, size.height, height_in_range);
  SkipSpaces(rest);
  // Text left after the height, such as a unit, makes the whole argument invalid.
  if (!valid || !rest.empty()) {
    throw CLI::ValidationError(
        "--size", "expected WIDTHxHEIGHT in twips, such as 9000x6000, got \"" + text + "\"");
  }
  if (!width_in_range || !height_in_range) {
    throw CLI::ValidationError(
        "--size", "each length must lie within the float32 range, got \"" + text + "\"");
  }
  return size;
}

}  // namespace fitwell::cli
