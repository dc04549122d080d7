#include <fitwell/storage/KeyedCollection.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fitwell::storage {
namespace {

struct Named {
  std::string name;
  int value = 0;
};
// The key is a view into the item's own string, so it holds only while that name stays alive and
// unchanged.
struct NameOf {
  std::string_view operator()(const Named& item) const { return item.name; }
};
using Collection = KeyedCollection<Named, NameOf>;

// Returns null when the name is already taken in any case. The callback has to set the name, since
// NameOf reads the key from the item itself.
Named* Add(Collection& items, const std::string& name, int value) {
  return items.TryAdd(name, [&](Named& made) {
    made.name = name;
    made.value = value;
  });
}

std::vector<std::string> NamesOf(const Collection& items) {
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item->name);
  return names;
}

// Room reserved either way, for more items or for fewer than come, changes no lookup, before or
// after a removal; one block holds its items one after another.
TEST(KeyedCollectionTest, ReservedRoomLeavesLookupsAsTheyAre) {
  enum class Room { kNone, kOneBlock, kIndex };
  for (const Room kind : {Room::kNone, Room::kOneBlock, Room::kIndex}) {
    for (const std::size_t room :
         {std::size_t{1}, std::size_t{5}, std::size_t{40}, std::size_t{100000}}) {
      SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", room " << room);
      Collection items;
      if (kind == Room::kOneBlock) items.ReserveOneBlock(room);
      if (kind == Room::kIndex) items.ReserveIndexRoom(room);
      std::vector<std::string> names;
      for (int i = 1; i <= 40; ++i) {
        names.push_back("Text" + std::to_string(i));
        ASSERT_NE(Add(items, names.back(), i), nullptr);
      }
      // With less room than 40 the items may be spread over several blocks, so the addresses are
      // compared only when all fit.
      if (kind == Room::kOneBlock && room >= 40) {
        EXPECT_EQ(&items[39], &items[0] + 39);
      }
      EXPECT_EQ(Add(items, "TEXT7", 0), nullptr);
      EXPECT_EQ(items.Count(), 40u);
      ASSERT_TRUE(items.TryRemove("text3"));
      // Names start at Text1, so Text3 is at index 2; from there on each later item moves down one
      // position.
      names.erase(names.begin() + 2);
      ASSERT_EQ(NamesOf(items), names);
      for (std::size_t position = 0; position < items.Count(); ++position) {
        EXPECT_EQ(items.Find(names[position]), &items[position]);
      }
      EXPECT_EQ(items.Find("Text3"), nullptr);
    }
  }
}

// Positions count from 0 in every call, while positions are slots and once removals have parted
// them.
TEST(KeyedCollectionTest, EveryCallCountsPositionsFromZero) {
  Collection items;
  for (int i = 0; i < 300; ++i) Add(items, "Item" + std::to_string(i), i);
  // Needs more than 100 values: it reads values[100], and size() - 70 would wrap below 70. The
  // calls pass 300, 200 and 199.
  const auto check = [&](const std::vector<int>& values) {
    ASSERT_EQ(items.Count(), values.size());
    std::vector<int> walked;
    items.ForEach(0, items.Count(), [&](const Named& item, std::size_t position) {
      EXPECT_EQ(&item, &items[position]);
      walked.push_back(item.value);
    });
    EXPECT_EQ(walked, values);
    std::size_t visited = 0;
    // The range runs far past the end and must stop at the last item. The reported position counts
    // from the collection's start, so the first one is 70, not 0.
    items.ForEach(70, 100000, [&](const Named& item, std::size_t position) {
      EXPECT_EQ(position, 70 + visited++);
      EXPECT_EQ(item.value, values[position]);
    });
    EXPECT_EQ(visited, values.size() - 70);
    std::size_t position = 0;
    for (const auto& item : items) {
      EXPECT_EQ(item.get(), &items[position]);
      EXPECT_EQ(std::shared_ptr<Named>(item), items.SharedAt(position));
      ++position;
    }
    // Position and value part after removals: position 100 holds 100 at first, then 150, then 152.
    const std::string key = "ITEM" + std::to_string(values[100]);
    // The right guess, a wrong one and none find the same item.
    for (const std::size_t guess : {std::size_t{100}, std::size_t{0}, items.Count()}) {
      EXPECT_EQ(items.FindNear(key, guess), &items[100]) << "guess " << guess;
    }
    EXPECT_EQ(items.FindNear("Item-1", 100), nullptr);
  };

  std::vector<int> values;
  for (int i = 0; i < 300; ++i) values.push_back(i);
  check(values);

  // Takes 1, 4, ..., 298, leaving 200 items.
  EXPECT_EQ(items.RemoveIf([](const Named& item) { return item.value % 3 == 1; }), 100u);
  std::erase_if(values, [](int value) { return value % 3 == 1; });
  check(values);

  // Count() is one past the last position, so nothing is removed.
  EXPECT_FALSE(items.TryRemoveAt(items.Count()));
  ASSERT_TRUE(items.TryRemoveAt(0));
  values.erase(values.begin());
  check(values);
}

