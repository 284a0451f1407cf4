/*
 * Checks two lookups that ignore case: NameTable, which numbers texts in the order they first
 * arrive, and WordIndex, which tells which equations contain a name. FindWholeWord, run over each
 * equation in turn, serves as the reference for the index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/NameTable.h"
#include "analysis/WholeWord.h"
#include "analysis/WordIndex.h"

namespace kes {
namespace {

TEST(NameTable, NumbersTextsInFirstOrderWithoutRegardToCaseAcrossGrowth) {
  std::vector<std::string> texts;
  for (int k = 0; k < 300; ++k) texts.push_back("Name" + std::to_string(k));
  NameTable table;  // starts small: the loop grows it several times
  for (std::size_t k = 0; k < texts.size(); ++k) ASSERT_EQ(table.Add(texts[k]), k);
  const std::string upper = "NAME17", other = "name300";
  // NAME17 gets the number of Name17 and adds no entry, so the size stays 300.
  EXPECT_EQ(table.Add(upper), 17u);
  EXPECT_EQ(table.Size(), texts.size());
  for (std::size_t k = 0; k < texts.size(); ++k) ASSERT_EQ(table.Find(texts[k]), k);
  EXPECT_EQ(table.Find(other), NameTable::npos);
  EXPECT_EQ(table.Find(""), NameTable::npos);
}

// The index must answer as FindWholeWord does, for the names given to it and for any other.
TEST(WordIndex, AgreesWithTheWholeWordSearch) {
  const std::vector<std::string> equations = {
      "'v1 - 0 = V1/s';", "'(v1 - v10)/R1 - (v10 - 0)/R2 = 0';", "'v10 + IB_Q1 = vk_D1';",
      "'V10*v10 = 0';", "'a.b + x = 0';"};
  // V10 and v10 differ only in case, so two given positions must lead to the same equations, here
  // 1, 2 and 3.
  const std::vector<std::string_view> names = {"v1", "V10", "v10", "IB_Q1", "vk_d1", "a.b", "R1"};
  const WordIndex index(equations, names);
  const char* asked[] = {"v1", "v10", "V1", "IB_q1", "vk_D1", "a.b", "R2", "s", "x", "nowhere", ""};
  for (const char* name : asked) {
    std::vector<std::size_t> expected;
    for (std::size_t e = 0; e < equations.size(); ++e) {
      // The search returns a position counted from one, and zero when the name is absent. For v1
      // this gives equations 0 and 1; v10 in equation 2 does not match.
      if (FindWholeWord(equations[e], name) > 0) expected.push_back(e);
    }
    const auto got = index.Containing(name);
    EXPECT_EQ(std::vector<std::size_t>(got.begin(), got.end()), expected) << name;
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    const auto given = index.ContainingGiven(k);
    const auto looked = index.Containing(names[k]);
    EXPECT_TRUE(std::equal(given.begin(), given.end(), looked.begin(), looked.end())) << names[k];
  }
}

}  // namespace
}  // namespace kes
