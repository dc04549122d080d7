#include <fitwell/host/Failure.h>
#include <fitwell/host/PropertyBag.h>
#include <fitwell/memory/InMemoryPropertyBag.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace fitwell {
namespace {

using ::testing::ElementsAre;

// Only the names with the suffix, in order: the in-memory bag's own way and every other bag's.
TEST(PropertyBagTest, NamesEndingWithPicksTheNamesWithTheSuffixInOrder) {
  struct NamesOnly : PropertyBag {
    void Write(std::string_view, BagValue) override {}
    BagValue Read(std::string_view) const override { return kTrue; }
    std::vector<std::string> Names() const override {
      return {"0002ObjectName", "Enabled", "ObjectName", "0001ObjectName", "0001ObjectNames"};
    }
  };
  memory::InMemoryPropertyBag in_memory;
  for (const std::string& name : NamesOnly().Names()) in_memory.Write(name, kTrue);

  const PropertyBag* bags[] = {&in_memory, nullptr};
  const NamesOnly names_only;
  bags[1] = &names_only;
  for (const PropertyBag* bag : bags) {
    EXPECT_THAT(bag->NamesEndingWith("ObjectName"),
                ElementsAre("0002ObjectName", "ObjectName", "0001ObjectName"));
    // A suffix reaching into the leading digits.
    EXPECT_THAT(bag->NamesEndingWith("1ObjectName"), ElementsAre("0001ObjectName"));
    EXPECT_EQ(bag->NamesEndingWith("").size(), 5u);
  }
}

// What reading a stored value into a field of each type gives; none where the read raises.
struct ConversionCase {
  const char* what;
  BagValue stored;
  std::optional<Boolean> as_boolean;
  std::optional<std::int32_t> as_int32;
  std::optional<float> as_float;
  std::optional<std::string> as_string;
};

TEST(BagValueConversionTest, ConvertsBetweenNumbersAndBooleansButNotStrings) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::optional<std::string> none;
  const ConversionCase cases[] = {
      {"true", kTrue, kTrue, -1, -1.0f, none},
      {"false", kFalse, kFalse, 0, 0.0f, none},
      {"int32 5", std::int32_t{5}, kTrue, 5, 5.0f, none},
      {"int32 0", std::int32_t{0}, kFalse, 0, 0.0f, none},
      {"int32 -1", std::int32_t{-1}, kTrue, -1, -1.0f, none},
      // Not exactly representable: the nearest float.
      {"int32 16777217", std::int32_t{16777217}, kTrue, 16777217, 16777216.0f, none},
      {"float 2.5", 2.5f, kTrue, 2, 2.5f, none},
      {"float 3.5", 3.5f, kTrue, 4, 3.5f, none},
      {"float 0.25", 0.25f, kTrue, 0, 0.25f, none},
      {"float -0", -0.0f, kFalse, 0, -0.0f, none},
      {"float 1e10", 1e10f, kTrue, std::nullopt, 1e10f, none},
      {"float NaN", nan, std::nullopt, std::nullopt, nan, none},
      {"string", std::string("5"), std::nullopt, std::nullopt, std::nullopt, "5"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.as_boolean) {
      EXPECT_EQ(BagValueToBoolean(c.stored), *c.as_boolean);
    } else {
      EXPECT_THROW(BagValueToBoolean(c.stored), Error);
    }
    if (c.as_int32) {
      EXPECT_EQ(BagValueToInt32(c.stored), *c.as_int32);
    } else {
      EXPECT_THROW(BagValueToInt32(c.stored), Error);
    }
    if (!c.as_float) {
      EXPECT_THROW(BagValueToFloat(c.stored), Error);
    } else if (std::isnan(*c.as_float)) {
      EXPECT_TRUE(std::isnan(BagValueToFloat(c.stored)));
    } else {
      EXPECT_EQ(BagValueToFloat(c.stored), *c.as_float);
    }
    if (c.as_string) {
      EXPECT_EQ(BagValueToString(c.stored), *c.as_string);
    } else {
      EXPECT_THROW(BagValueToString(c.stored), Error);
    }
  }
}

}  // namespace
}  // namespace fitwell
