/*
 * Builds tagged values and converts them to the types that members ask for. The numeric
 * conversions all start from Number, which widens the value to double or raises a type mismatch,
 * and each then applies its own rounding or range check. AsString and AsObject read the stored
 * alternative directly. No conversion changes the Variant itself.
 */
#include <fitwell/control/dispatch/Variant.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace fitwell::dispatch {

std::string_view NameOf(VariantType type) {
  switch (type) {
    case VariantType::Empty:
      return "empty";
    case VariantType::Boolean:
      return "boolean";
    case VariantType::Int16:
      return "16-bit integer";
    case VariantType::Int32:
      return "32-bit integer";
    case VariantType::Float32:
      return "32-bit float";
    case VariantType::Double:
      return "double";
    case VariantType::String:
      return "string";
    case VariantType::Object:
      return "object";
  }
  // Reached only by a value outside the enumeration.
  return "unknown";
}

namespace {

[[noreturn]] void RaiseTypeMismatch(VariantType from, std::string_view to) {
  Raise("type mismatch: a " + std::string(NameOf(from)) + " value does not convert to a " +
        std::string(to));
}

}  // namespace

Variant Variant::OfBoolean(Boolean value) {
  // Type() is the index of the alternative held, so naming the alternative here is what fixes the
  // type that callers see.
  return Variant(Value(std::in_place_type<BooleanValue>, BooleanValue{value}));
}
Variant Variant::OfInt16(std::int16_t value) {
  return Variant(Value(std::in_place_type<std::int16_t>, value));
}
Variant Variant::OfInt32(std::int32_t value) {
  return Variant(Value(std::in_place_type<std::int32_t>, value));
}
Variant Variant::OfFloat(float value) {
  return Variant(Value(std::in_place_type<float>, value));
}
Variant Variant::OfDouble(double value) {
  return Variant(Value(std::in_place_type<double>, value));
}
Variant Variant::OfString(std::string value) {
  return Variant(Value(std::in_place_type<std::string>, std::move(value)));
}
Variant Variant::OfObject(std::shared_ptr<Dispatch> object) {
  return Variant(Value(std::in_place_type<std::shared_ptr<Dispatch>>, std::move(object)));
}

// A double holds every 32-bit integer and every float exactly, so nothing is lost before the
// target's own conversion. The target name serves only the error text.
double Variant::Number(std::string_view target) const {
  switch (Type()) {
    case VariantType::Empty:
      return 0;
    case VariantType::Boolean:
      // The stored value goes out as it is, so true counts as -1 in arithmetic and not as 1.
      return std::get<BooleanValue>(value_).value;
    case VariantType::Int16:
      return std::get<std::int16_t>(value_);
    case VariantType::Int32:
      return std::get<std::int32_t>(value_);
    case VariantType::Float32:
      return std::get<float>(value_);
    case VariantType::Double:
      return std::get<double>(value_);
    case VariantType::String:
    case VariantType::Object:
      break;
  }
  RaiseTypeMismatch(Type(), target);
}

Boolean Variant::AsBoolean() const {
  if (Type() == VariantType::Boolean) return std::get<BooleanValue>(value_).value;
  // The number is compared without rounding, so 0.25 is true. NaN differs from 0 and is true as
  // well.
  return ToBoolean(Number("boolean") != 0);
}

std::int16_t Variant::AsInt16() const {
  // Rounding comes before the range check: 32767.5 becomes 32768 and raises, while -32768.5
  // becomes -32768 and fits.
  const std::int32_t value = AsInt32();
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    Raise("overflow: " + std::to_string(value) + " lies outside the 16-bit integer range");
  }
  return static_cast<std::int16_t>(value);
}

std::int32_t Variant::AsInt32() const {
  return RoundToInt32(Number("32-bit integer"));
}

float Variant::AsFloat() const {
  const double value = Number("32-bit float");
  // The test precedes the cast because casting a finite double beyond the float range is
  // undefined; 1e39 raises here. Infinities and NaN exist as floats and pass through.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
    Raise("overflow: " + std::to_string(value) + " lies outside the 32-bit float range");
  }
  return static_cast<float>(value);
}

double Variant::AsDouble() const {
  return Number("double");
}

std::string Variant::AsString() const {
  switch (Type()) {
    case VariantType::Empty:
      return "";
    case VariantType::Boolean:
      return std::get<BooleanValue>(value_).value != kFalse ? "True" : "False";
    case VariantType::Int16:
      return std::to_string(std::get<std::int16_t>(value_));
    case VariantType::Int32:
      return std::to_string(std::get<std::int32_t>(value_));
    case VariantType::Float32:
      return FloatText(std::get<float>(value_));
    case VariantType::Double: {
      // The longest text has a sign, 15 digits, a point and an exponent such as E-308, 22
      // characters in all, so 32 bytes are enough.
      char text[32];
      // Fifteen significant digits hide binary remainders: 0.1 + 0.2 gives 0.3.
      std::snprintf(text, sizeof text, "%.15G", std::get<double>(value_));
      return text;
    }
    case VariantType::String:
      return std::get<std::string>(value_);
    case VariantType::Object:
      break;
  }
  // Only objects get here, the empty reference included.
  RaiseTypeMismatch(Type(), "string");
}

std::shared_ptr<Dispatch> Variant::AsObject() const {
  // Callers get null both for Empty and for an empty reference, so they must test the result
  // before using it.
  if (Type() == VariantType::Empty) return nullptr;
  if (Type() != VariantType::Object) RaiseTypeMismatch(Type(), "object");
  return std::get<std::shared_ptr<Dispatch>>(value_);
}

}  // namespace fitwell::dispatch
