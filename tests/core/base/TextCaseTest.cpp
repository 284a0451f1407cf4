#include "base/TextCase.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kes::test {
namespace {

struct CompareCase {
  std::string_view a;
  std::string_view b;
  bool equal;
};

// Only ASCII letters fold: other bytes that differ in the case bit alone must stay apart.
TEST(TextCase, EqualsNoCaseFoldsOnlyAsciiLetters) {
  const CompareCase cases[] = {
      {"", "", true},          {"Beta", "bETA", true}, {"R12", "r12", true},
      {"R12", "R13", false},   {"R1", "R12", false},   {"@", "`", false},
      {"[", "{", false},       {"^", "~", false},      {"Z", "z", true},
      {"\xC1", "\xE1", false}, {"1", "\x11", false},   {"a_b", "A_B", true},
      {"Vbe", "VBE", true},    {"va", "vb", false},    {"\xC1x", "\xC1X", true},
  };
  for (const CompareCase& c : cases) {
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(EqualsNoCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    if (c.equal) {
      EXPECT_EQ(HashNoCase(c.a), HashNoCase(c.b)) << c.a;
    }
  }
}

}  // namespace
}  // namespace kes::test
