#include <gtest/gtest.h>

#include "analysis/WholeWord.h"

namespace kes {
namespace {

TEST(FindWholeWord, FindsNamesOnlyAsWholeWords) {
  struct Case {
    const char* text;
    const char* name;
    int position;
  };
  const Case cases[] = {
      {"'(v1 - v10)/R1 = 0';", "v10", 8},
      {"'v10 - 5 = 0';", "v1", 0},
      {"'V1 - 0 = x';", "v1", 2},
      {"'x = IB_Q1';", "Q1", 0},
      {"'v10 + v1';", "v1", 8},  // first inside a longer name, then on its own
      {"v1", "v1", 1},
      {"(v1)", "v1", 2},
      {"'a.v1';", "v1", 4},
      {"'\xC3\xA9v1';", "v1", 0},  // an accented letter is a name character
      {"v1", "", 0},
      {"", "v1", 0},
      {"vv1 v1", "v1", 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindWholeWord(c.text, c.name), c.position) << c.text << " / " << c.name;
  }
}

}  // namespace
}  // namespace kes
