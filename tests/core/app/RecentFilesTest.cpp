/*
 * Checks the order, limit and storage of the recent files list, and the folder kept beside it.
 */
#include "app/RecentFiles.h"

#include <gtest/gtest.h>

#include "support/MemorySettings.h"

namespace kes::test {
namespace {

TEST(RecentFilesTest, MostRecentFirstWithoutDuplicatesAndAtMostTen) {
  MemorySettings store;
  RecentFiles recent(store);
  for (int i = 0; i < 12; ++i) recent.Add("/c/f" + std::to_string(i) + ".kcir");
  // Names the earlier "f5" by another path. It must be recognised and moved to the front, not
  // added twice.
  recent.Add("/c/sub/../f5.kcir");
  // A second object on the same store shows that the list was written there.
  std::vector<std::string> files = RecentFiles(store).Files();
  ASSERT_EQ(files.size(), 10u);
  EXPECT_EQ(files[0], "/c/f5.kcir");
  EXPECT_EQ(files[1], "/c/f11.kcir");
  EXPECT_EQ(files[9], "/c/f2.kcir");
  EXPECT_EQ(std::count(files.begin(), files.end(), "/c/f5.kcir"), 1);
  EXPECT_EQ(recent.LastFolder(), "/c");

  recent.Remove("/c/f11.kcir");
  EXPECT_EQ(recent.Files().size(), 9u);
  EXPECT_EQ(recent.Files()[1], "/c/f10.kcir");
  recent.Clear();
  EXPECT_TRUE(RecentFiles(store).Files().empty());
  // Clearing the list keeps the folder the choosers start in.
  EXPECT_EQ(recent.LastFolder(), "/c");
}

}  // namespace
}  // namespace kes::test
