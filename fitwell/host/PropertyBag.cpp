/*
 * Reads the variant values of a property bag as the type a field wants. Each conversion tries the
 * alternatives it accepts in turn, and whatever falls through raises a type mismatch. The name
 * filter builds on the bag's own Names(), so it works for an implementation that supplies just the
 * pure virtual methods.
 */
#include <fitwell/host/PropertyBag.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <cmath>

namespace fitwell {

std::string_view TypeNameOf(const BagValue& value) {
  // Indexed by the variant's active alternative, so the order must follow BagValue's.
  constexpr std::string_view kNames[] = {"boolean", "int32", "float32", "string"};
  return kNames[value.index()];
}

Boolean BagValueToBoolean(const BagValue& value) {
  // A stored boolean passes through unnormalized: a 5 stays 5, whereas an int32 of 5 becomes -1.
  if (const auto* b = std::get_if<Boolean>(&value)) return *b;
  if (const auto* i = std::get_if<std::int32_t>(&value)) return ToBoolean(*i != 0);
  if (const auto* f = std::get_if<float>(&value)) {
    // NaN compares unequal to 0, so without this test it would read as true.
    if (std::isnan(*f)) Raise("type mismatch: NaN is not a boolean");
    return ToBoolean(*f != 0.0f);
  }
  Raise("type mismatch: a string is not a boolean");
}

std::int32_t BagValueToInt32(const BagValue& value) {
  if (const auto* b = std::get_if<Boolean>(&value)) return *b;
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  // Halves go to the even neighbour, so 2.5 reads as 2; NaN or a float beyond the int32 range
  // raises.
  if (const auto* f = std::get_if<float>(&value)) return RoundToInt32(*f);
  Raise("type mismatch: a string is not a number");
}

float BagValueToFloat(const BagValue& value) {
  if (const auto* b = std::get_if<Boolean>(&value)) return *b;
  // Above 2^24 a float cannot hold every integer: 16777217 becomes 16777216.
  if (const auto* i = std::get_if<std::int32_t>(&value)) return static_cast<float>(*i);
  if (const auto* f = std::get_if<float>(&value)) return *f;
  Raise("type mismatch: a string is not a number");
}

std::string BagValueToString(const BagValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  Raise(std::string("type mismatch: a ") + std::string(TypeNameOf(value)) + " is not a string");
}

std::vector<std::string> PropertyBag::NamesEndingWith(std::string_view suffix) const {
  std::vector<std::string> names = Names();
  std::erase_if(names, [&](const std::string& name) { return !name.ends_with(suffix); });
  return names;
}

}  // namespace fitwell
