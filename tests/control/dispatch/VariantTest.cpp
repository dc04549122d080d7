/*
 * Checks which conversions a Variant accepts, which it refuses and when two Variants are equal.
 * The conversion tests are tables whose rows go through Convert, which calls the accessor of the
 * target type and wraps the result again, so a single comparison covers both type and value.
 * Accepted rows compare with an expected Variant; refused rows look for a fragment in the message
 * of the thrown Error. Access to objects is not a target of Convert and is tested directly.
 */
#include <fitwell/control/dispatch/Enumerator.h>
#include <fitwell/control/dispatch/Variant.h>
#include <fitwell/host/Failure.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace fitwell::dispatch {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

enum class Target { Boolean, Int16, Int32, Float, Double, String };

// The argument converted to a parameter of the target type, as a Variant of that type.
Variant Convert(const Variant& value, Target target) {
  switch (target) {
    case Target::Boolean:
      return Variant::OfBoolean(value.AsBoolean());
    case Target::Int16:
      return Variant::OfInt16(value.AsInt16());
    case Target::Int32:
      return Variant::OfInt32(value.AsInt32());
    case Target::Float:
      return Variant::OfFloat(value.AsFloat());
    case Target::Double:
      return Variant::OfDouble(value.AsDouble());
    case Target::String:
      return Variant::OfString(value.AsString());
  }
  // Reached only when target holds none of the enumerators. The switch has no default, so a new
  // enumerator without a case would end up here and yield an empty Variant.
  return {};
}

struct Conversion {
  const char* label;
  Variant value;
  Target target;
  Variant expected;
};

TEST(VariantTest, ConvertsArgumentsAsAnAutomationRuntimeDoes) {
  // Fractions round half to even: 2.5 gives 2 and 3.5 gives 4. The limits apply after rounding, so
  // 2147483647.4 still fits as 2147483647, and -2147483648.5 goes to its even neighbour
  // -2147483648, the lowest int32.
  const Conversion conversions[] = {
      {"empty is false", Variant(), Target::Boolean, Variant::OfBoolean(kFalse)},
      {"empty is 0", Variant(), Target::Int16, Variant::OfInt16(0)},
      {"empty is 0", Variant(), Target::Int32, Variant::OfInt32(0)},
      {"empty is 0", Variant(), Target::Float, Variant::OfFloat(0)},
      {"empty is \"\"", Variant(), Target::String, Variant::OfString("")},
      {"true is -1", Variant::OfBoolean(kTrue), Target::Int32, Variant::OfInt32(-1)},
      {"false is 0", Variant::OfBoolean(kFalse), Target::Double, Variant::OfDouble(0)},
      {"true as text", Variant::OfBoolean(kTrue), Target::String, Variant::OfString("True")},
      {"false as text", Variant::OfBoolean(kFalse), Target::String, Variant::OfString("False")},
      {"a number not 0 is true", Variant::OfInt32(5), Target::Boolean, Variant::OfBoolean(kTrue)},
      {"a fraction is true", Variant::OfDouble(0.25), Target::Boolean, Variant::OfBoolean(kTrue)},
      {"0 is false", Variant::OfFloat(0), Target::Boolean, Variant::OfBoolean(kFalse)},
      {"half down to even", Variant::OfDouble(2.5), Target::Int32, Variant::OfInt32(2)},
      {"half up to even", Variant::OfDouble(3.5), Target::Int32, Variant::OfInt32(4)},
      {"negative half to even", Variant::OfDouble(-2.5), Target::Int32, Variant::OfInt32(-2)},
      {"below half", Variant::OfDouble(2.4999), Target::Int32, Variant::OfInt32(2)},
      {"float half to even", Variant::OfFloat(1.5f), Target::Int16, Variant::OfInt16(2)},
      {"int32 top", Variant::OfDouble(2147483647.4), Target::Int32, Variant::OfInt32(2147483647)},
      {"int32 bottom", Variant::OfDouble(-2147483648.5), Target::Int32,
       Variant::OfInt32(std::numeric_limits<std::int32_t>::min())},
      {"int16 bottom", Variant::OfInt32(-32768), Target::Int16, Variant::OfInt16(-32768)},
      {"integer to float", Variant::OfInt32(-500), Target::Float, Variant::OfFloat(-500)},
      {"double to float", Variant::OfDouble(0.1), Target::Float, Variant::OfFloat(0.1f)},
      {"int16 to double", Variant::OfInt16(-7), Target::Double, Variant::OfDouble(-7)},
      {"integer as text", Variant::OfInt32(-42), Target::String, Variant::OfString("-42")},
      {"float as text", Variant::OfFloat(0.125f), Target::String, Variant::OfString("0.125")},
      {"double as text", Variant::OfDouble(1.5), Target::String, Variant::OfString("1.5")},
      {"a string stays", Variant::OfString("Text1"), Target::String, Variant::OfString("Text1")},
  };
  for (const Conversion& c : conversions) {
    // Adds the row's label to a failure. Three rows share the label "empty is 0", so the label
    // alone does not tell these apart.
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Convert(c.value, c.target), c.expected);
  }
}

