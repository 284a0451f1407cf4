/*
 * Checks that the two forms of the reduction, one on lists of equation indices and one on joined
 * equation texts, leave the same equations to each unknown. A Fixture states one problem and
 * builds both forms from it; each form is then reduced in place, and the Joined overloads turn
 * both results into one string per unknown, so they compare directly. Small cases compare with
 * written results, while the pass limit and the random attachments hold one form against the
 * other, return value included. The test of plain equation texts stands apart and uses no Fixture.
 */
#include <gtest/gtest.h>

#include <random>

#include "analysis/CaseText.h"
#include "analysis/EquationReduction.h"
#include "analysis/SEquations.h"

namespace kes {
namespace {

// Builds both representations of the same attached equations.
struct Fixture {
  std::vector<std::string> texts;  // gathered equations
  std::vector<std::string> names;  // unknowns, already in collection order
  // Runs parallel to names: lists[i] holds indices into texts for names[i]. A list may be empty or
  // repeat an index, but there must be one for each name, as Texts() reads them by position.
  std::vector<std::vector<std::size_t>> lists;

  EquationLists Lists() const {
    EquationLists out;
    out.items = lists;
    for (std::size_t e = 0; e < texts.size(); ++e) {
      // An equation's class is the lowest index whose text equals its own but for case, or its own
      // index if there is none: 'x = 1', 'y = 2', 'X = 1' get 0, 1, 0.
      std::size_t c = e;
      for (std::size_t f = 0; f < e; ++f) {
        if (EqualsNoCase(texts[f], texts[e])) {
          c = f;
          break;
        }
      }
      out.classOf.push_back(c);
    }
    return out;
  }
  SEquations Texts() const {
    SEquations eqs;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The empty text gives an unknown without equations its entry too, so entry i stays in step
      // with lists[i].
      eqs.Add("", names[i]);
      for (std::size_t e : lists[i]) eqs.Add(texts[e], names[i]);
    }
    return eqs;
  }
};

// Looks texts up by the equation's own index, not its class, so a result that kept the other
// spelling of an equation would not compare equal.
std::vector<std::string> Joined(const Fixture& f, const EquationLists& lists) {
  std::vector<std::string> out;
  for (const auto& list : lists.items) {
    std::string s;
    for (std::size_t e : list) s += f.texts[e];
    out.push_back(s);
  }
  return out;
}

std::vector<std::string> Joined(const SEquations& eqs) {
  std::vector<std::string> out;
  for (const auto& e : eqs) out.push_back(e->Equation);
  return out;
}

// A is all that b has, so a gives it up and is left with B; c then ends with C rather than its
// first equation, B.
TEST(EquationReduction, KeepsTheFirstEquationNoLaterUnknownNeedsAlone) {
  // Entries a, b, c holding 'A = 0';'B = 0';  'A = 0';  and 'B = 0';'C = 0';
  Fixture f{{"'A = 0';", "'B = 0';", "'C = 0';"}, {"a", "b", "c"}, {{0, 1}, {0}, {1, 2}}};
  EquationLists lists = f.Lists();
  ASSERT_TRUE(ReduceLists(lists));
  const std::vector<std::string> expected = {"'B = 0';", "'A = 0';", "'C = 0';"};
  EXPECT_EQ(Joined(f, lists), expected);
  SEquations eqs = f.Texts();
  ASSERT_TRUE(ReduceTexts(eqs));
  EXPECT_EQ(Joined(eqs), expected);
}

TEST(EquationReduction, EdgeCasesOfSharedLastEquations) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::size_t>> lists;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> texts = {"'x = 1';", "'y = 2';", "'X = 1';"};
  const std::vector<Case> cases = {
      {"a repeated last equation held alone later empties the entry",
       {{0, 0}, {0}},
       {"", "'x = 1';"}},
      {"two entries whose last equation is the same keep it both",
       {{0}, {0}},
       {"'x = 1';", "'x = 1';"}},
      {"case is ignored", {{2, 1}, {0}}, {"'y = 2';", "'x = 1';"}},
      {"an empty entry stays empty", {{}, {1}}, {"", "'y = 2';"}},
  };
  for (const auto& c : cases) {
    Fixture f{texts, {"p", "q"}, c.lists};
    EquationLists lists = f.Lists();
    ASSERT_TRUE(ReduceLists(lists)) << c.what;
    EXPECT_EQ(Joined(f, lists), c.expected) << c.what;
    SEquations eqs = f.Texts();
    ASSERT_TRUE(ReduceTexts(eqs)) << c.what;
    EXPECT_EQ(Joined(eqs), c.expected) << c.what;
  }
}

TEST(EquationReduction, StopsAtThePassLimitLikeTheTextForm) {
  // Each pass removes one shared equation, so an entry holding more than a thousand equations
  // that later entries hold alone meets the limit.
  Fixture f;
  f.names = {"a"};
  f.lists = {{}};
  for (std::size_t k = 0; k < 1001; ++k) {
    f.texts.push_back("'e" + std::to_string(k) + " = 0';");
    f.lists[0].push_back(k);
    // Counting from 1000 gives every name four digits, b1000 to b2000, so sorting them as text
    // keeps the order of the entries.
    f.names.push_back("b" + std::to_string(1000 + k));
    f.lists.push_back({k});
  }
  EquationLists lists = f.Lists();
  EXPECT_FALSE(ReduceLists(lists));
  SEquations eqs = f.Texts();
  EXPECT_FALSE(ReduceTexts(eqs));
  // Both forms must also have removed the same equations by the time they give up, so the
  // unfinished entries are compared.
  EXPECT_EQ(Joined(f, lists), Joined(eqs));
}

TEST(EquationReduction, ListFormEqualsTextFormOnRandomAttachments) {
  // The fixed seed and plain remainders, in place of library distributions, repeat the same rounds
  // on every run.
  std::mt19937 random(20261221);
  for (int round = 0; round < 400; ++round) {
    Fixture f;
    const int equations = 1 + static_cast<int>(random() % 7);
    for (int e = 0; e < equations; ++e) {
      const int variant = static_cast<int>(random() % 5);  // some texts repeat, some in other case
      f.texts.push_back(variant == 0   ? "'V = 1';"
                        : variant == 1 ? "'v = 1';"
                                       : "'w" + std::to_string(e) + " = 0';");
    }
    const int unknowns = 1 + static_cast<int>(random() % 6);
    for (int u = 0; u < unknowns; ++u) {
      f.names.push_back("u" + std::to_string(u));
      std::vector<std::size_t> list;
      const int length = static_cast<int>(random() % 5);
      for (int k = 0; k < length; ++k) list.push_back(random() % equations);
      f.lists.push_back(list);
    }
    EquationLists lists = f.Lists();
    SEquations eqs = f.Texts();
    ASSERT_EQ(ReduceLists(lists), ReduceTexts(eqs));
    ASSERT_EQ(Joined(f, lists), Joined(eqs)) << "round " << round;
  }
}

// A plain text is one quoted equation closed by a quote and semicolon, with no quote inside. In
// the last case a single quote would have to both open and close it.
TEST(EquationReduction, PlainEquationTexts) {
  EXPECT_TRUE(IsPlainEquationText("'v0 - 0 = VDC0/s';"));
  EXPECT_FALSE(IsPlainEquationText("'v0 = 1';'x = 2';"));
  EXPECT_FALSE(IsPlainEquationText("'v0 = 'a'';"));
  EXPECT_FALSE(IsPlainEquationText("v0 = 1;"));
  EXPECT_FALSE(IsPlainEquationText("';"));
}

}  // namespace
}  // namespace kes
