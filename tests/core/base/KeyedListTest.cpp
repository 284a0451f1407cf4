#include "base/KeyedList.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <thread>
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

// Position 0, the default, appends. The result is the stored item, or null when the key is taken.
Item* Put(KeyedList<Item>& list, std::string name, std::string key, int before = 0) {
  return list.Insert(std::make_unique<Item>(Item{std::move(name)}), key, before);
}

TEST(KeyedList, KeepsInsertionOrderAndInsertsBeforeAOneBasedPosition) {
  KeyedList<Item> list;
  Put(list, "a", "A");
  Put(list, "c", "C");
  // The order is a, c before this call and a, b, c after it, since b goes in front of position 2.
  Put(list, "b", "B", 2);
  Put(list, "first", "", 1);
  // A position past the end appends. This is also the second item with an empty key: such items do
  // not clash, and an empty key finds nothing.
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
  // Insert clears the caller's pointer only on success, so a refused item is not lost.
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
  // With b taken, the list is a, c, d. This drops a by position, and the next line drops d by
  // reference, which leaves c.
  list.Remove(1);
  list.Remove(list.Item("d"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"c"}));
  EXPECT_EQ(list.Find("a"), nullptr);
  EXPECT_EQ(list.Find("b"), nullptr);
  EXPECT_NE(Put(list, "b2", "b"), nullptr) << "a freed key can be used again";
  EXPECT_EQ(list.Take(7), nullptr);
}

// Keys are kept in place up to a length and on the heap beyond it; both must survive the moves of
// inserts at the front and of the list's growth, and be given back whole.
TEST(KeyedList, ShortAndLongKeysSurviveMovesAndAreGivenBackWhole) {
  KeyedList<Item> list;
  std::vector<std::string> keys;
  for (std::size_t length : {1, 11, 12, 13, 40}) {
    for (char c : {'a', 'b', 'c', 'd'}) keys.push_back(std::string(length, c) + "x");
  }
  for (std::size_t k = 0; k < keys.size(); ++k) Put(list, keys[k], keys[k], k % 2 ? 1 : 0);
  Put(list, "unkeyed", "", 1);
  for (int position = 1; position <= list.Count(); ++position)
    EXPECT_EQ(list.KeyAt(position),
              list.Item(position).name == "unkeyed" ? std::string() : list.Item(position).name);
  for (std::size_t k = 0; k < keys.size(); k += 3) EXPECT_NE(list.Take(keys[k]), nullptr);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    std::string upper = keys[k];
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Item* found = list.Find(upper);
    if (k % 3 == 0) {
      EXPECT_EQ(found, nullptr) << keys[k];
    } else {
      ASSERT_NE(found, nullptr) << keys[k];
      EXPECT_EQ(found->name, keys[k]);
    }
  }
}

TEST(KeyedList, MissingKeyOrPositionIsACallerError) {
  KeyedList<Item> list;
  Put(list, "a", "a");
  EXPECT_THROW(list.Item("zz"), std::out_of_range);
  EXPECT_THROW(list.Item(0), std::out_of_range);
  EXPECT_THROW(list.Item(2), std::out_of_range);
}

// A few items are scanned, more go through an index built on demand: across the switch-over,
// and through removals that move entries of the index, the list answers as a plain reference
// does (order, keys without regard to case, refusals of taken keys).
TEST(KeyedList, ALargeListAnswersAsASmallOneDoes) {
  KeyedList<Item> list;
  std::vector<std::string> order;  // the reference: keys in collection order
  auto folded = [](std::string k) {
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
  };
  auto check = [&](const char* when) {
    // A failed ASSERT inside a lambda leaves only the lambda, so the run goes on after it.
    ASSERT_EQ(Names(list), order) << when;
    for (size_t i = 0; i < order.size(); ++i) {
      std::string upper = order[i];
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      ASSERT_EQ(list.Find(upper), &list.Item(static_cast<int>(i) + 1)) << when << " " << upper;
    }
    EXPECT_EQ(list.Find("absent"), nullptr) << when;
  };
  // The fixed seed gives the same sequence in every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&](std::uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are shifted out before
    // the remainder is taken.
    return (seed >> 8) % bound;
  };
  for (int round = 0; round < 600; ++round) {
    std::string key = "k" + std::to_string(next(400));
    bool taken = false;
    for (const auto& k : order) taken = taken || folded(k) == folded(key);
    // About a third of the rounds remove an entry. The others insert one, or try to when the key
    // is already present.
    if (next(3) == 0 && !order.empty()) {
      size_t at = next(static_cast<std::uint32_t>(order.size()));
      ASSERT_NE(list.Take(order[at]), nullptr);
      order.erase(order.begin() + static_cast<long>(at));
    } else if (taken) {
      // The generated keys are lower case, so a taken k12 is tried again as K12 and must still be
      // refused.
      EXPECT_EQ(Put(list, key, folded(key) == key ? "K" + key.substr(1) : key), nullptr);
    } else {
      // The value runs from 0 to size + 1. Both ends lie outside the valid positions and append,
      // so with 4 entries 0 and 5 append while 1 to 4 insert.
      int before = static_cast<int>(next(static_cast<std::uint32_t>(order.size() + 2)));
      ASSERT_NE(Put(list, key, key, before), nullptr);
      size_t at = before >= 1 && before <= static_cast<int>(order.size())
                      ? static_cast<size_t>(before - 1)
                      : order.size();
      order.insert(order.begin() + static_cast<long>(at), key);
    }
    // A check walks the complete list, so it is made at two small sizes and every 50th round
    // rather than each time.
    if (order.size() == 5 || order.size() == 9 || round % 50 == 0) check("during the run");
  }
  check("at the end");
  while (order.size() > 3) {
    list.Remove(order.front());
    order.erase(order.begin());
  }
  check("shrunk");
  list.Clear();
  order.clear();
  check("cleared");
  // Clearing must free the keys too, so k1 can be used whether or not the run had it.
  ASSERT_NE(Put(list, "again", "k1"), nullptr);
}

// The first lookups of a large list build its index; readers of a const list on several threads
// must all get it whole and built once.
TEST(KeyedList, FirstLookupsFromSeveralThreadsAtOnceAllFindEveryKey) {
  for (int round = 0; round < 50; ++round) {
    KeyedList<Item> list;
    for (int k = 0; k < 200; ++k) {
      // InsertNew: no lookup, so the index is still to be built.
      list.InsertNew(std::make_unique<Item>(Item{"i" + std::to_string(k)}),
                     "K" + std::to_string(k));
    }
    const KeyedList<Item>& shared = list;
    // Each thread adds to its own element, and the vector is not resized while they run, so the
    // counters need no lock.
    std::vector<int> found(4, 0);
    std::vector<std::thread> readers;
    for (int& count : found) {
      readers.emplace_back([&shared, &count] {
        for (int k = 199; k >= 0; --k) count += shared.Find("k" + std::to_string(k)) ? 1 : 0;
      });
    }
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(found, std::vector<int>(4, 200)) << "round " << round;
  }
}

}  // namespace
}  // namespace kes
