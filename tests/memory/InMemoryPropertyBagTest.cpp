#include <fitwell/host/Failure.h>
#include <fitwell/host/PropertyBag.h>
#include <fitwell/memory/InMemoryPropertyBag.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fitwell
