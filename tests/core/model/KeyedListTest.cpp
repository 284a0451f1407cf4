/*
 * Exercises a list that owns its items and reaches them by one-based position, by key or by
 * reference. The tests compare the remaining names and lookups after each change, so that order
 * and key index are checked together.
 */
#include "model/KeyedList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kes {
namespace {

struct Item {
  std::string name;
};

std::vector<std::string> Names(const KeyedList<Item>& list) {
  std::vector<std::string> out;
  for (const Item& i : list) out.push_back(i.name);
  return out;
}

// The default 0 appends. A null result means that the key was taken.
Item* Put(KeyedList<Item>& list, std::string name, std::string key, int before = 0) {
  return list.Insert(std::make_unique<Item>(Item{std::move(name)}), key, before);
}

TEST(KeyedList, KeepsInsertionOrderAndInsertsBeforeAOneBasedPosition) {
  KeyedList<Item> list;
  Put(list, "a", "A");
  Put(list, "c", "C");
  // Position 2 is held by "c" at this point, so "b" lands between "a" and "c".
  Put(list, "b", "B", 2);
  Put(list, "first", "", 1);
  // A position past the end appends, and several items may have an empty key.
  Put(list, "last", "", 99);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"first", "a", "b", "c", "last"}));
  EXPECT_EQ(list.Item(3).name, "b");
  EXPECT_EQ(list.PositionOf(list.Item(4)), 4);
}

TEST(KeyedList, KeysAreUniqueWithoutRegardToCase) {
  KeyedList<Item> list;
  ASSERT_NE(Put(list, "r0", "R0"), nullptr);
  auto again = std::make_unique<Item>(Item{"dup"});
  EXPECT_EQ(list.Insert(std::move(again), "r0"), nullptr);
  EXPECT_NE(again, nullptr) << "a refused item stays with the caller";
  EXPECT_EQ(list.Item("r0").name, "r0");
  EXPECT_EQ(list.Find("R0"), &list.Item(1));
  EXPECT_EQ(list.Find("R1"), nullptr);
  EXPECT_EQ(list.Find(""), nullptr);
}

TEST(KeyedList, TakeAndRemoveByKeyPositionOrItemKeepTheIndexRight) {
  KeyedList<Item> list;
  for (std::string k : {"a", "b", "c", "d"}) Put(list, k, k);
  auto taken = list.Take("B");
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->name, "b");
  // With "b" taken out, position 1 is "a", and removing "d" then leaves only "c".
  list.Remove(1);
  list.Remove(list.Item("d"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"c"}));
  EXPECT_EQ(list.Find("a"), nullptr);
  EXPECT_EQ(list.Find("b"), nullptr);
  EXPECT_NE(Put(list, "b2", "b"), nullptr) << "a freed key can be used again";
  // Take answers a bad position with null, where Item throws.
  EXPECT_EQ(list.Take(7), nullptr);
}

TEST(KeyedList, MissingKeyOrPositionIsACallerError) {
  KeyedList<Item> list;
  Put(list, "a", "a");
  EXPECT_THROW(list.Item("zz"), std::out_of_range);
  EXPECT_THROW(list.Item(0), std::out_of_range);
  EXPECT_THROW(list.Item(2), std::out_of_range);
}

}  // namespace
}  // namespace kes
