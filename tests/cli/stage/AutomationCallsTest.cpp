#include <cli/formfile/JsonNumbers.h>
#include <cli/stage/AutomationCalls.h>
#include <fitwell/control/dispatch/Variant.h>

#include <gtest/gtest.h>

#include <string>

namespace fitwell::cli {
namespace {

using dispatch::Variant;

// Every automation value prints one way, whether a property's value or an argument the About box
// passed on: a float32 as the shortest decimal that reads back as it (never 0.10000000149011612),
// a whole one as an integer.
TEST(VariantJsonTest, PrintsEachTypeOneWay) {
  const struct {
    Variant value;
    std::string text;
  } cases[] = {
      {Variant(), "null"},
      {Variant::OfBoolean(kTrue), "true"},
      {Variant::OfBoolean(kFalse), "false"},
      {Variant::OfInt16(-7), "-7"},
      {Variant::OfInt32(15), "15"},
      {Variant::OfFloat(0.1f), "0.1"},
      {Variant::OfFloat(9000.0f), "9000"},
      {Variant::OfFloat(-2.5f), "-2.5"},
      {Variant::OfDouble(0.1), "0.1"},
      {Variant::OfString("FitwellU.exe"), "\"FitwellU.exe\""},
      {Variant::OfObject(nullptr), "\"object\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JsonText(VariantJson(c.value)), c.text);
  }
}

}  // namespace
}  // namespace fitwell::cli
