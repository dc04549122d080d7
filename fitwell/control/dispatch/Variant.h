#pragma once

// The value that crosses the automation surface: empty, a 16-bit boolean, a number, a string or a
// reference to another dispatch object. The As... conversions turn an argument into a
// parameter's type the way an automation runtime does, raising fitwell::Error when it cannot.

#include <fitwell/Export.h>
#include <fitwell/host/Types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace fitwell::dispatch {

class Dispatch;

enum class VariantType { Empty, Boolean, Int16, Int32, Float32, Double, String, Object };

FITWELL_EXPORT std::string_view NameOf(VariantType type);

class FITWELL_EXPORT Variant {
 public:
  // Empty.
  Variant() = default;

  static Variant OfBoolean(Boolean value);
  static Variant OfInt16(std::int16_t value);
  static Variant OfInt32(std::int32_t value);
  static Variant OfFloat(float value);
  static Variant OfDouble(double value);
  static Variant OfString(std::string value);
  // A null object is the empty reference, which is not the same as Empty.
  static Variant OfObject(std::shared_ptr<Dispatch> object);

  VariantType Type() const { return static_cast<VariantType>(value_.index()); }
  bool IsEmpty() const { return Type() == VariantType::Empty; }

  // Numbers convert among themselves, integers by rounding halves to the even neighbour, and a
  // value outside the target's range raises an overflow. Booleans are the numbers -1 and 0; a
  // number other than 0 becomes true. Empty is 0, false and "". A string is never a number.
  Boolean AsBoolean() const;
  std::int16_t AsInt16() const;
  std::int32_t AsInt32() const;
  float AsFloat() const;
  double AsDouble() const;
  // Numbers become their text, booleans "True" or "False".
  std::string AsString() const;
  // Empty is the empty reference; anything else but an object raises.
  std::shared_ptr<Dispatch> AsObject() const;

  // Same type and same value; objects compare by identity.
  bool operator==(const Variant&) const = default;

 private:
  // Its own type so that a boolean stays apart from a 16-bit integer.
  struct BooleanValue {
    Boolean value;
    bool operator==(const BooleanValue&) const = default;
  };
  // The alternatives in the order of VariantType.
  using Value = std::variant<std::monostate, BooleanValue, std::int16_t, std::int32_t, float,
                             double, std::string, std::shared_ptr<Dispatch>>;

  explicit Variant(Value value) : value_(std::move(value)) {}
  // The value of a number or boolean; raises for the other types, naming target.
  double Number(std::string_view target) const;

  Value value_;
};

}  // namespace fitwell::dispatch