struct RenameCase {
  const char* what;
  std::vector<KeyChange> changes;
  std::vector<std::string> made;  // the changes made, by their keys
  std::vector<std::string> names;
};

// Keys change at once, each item keeping its place: items trade keys or hand them on; a change
// whose new key stays taken, or that another change wants too, is left out, and so is one that
// would have needed its key freed by a change left out.
TEST(KeyedCollectionTest, RenamesItemsInPlaceAllAtOnce) {
  const RenameCase cases[] = {
      {"one", {{"b", "x"}}, {"b"}, {"a", "x", "c"}},
      {"only its case", {{"A", "A"}}, {"A"}, {"A", "b", "c"}},
      {"trade", {{"a", "B"}, {"b", "a"}}, {"a", "b"}, {"B", "a", "c"}},
      {"hand on", {{"a", "b"}, {"b", "d"}}, {"a", "b"}, {"b", "d", "c"}},
      {"taken", {{"a", "C"}}, {}, {"a", "b", "c"}},
      {"wanted twice", {{"a", "x"}, {"b", "X"}}, {}, {"a", "b", "c"}},
      {"freed by one left out", {{"a", "b"}, {"b", "c"}}, {}, {"a", "b", "c"}},
      {"absent key", {{"z", "y"}, {"c", "y"}}, {"c"}, {"a", "b", "y"}},
      {"named twice", {{"a", "x"}, {"A", "y"}}, {"a"}, {"x", "b", "c"}},
  };
  for (const RenameCase& test : cases) {
    SCOPED_TRACE(test.what);
    Collection items;
    for (const char* name : {"a", "b", "c"}) Add(items, name, 0);
    Named* const second = &items[1];
    const std::uint64_t version = items.Version();

    const std::vector<KeyChange> made =
        items.Rename(test.changes, [](Named& item, const std::string& key) { item.name = key; });

    std::vector<std::string> made_keys;
    for (const KeyChange& change : made) made_keys.push_back(change.key);
    EXPECT_EQ(made_keys, test.made);
    EXPECT_EQ(NamesOf(items), test.names);
    EXPECT_EQ(&items[1], second);
    EXPECT_EQ(items.Version() != version, !made.empty());
    for (std::size_t position = 0; position < items.Count(); ++position) {
      EXPECT_EQ(items.Find(test.names[position]), &items[position]);
    }
    EXPECT_EQ(items.Find(test.changes[0].key) != nullptr,
              std::find_if(test.names.begin(), test.names.end(), [&](const std::string& name) {
                return EqualIgnoringCase(name, test.changes[0].key);
              }) != test.names.end());
  }
}

}  // namespace
}  // namespace fitwell::storage
