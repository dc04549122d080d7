#include <cli/formfile/EntriesPropertyBag.h>

#include <fitwell/host/Failure.h>
#include <fitwell/memory/InMemoryPropertyBag.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fitwell::cli {
namespace {

// Written as the in-memory bag is, beyond the size where names are found through the table: in
// the order first written, a name written again replaced in place, every name read back, the
// names picked by their ending in that order, and a name never written refused alike.
TEST(EntriesPropertyBagTest, WritesAndReadsAsTheInMemoryBagDoes) {
  BagEntries entries;
  EntriesPropertyBag bag(entries);
  memory::InMemoryPropertyBag reference;
  for (PropertyBag* each :
       {static_cast<PropertyBag*>(&bag), static_cast<PropertyBag*>(&reference)}) {
    each->Write("Enabled", kTrue);
    for (std::int32_t group = 1; group <= 40; ++group) {
      const std::string prefix = std::to_string(group);
      each->Write(prefix + "ObjectName", "txtField" + prefix);
      each->Write(prefix + "Active", kFalse);
    }
    each->Write("7Active", kTrue);
    each->Write("Enabled", std::string("now text"));
  }
  ASSERT_EQ(entries.size(), reference.entries().size());
  std::size_t i = 0;
  for (const auto& entry : reference.entries()) {
    EXPECT_EQ(entries[i], (BagEntry{entry.name, entry.value})) << i;
    EXPECT_EQ(bag.Read(entry.name), entry.value) << entry.name;
    ++i;
  }
  EXPECT_EQ(bag.Names(), reference.Names());
  EXPECT_EQ(bag.NamesEndingWith("Active"), reference.NamesEndingWith("Active"));
  EXPECT_THROW(bag.Read("41Active"), Error);
  EXPECT_THROW(reference.Read("41Active"), Error);
  // What a control writes holds each name once, so the form file's writer need not check it.
  EXPECT_TRUE(entries.NamesDistinct());

  // Over a bag it may only read, a write is refused and changes nothing.
  EntriesPropertyBag stored(static_cast<const BagEntries&>(entries));
  EXPECT_EQ(stored.Read("40ObjectName"), BagValue(std::string("txtField40")));
  EXPECT_THROW(stored.Write("Enabled", kTrue), Error);
  EXPECT_EQ(entries.Value(0), BagValue(std::string("now text")));
}

}  // namespace
}  // namespace fitwell::cli