struct Refusal {
  const char* label;
  Variant value;
  Target target;
  const char* message;
};

TEST(VariantTest, RefusesWhatDoesNotConvertWithAClearMessage) {
  // The list inside does not matter; the rows only need a Variant that holds a non-null object.
  const auto object = Variant::OfObject(std::make_shared<Enumerator>(std::vector<Variant>{}));
  // Rounding can push a value out of range: 2147483647.5 goes to the even 2147483648, one above
  // int32, and 32767.5 goes to 32768, one above int16. NaN reports an overflow, not a type
  // mismatch. Strings are refused even when their text reads as a number, such as "5".
  const Refusal refusals[] = {
      {"above int32", Variant::OfDouble(2147483647.5), Target::Int32, "overflow"},
      {"below int32", Variant::OfDouble(-2147483649.0), Target::Int32, "overflow"},
      {"above int16", Variant::OfInt32(32768), Target::Int16, "overflow"},
      {"rounds above int16", Variant::OfDouble(32767.5), Target::Int16, "overflow"},
      {"above float", Variant::OfDouble(1e39), Target::Float, "overflow"},
      {"NaN has no integer", Variant::OfDouble(std::nan("")), Target::Int32, "overflow"},
      {"digits are no number", Variant::OfString("5"), Target::Int32, "type mismatch"},
      {"text is no boolean", Variant::OfString("True"), Target::Boolean, "type mismatch"},
      {"text is no double", Variant::OfString("1.5"), Target::Double, "type mismatch"},
      {"an object is no number", object, Target::Int32, "type mismatch"},
      {"an object is no text", object, Target::String, "type mismatch"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.label);
    // The lambda delays the call so that the matcher can catch the exception; both its type and a
    // part of its message must fit.
    EXPECT_THAT([&] { Convert(r.value, r.target); }, ThrowsMessage<Error>(HasSubstr(r.message)));
  }
}

TEST(VariantTest, ObjectsConvertOnlyFromObjectsAndEmpty) {
  const auto enumerator = std::make_shared<Enumerator>(std::vector<Variant>{});
  EXPECT_EQ(Variant::OfObject(enumerator).AsObject(), enumerator);
  EXPECT_EQ(Variant().AsObject(), nullptr);
  // The integer 0 does not pass as a null object, and the message names the type of the source
  // value.
  EXPECT_THAT([] { Variant::OfInt32(0).AsObject(); },
              ThrowsMessage<Error>(HasSubstr("type mismatch: a 32-bit integer value")));
}

TEST(VariantTest, KeepsTypesApartThatShareAValue) {
  // True converts to the number -1, so only the type keeps these two apart.
  EXPECT_NE(Variant::OfBoolean(kTrue), Variant::OfInt16(-1));
  EXPECT_NE(Variant::OfInt32(0), Variant::OfDouble(0));
  // A Variant holding a null object has the type Object and is not empty, although AsObject gives
  // null for an empty Variant as well.
  EXPECT_NE(Variant(), Variant::OfObject(nullptr));
  EXPECT_EQ(Variant::OfObject(nullptr).Type(), VariantType::Object);
  EXPECT_TRUE(Variant().IsEmpty());
}

}  // namespace
}  // namespace fitwell::dispatch
