#include <fitwell/host/Failure.h>
#include <fitwell/host/PropertyBag.h>
#include <fitwell/host/memory/InMemoryPropertyBag.h>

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

TEST(InMemoryPropertyBagTest, KeepsFirstWriteOrderAndReplacesRewritesInPlace) {
  memory::InMemoryPropertyBag bag;
  bag.Write("Enabled", kTrue);
  bag.Write("MinimumFormWidth", std::int32_t{3000});
  bag.Write("Amount", 0.5f);
  bag.Write("Name", std::string("Text1"));
  // A rewrite keeps the place of the first write, also when the type changes.
  bag.Write("MinimumFormWidth", std::string("wide"));

  EXPECT_THAT(bag.Names(), ElementsAre("Enabled", "MinimumFormWidth", "Amount", "Name"));
  ASSERT_EQ(bag.entries().size(), 4u);
  EXPECT_EQ(bag.entries()[1].value, BagValue(std::string("wide")));

  // Values come back with the type written.
  EXPECT_EQ(bag.Read("Enabled"), BagValue(kTrue));
  EXPECT_EQ(bag.Read("Amount"), BagValue(0.5f));
  EXPECT_EQ(bag.Read("Name"), BagValue(std::string("Text1")));
  EXPECT_EQ(TypeNameOf(bag.Read("Enabled")), "boolean");
  EXPECT_EQ(TypeNameOf(BagValue(std::int32_t{7})), "int32");
  EXPECT_EQ(TypeNameOf(bag.Read("Amount")), "float32");
  EXPECT_EQ(TypeNameOf(bag.Read("MinimumFormWidth")), "string");
}

// The bag finds a name through the group of its leading digits; a copy must find its own.
TEST(InMemoryPropertyBagTest, FindsNamesAcrossRuleGroupsAlsoInACopy) {
  memory::InMemoryPropertyBag bag;
  bag.Write("Enabled", kTrue);
  bag.Write("0001Active", kTrue);
  bag.Write("0001ObjectName", std::string("Text1"));
  bag.Write("0002Active", kTrue);
  bag.Write("0002ObjectName", std::string("Text2"));
  bag.Write("0001Active", kFalse);  // back in an earlier group
  EXPECT_THAT(bag.Names(), ElementsAre("Enabled", "0001Active", "0001ObjectName", "0002Active",
                                       "0002ObjectName"));
  EXPECT_EQ(bag.Read("0001Active"), BagValue(kFalse));

  memory::InMemoryPropertyBag copy = bag;
  copy.Write("0001Extra", kTrue);  // a new name in the group the original used last
  EXPECT_TRUE(copy.Contains("0001Extra"));
  EXPECT_FALSE(bag.Contains("0001Extra"));
  copy.Write("0002Active", kFalse);
  copy.Write("0003Active", kTrue);
  EXPECT_EQ(copy.Read("0002Active"), BagValue(kFalse));
  EXPECT_EQ(bag.Read("0002Active"), BagValue(kTrue));
  EXPECT_FALSE(bag.Contains("0003Active"));
  EXPECT_THROW(bag.Read("0002Missing"), Error);
}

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

TEST(InMemoryPropertyBagTest, ReadingANameItDoesNotHoldRaises) {
  memory::InMemoryPropertyBag bag;
  EXPECT_THROW(bag.Read("Enabled"), Error);

  bag.Write("Enabled", kTrue);
  // Names compare exactly.
  EXPECT_THROW(bag.Read("enabled"), Error);
  EXPECT_FALSE(bag.Contains("ENABLED"));
  EXPECT_TRUE(bag.Contains("Enabled"));

  bag.Clear();
  EXPECT_THROW(bag.Read("Enabled"), Error);
  EXPECT_TRUE(bag.Names().empty());
  // After a clear, writing starts a new order.
  bag.Write("B", std::int32_t{2});
  bag.Write("A", std::int32_t{1});
  EXPECT_THAT(bag.Names(), ElementsAre("B", "A"));
  EXPECT_EQ(bag.Read("A"), BagValue(std::int32_t{1}));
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
