/*
 * Checks the searches of CircuitSearch against plain recursions over the same random circuits,
 * starting from each pin in turn. Both the result and the set of nodes left marked must agree; as
 * a current sum is text, another visiting order shows as another order of terms. Marks outlive a
 * search, so each comparison clears them or makes a new search object. Two further tests run
 * ladders of 100000 and 5000 sections, where deep recursion or lost equations would show.
 */
#include <gtest/gtest.h>

#include <set>

#include "AnalysisFixture.h"
#include "LadderCircuit.h"
#include "RandomCircuit.h"
#include "analysis/CircuitSearch.h"
#include "analysis/ElementExpressions.h"
#include "base/TextCase.h"

namespace kes {
namespace {

using test::AnalysisBench;

// The searches written as the straightforward recursions they replace.
struct RecursiveSearch {
  const Session& ctx;
  const PinCurrents& currents;
  LoopTest mode = LoopTest::Short;
  bool dc = false;
  // Shared by all levels of a recursion and not cleared by it: the caller empties it before each
  // search.
  std::set<const clsNode*> marked;

  // Parts whose pins stand for one node in a current sum.
  bool IsMergingPart(const clsPart& part) const {
    if (part.IsClass("D")) return ModeIs(part, "active");
    if (IsVoltageSource(part)) return true;
    if (part.IsClass("L")) return dc;
    if ((part.IsClass("NPN") || part.IsClass("PNP")) && dc && ModeIs(part, "saturated")) {
      const clsPin* e = part.Pins.Find("E");
      const clsPin* b = part.Pins.Find("B");
      return e && b && e->Connected() && b->Connected();
    }
    return false;
  }

  std::vector<clsPin*> Grounds() const {
    std::vector<clsPin*> out;
    for (clsPart& p : ctx.Parts()) {
      if (p.IsClass("GND")) out.push_back(&p.Pins.Item(1));
    }
    return out;
  }

  // entry is the pin from which the calling level started; it is skipped so that a merging part is
  // not crossed straight back. Another way back meets a marked node and adds an empty string.
  // Terms are joined depth first, in branch order.
  std::string NodeCurrentSum(clsPin* pin, clsPin* entry) {
    if (!pin) return {};
    clsNode* node = pin->Node();
    if (!node || marked.count(node)) return {};
    std::string sum;
    for (clsBranch& b : node->Branches) {
      for (clsPin* r : {b.StartPin(), b.EndPin()}) {
        // Marked before any descent, or a loop of merging parts would recurse without end. A node
        // without branches does not get here and stays unmarked.
        marked.insert(node);
        if (!r) continue;
        clsPart& part = *r->Part;
        if (IsMergingPart(part)) {
          for (clsPin& q : part.Pins) {
            if (&q != r && &q != entry) sum += NodeCurrentSum(&q, pin);
          }
        } else if (part.IsClass("GND")) {
          // All ground symbols count as one node: the walk goes on at each of them, and the one it
          // came by adds nothing because its node is marked.
          for (clsPin* g : Grounds()) sum += NodeCurrentSum(g, g);
        } else {
          sum += currents.Of(r);
        }
      }
    }
    return sum;
  }

  bool MayPass(const clsPin& p) const {
    const clsPart& part = *p.Part;
    if (mode == LoopTest::Short) {
      return part.IsClass("D") || IsVoltageSource(part) || (part.IsClass("L") && dc);
    }
    if (mode == LoopTest::Current) {
      // GND is refused here so that PathExists takes its ground branch, which jumps to the other
      // ground symbols.
      return !(part.IsClass("C") && dc) && !part.IsClass("GND") && !part.IsClass("IDC") &&
             !part.IsClass("IAC") && !part.IsClass("DOT");
    }
    if (part.IsClass("D")) return ModeIs(part, "active");
    // Together with the test on q in PathExists this bars the collector both ways, so a junction
    // path crosses a transistor between B and E only.
    return IsSemiconductor(part) && !EqualsNoCase(p.Key, "C") && !ModeIs(part, "cutoff");
  }

