/*
 * Tests a list of equations that is sorted by variable name, ignores case and counts positions
 * from 1. Adding under a known name extends that entry's text instead of creating a second one.
 * Tables of lookups drive Item and Remove by name and by position, and a RecordingMessages object
 * passed to the list captures what a miss reports. The last test cuts substrings out of a single
 * SEquation.
 */
#include <gtest/gtest.h>

#include "analysis/SEquations.h"
#include "support/RecordingMessages.h"

namespace kes {
namespace {

// Collects the names in iteration order, so one comparison checks both content and order.
std::vector<std::string> Variables(const SEquations& eqs) {
  std::vector<std::string> out;
  for (const auto& e : eqs) out.push_back(e->Variable);
  return out;
}

TEST(SEquations, KeepsCaseInsensitiveAlphabeticalOrder) {
  SEquations eqs;
  eqs.Add("'a';", "v2");
  eqs.Add("'b';", "v10");
  eqs.Add("'c';", "IB_Q1");
  eqs.Add("'d';", "v0");
  // Names compare character by character, not by number: "v10" precedes "v2" because '1' sorts
  // before '2'.
  EXPECT_EQ(Variables(eqs), (std::vector<std::string>{"IB_Q1", "v0", "v10", "v2"}));
}

TEST(SEquations, AddingUnderTheSameNameInAnyCaseAppends) {
  SEquations eqs;
  eqs.Add("'a';", "v1");
  eqs.Add("'b';", "v1");
  eqs.Add("'c';", "V1");
  ASSERT_EQ(eqs.Count(), 1);
  // The spelling of the first Add is kept; "V1" finds the entry but does not rename it.
  EXPECT_EQ(eqs.Item(1)->Variable, "v1");
  EXPECT_EQ(eqs.Item(1)->Equation, "'a';'b';'c';");
}

TEST(SEquations, AddByPositionAppendsOnlyToExistingEntries) {
  SEquations eqs;
  eqs.Add("'a';", "v1");
  eqs.Add("'b';", 1);
  // Position 2 is past the end and 0 lies before the first entry. A double is no position even
  // when whole, and an empty index names nothing. None of the four may change the list or create
  // an entry.
  eqs.Add("'x';", 2);
  eqs.Add("'x';", 0);
  eqs.Add("'x';", 1.0);
  eqs.Add("'x';", EquationIndex{});
  ASSERT_EQ(eqs.Count(), 1);
  EXPECT_EQ(eqs.Item(1)->Equation, "'a';'b';");
}

struct LookupCase {
  const char* what;
  // Holds a name, an integer, a double or nothing. The type matters: 2 is a position, 2.0 is not.
  EquationIndex index;
  bool found;
  std::string text;  // message, empty when none
  std::string title;
};

// An index of the wrong type or an empty one gives null without a message here, whereas Remove
// reports both.
TEST(SEquations, ItemFindsByNameOrPositionAndReportsMisses) {
  const std::vector<LookupCase> cases = {
      {"name in other case", std::string("V1"), true, "", ""},
      {"last position", 2, true, "", ""},
      {"position 0", 0, false, "The index 0 does not exists.", "Command SEquations(Index).Item"},
      {"past the end", 3, false, "The index 3 does not exists.", "Command SEquations(Index).Item"},
      {"absent name", std::string("v9"), false, "There is no equation associated with \"v9\".",
       "Command SEquations(Index).Item"},
      {"wrong type", 1.5, false, "", ""},
      {"empty index", EquationIndex{}, false, "", ""},
  };
  for (const auto& c : cases) {
    test::RecordingMessages messages;
    SEquations eqs(&messages);
    // Two entries make 1 and 2 the valid positions, so 0 and 3 are the nearest misses on either
    // side.
    eqs.Add("'a';", "v1");
    eqs.Add("'b';", "v2");
    SEquation* item = eqs.Item(c.index);
    EXPECT_EQ(item != nullptr, c.found) << c.what;
    if (c.text.empty()) {
      EXPECT_TRUE(messages.shown.empty()) << c.what;
    } else {
      // Stops before shown[0] is read from an empty list.
      ASSERT_EQ(messages.shown.size(), 1u) << c.what;
      EXPECT_EQ(messages.shown[0].text, c.text) << c.what;
      EXPECT_EQ(messages.shown[0].title, c.title) << c.what;
      EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation) << c.what;
      EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok) << c.what;
    }
  }
}

TEST(SEquations, RemoveByNameOrPositionAndReportsMisses) {
  // Remove has its own titles, and its wrong-type message is in French, so these texts cannot be
  // shared with the Item table.
  const std::vector<LookupCase> cases = {
      {"last position", 2, true, "", ""},
      {"name", std::string("V1"), true, "", ""},
      {"past the end", 3, false, "The index 3 does not exists.",
       "Command SEquations(Index).Remove"},
      {"absent name", std::string("x"), false, "There is no equation associated with \"x\".",
       "Command SEquations(Index).Remove"},
      {"wrong type", 2.0, false, "Le type de l'index doit être un String, Integer ou Long",
       "Commande SEquations(Index).Remove"},
      {"empty index", EquationIndex{}, false,
       "Le type de l'index doit être un String, Integer ou Long",
       "Commande SEquations(Index).Remove"},
  };
  for (const auto& c : cases) {
    test::RecordingMessages messages;
    SEquations eqs(&messages);
    eqs.Add("'a';", "v1");
    eqs.Add("'b';", "v2");
    eqs.Remove(c.index);
    // A hit takes away exactly one of the two entries; a miss leaves both.
    EXPECT_EQ(eqs.Count(), c.found ? 1 : 2) << c.what;
    if (c.text.empty()) {
      EXPECT_TRUE(messages.shown.empty()) << c.what;
    } else {
      ASSERT_EQ(messages.shown.size(), 1u) << c.what;
      EXPECT_EQ(messages.shown[0].text, c.text) << c.what;
      EXPECT_EQ(messages.shown[0].title, c.title) << c.what;
    }
  }
}

TEST(SEquations, ClearEmptiesAndIsHarmlessWhenEmpty) {
  SEquations eqs;
  eqs.Clear();
  eqs.Add("'a';", "v1");
  eqs.Add("'b';", "v0");
  eqs.Clear();
  EXPECT_EQ(eqs.Count(), 0);
  eqs.Add("'c';", "v5");
  // Positions start again at 1 after clearing, and no text of the earlier entries remains.
  EXPECT_EQ(eqs.Item(1)->Equation, "'c';");
}

TEST(SEquation, DeleteSubStringRemovesEveryOccurrenceIgnoringCase) {
  struct Case {
    std::string equation, sub, expected;
  };
  // Cutting "ab" from "aabb" leaves "ab", which has to be cut again, so a single pass is not
  // enough. An empty substring must leave the text alone: it matches everywhere, and cutting until
  // no match is left would never end.
  const std::vector<Case> cases = {
      {"'x = 0';'y = 1';'X = 0';", "'x = 0';", "'y = 1';"},
      {"'a';'a';", "'a';", ""},
      {"aabb", "ab", ""},  // the join of the first cut forms another occurrence
      {"abc", "", "abc"},
      {"abc", "abcd", "abc"},
  };
  for (const auto& c : cases) {
    SEquation e;
    e.Equation = c.equation;
    e.DeleteSubString(c.sub);
    EXPECT_EQ(e.Equation, c.expected) << c.equation << " - " << c.sub;
  }
}

}  // namespace
}  // namespace kes