  bool PathExists(clsPin* start, clsPin* target) {
    clsNode* node = start ? start->Node() : nullptr;
    if (!node) return false;
    // Compared before marking, so the target's node stays unmarked, and a start on that node
    // succeeds at once with no marks.
    if (node == target->Node()) return true;
    if (marked.count(node)) return false;
    marked.insert(node);
    for (clsBranch& b : node->Branches) {
      for (clsPin* p : {b.StartPin(), b.EndPin()}) {
        if (!p || p == start) continue;
        if (MayPass(*p)) {
          for (clsPin& q : p->Part->Pins) {
            if (&q == p || (mode == LoopTest::Junction && EqualsNoCase(q.Key, "C"))) continue;
            // A hit ends the search with only the nodes tried so far marked, so a different
            // visiting order can show in the marks.
            if (PathExists(&q, target)) return true;
          }
        } else if (p->Part->IsClass("GND")) {
          for (clsPin* g : Grounds()) {
            if (g != p && PathExists(g, target)) return true;
          }
        }
      }
    }
    return false;
  }
};

std::set<const clsNode*> Marked(const Session& ctx, const CircuitSearch& search) {
  std::set<const clsNode*> out;
  for (const clsNode& n : ctx.Nodes()) {
    if (search.Processed(&n)) out.insert(&n);
  }
  return out;
}

TEST(SearchOrder, IterativeSearchesVisitInTheRecursiveOrder) {
  std::mt19937 random(7);
  const std::vector<const char*> classes = {"R", "C", "L", "VDC", "IDC", "D", "NPN", "DVS"};
  int compared = 0;
  for (int round = 0; round < 60; ++round) {
    AnalysisBench b;
    if (!test::BuildRandomCircuit(b, random, classes, 3 + static_cast<int>(random() % 6),
                                  2 + static_cast<int>(random() % 4), true, 5)) {
      continue;
    }
    const int mode = static_cast<int>(random() % 2);
    PinCurrents currents;
    b.Gather(mode, false, &currents);
    const AnalysisInput input = AnalysisInputOf(b.ctx);
    RecursiveSearch reference{b.ctx, currents, LoopTest::Short, mode == 1, {}};
    std::vector<clsPin*> pins;
    for (clsPart& part : b.ctx.Parts()) {
      for (clsPin& pin : part.Pins) pins.push_back(&pin);
    }
    for (clsPin* start : pins) {
      for (clsPin* entry : {start, pins.front()}) {
        reference.marked.clear();
        const std::string expected = reference.NodeCurrentSum(start, entry);
        CircuitSearch fresh(input);
        fresh.Currents = currents;
        ASSERT_EQ(fresh.NodeCurrentSum(start, entry), expected) << "round " << round;
        ASSERT_EQ(Marked(b.ctx, fresh), reference.marked) << "round " << round;
        ++compared;
      }
      for (LoopTest m : {LoopTest::Short, LoopTest::Current, LoopTest::Junction}) {
        for (clsPin* target : pins) {
          reference.marked.clear();
          reference.mode = m;
          const bool expected = reference.PathExists(start, target);
          CircuitSearch fresh(input);
          fresh.LoopTestMode = m;
          ASSERT_EQ(fresh.PathExists(start, target), expected) << "round " << round;
          ASSERT_EQ(Marked(b.ctx, fresh), reference.marked) << "round " << round;
        }
      }
    }
  }
  // Counts current sums only. It guards against a run in which nearly all random circuits were
  // rejected and little was compared.
  EXPECT_GT(compared, 200);
}

TEST(SearchOrder, AHundredThousandSectionLadderDoesNotExhaustTheStack) {
  Session ctx;
  const int sections = 100000;
  test::Ladder ladder(ctx, sections);
  ctx.Mode = AnalysisMode::SDomain;
  // The ground group holds every capacitor's ground symbol: one search as deep as the ladder.
  CircuitSearch search(AnalysisInputOf(ctx));
  clsPin* g = &ctx.Parts().Item("Gin").Pins.Item(1);
  search.NodeCurrentSum(g, g);
  EXPECT_TRUE(search.Processed(&ctx.Nodes().Item("w" + std::to_string(sections))));
  EXPECT_FALSE(search.Processed(&ctx.Nodes().Item("v1")));
  // A current path from one end of the ladder to the other.
  search.ClearMarks();
  // Marks left by the sum would close nodes to this search, so ClearMarks has to come first.
  search.LoopTestMode = LoopTest::Current;
  EXPECT_TRUE(search.PathExists(&ctx.Parts().Item("Ra1").Pins.Item("-"),
                                &ctx.Parts().Item("Ca" + std::to_string(sections)).Pins.Item("-")));
}

TEST(SearchOrder, ALongLadderIsAnalysedWhole) {
  Session ctx;
  const int sections = 5000;
  test::Ladder ladder(ctx, sections);
  const AnalysisResult r = ExtractEquations(ctx, AnalysisOptions{false});
  ASSERT_FALSE(r.stopped) << r.stopMessage.text;
  EXPECT_EQ(r.equations.size(), static_cast<std::size_t>(sections + 1));
  EXPECT_TRUE(r.warnings.empty());
  // The code stays at two lines even with 5001 equations.
  EXPECT_EQ(test::Lines(r.code).size(), 2u);
}

}  // namespace
}  // namespace kes
