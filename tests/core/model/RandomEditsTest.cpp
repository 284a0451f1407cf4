/*
 * Puts a schematic through long random sequences of edits and compares the whole object graph with
 * its rules after each step. The operations pick from freshly collected pins or branches and
 * return without an edit when nothing suits. Several first point ObjUnderMouse at what they are
 * about to split or delete, so that CheckInvariants can tell whether the model left a stale
 * pointer there. A broken rule ends the test and reports the seed, step and operation.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "ModelFixture.h"
#include "base/TextCase.h"
#include "model/Catalogue.h"
#include "model/clsCorner.h"

namespace kes::test {
namespace {

// Builds, joins, splits and deletes wires at random through the model's operations and checks
// the schematic's invariants after every step.
class RandomEdits : public ModelTest {
 protected:
  std::mt19937 rng;

  // Gives 0 to n - 1. n must be above 0, so callers rule out empty lists first.
  int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  // The pointers last only until an edit removes their part, so each operation collects them anew.
  std::vector<clsPin*> FreePins() {
    std::vector<clsPin*> out;
    for (clsPart& p : ctx.Parts()) {
      for (clsPin& pin : p.Pins) {
        if (!pin.Connected()) out.push_back(&pin);
      }
    }
    return out;
  }
  std::vector<clsBranch*> AllBranches() {
    std::vector<clsBranch*> out;
    for (clsNode& n : ctx.Nodes()) {
      for (clsBranch& br : n.Branches) out.push_back(&br);
    }
    return out;
  }

  void AddPart() {
    auto classes = Catalogue::Classes();
    // About two picks in three are junction dots, which gives the node rules more to work on; the
    // others come from the first 16 classes, so the catalogue must hold at least that many.
    std::string_view cls = Pick(3) == 0 ? classes[static_cast<size_t>(Pick(16))] : "DOT";
    auto rotations = Catalogue::Rotations(cls);
    b.Add(cls, 16 + 8 * Pick(140), 16 + 8 * Pick(100),
          rotations[static_cast<size_t>(Pick(static_cast<int>(rotations.size())))]);
  }
  void WirePins() {
    auto free = FreePins();
    if (free.size() < 2) return;
    clsPin* a = free[static_cast<size_t>(Pick(static_cast<int>(free.size())))];
    clsPin* z = free[static_cast<size_t>(Pick(static_cast<int>(free.size())))];
    if (a == z) return;
    std::vector<Point> via;
    if (Pick(2)) via.push_back({8 * Pick(140), 8 * Pick(100)});
    b.Wire(*a, *z, via);
  }
  void JoinSegment() {
    auto free = FreePins();
    auto branches = AllBranches();
    if (free.empty() || branches.empty()) return;
    clsBranch* br = branches[static_cast<size_t>(Pick(static_cast<int>(branches.size())))];
    clsWire& w = br->Wires.Item(1 + Pick(br->Wires.Count()));
    if (w.Length() < 2) return;
    // Halving rounds to whole pixels: between 10 and 11 it gives 10, which is an end and no inner
    // point. The test below drops such a join.
    Point join = w.IsVertical() ? Point{w.X1, (w.Y1 + w.Y2) / 2} : Point{(w.X1 + w.X2) / 2, w.Y1};
    if (join == Point{w.X1, w.Y1} || join == Point{w.X2, w.Y2}) return;
    ctx.Editor().ObjUnderMouse = &w;
    b.WireToSegment(*free[static_cast<size_t>(Pick(static_cast<int>(free.size())))], w, join);
  }
  void JoinCorner() {
    auto free = FreePins();
    if (free.empty()) return;
    for (clsBranch* br : AllBranches()) {
      for (int i = 1; i < br->Wires.Count(); ++i) {
        clsWire& p = br->Wires.Item(i);
        clsWire& q = br->Wires.Item(i + 1);
        if (p.Length() == 0 || q.Length() == 0 || p.IsVertical() == q.IsVertical()) continue;
        // The horizontal wire goes first, whichever of the two comes first along the branch.
        clsCorner c = p.IsVertical() ? clsCorner{&q, &p} : clsCorner{&p, &q};
        ctx.Editor().ObjUnderMouse = c;
        b.WireToCorner(*free[static_cast<size_t>(Pick(static_cast<int>(free.size())))], c);
        // One corner per call: the join changes branches, while the list being walked was
        // collected before it.
        return;
      }
    }
  }
  void DeleteBranch() {
    auto branches = AllBranches();
    if (branches.empty()) return;
    clsBranch* br = branches[static_cast<size_t>(Pick(static_cast<int>(branches.size())))];
    ctx.Editor().ObjUnderMouse = &br->Wires.Item(1);
    br->Node->Branches.Remove(*br);
  }
  void DeletePart() {
    if (ctx.Parts().Count() == 0) return;
    clsPart& p = ctx.Parts().Item(1 + Pick(ctx.Parts().Count()));
    ctx.Editor().ObjUnderMouse = &p;
    ctx.Parts().Remove(p);
  }
  void DeleteNode() {
    if (ctx.Nodes().Count() == 0) return;
    ctx.Nodes().Remove(1 + Pick(ctx.Nodes().Count()));
  }

  // The ASSERT macros return only from this method, so the caller has to ask HasFatalFailure. Live
  // objects are collected by address, and a pin's or branch's pointer is looked up there before it
  // is followed, so a stale one fails the check instead of being read.
  void CheckInvariants(const std::string& step) {
    SCOPED_TRACE(step);
    std::set<const clsPin*> livePins;
    std::set<const clsPart*> liveParts;
    for (const clsPart& p : ctx.Parts()) {
      liveParts.insert(&p);
      for (const clsPin& pin : p.Pins) livePins.insert(&pin);
    }
    std::set<const clsBranch*> liveBranches;
    std::set<const clsWire*> liveWires;
    std::map<const clsPin*, int> ends;
    std::set<std::string> keys;
    // Starting at -1 lets v0 pass; gaps in the numbering are allowed.
    long long lastNumber = -1;
    for (const clsNode& n : ctx.Nodes()) {
      ASSERT_TRUE(keys.insert(FoldCase(n.Key)).second) << n.Key;
      ASSERT_EQ(n.Key.substr(0, 1), "v");
      long long number = std::stoll(n.Key.substr(1));
      ASSERT_GT(number, lastNumber) << "nodes stand in ascending order";
      lastNumber = number;
      ASSERT_GT(n.Branches.Count(), 0) << n.Key << " has no branch";
      int position = 0;
      for (const clsBranch& br : n.Branches) {
        ++position;
        ASSERT_TRUE(liveBranches.insert(&br).second) << "branch in two nodes";
        ASSERT_EQ(br.Node, &n);
        ASSERT_EQ(br.Index, position);
        ASSERT_NE(br.StartPin(), nullptr);
        ASSERT_NE(br.EndPin(), nullptr);
        ASSERT_NE(br.StartPin(), br.EndPin());
        for (const clsPin* end : {br.StartPin(), br.EndPin()}) {
          ASSERT_TRUE(livePins.count(end)) << "branch names a pin that is gone";
          ASSERT_EQ(end->Branch, &br) << "pin and branch disagree";
          ASSERT_EQ(++ends[end], 1) << "pin with two branches";
        }
        for (const clsWire& w : br.Wires) {
          ASSERT_EQ(w.Branch, &br);
          liveWires.insert(&w);
        }
      }
      // The node's branches form one tree over its dots and pins.
      std::map<const void*, const void*> parent;
      // A vertex missing from the map is its own root. Each branch links two roots, so a branch
      // whose ends already share one closes a loop: after A-B and B-C, the branch C-A finds the
      // same root twice.
      auto find = [&](const void* v) {
        while (parent.count(v) && parent[v] != v) v = parent[v];
        return v;
      };
      // A dot joins its pins, so they count as one vertex. Other parts do not, so there each pin
      // stands for itself.
      auto vertex = [](const clsPin* p) -> const void* {
        return p->Part->IsClass("DOT") ? static_cast<const void*>(p->Part) : p;
      };
      for (const clsBranch& br : n.Branches) {
        const void* a = find(vertex(br.StartPin()));
        const void* z = find(vertex(br.EndPin()));
        ASSERT_NE(a, z) << n.Key << " has a loop";
        parent[a] = z;
        parent.try_emplace(z, z);
      }
      std::set<const void*> roots;
      // With loops ruled out above, a single remaining root proves that the branches hang
      // together.
      for (const clsBranch& br : n.Branches) roots.insert(find(vertex(br.StartPin())));
      ASSERT_EQ(roots.size(), 1u) << n.Key << " falls apart";
    }
    // Now from the pins' side: a pin may still name a branch that no node holds, which the walk
    // over the nodes cannot notice.
    for (const clsPart& p : ctx.Parts()) {
      const clsNode* dotNode = nullptr;
      for (const clsPin& pin : p.Pins) {
        if (!pin.Branch) continue;
        ASSERT_TRUE(liveBranches.count(pin.Branch)) << "pin names a branch that is gone";
        if (p.IsClass("DOT")) {
          if (!dotNode) dotNode = pin.Branch->Node;
          ASSERT_EQ(pin.Branch->Node, dotNode) << "a dot spans two nodes";
        }
      }
    }
    const CanvasObject& under = ctx.Editor().ObjUnderMouse;
    if (auto w = std::get_if<clsWire*>(&under)) {
      ASSERT_TRUE(liveWires.count(*w));
    }
    if (auto p = std::get_if<clsPart*>(&under)) {
      ASSERT_TRUE(liveParts.count(*p));
    }
    if (auto c = std::get_if<clsCorner>(&under)) {
      ASSERT_TRUE(liveWires.count(c->HWire) && liveWires.count(c->VWire));
    }
  }
};

TEST_F(RandomEdits, KeepTheSchematicConsistent) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    // Each seed restarts the generator, and removing the previous round's parts must take all
    // nodes along.
    rng.seed(seed);
    while (ctx.Parts().Count() > 0) ctx.Parts().Remove(1);
    ASSERT_EQ(ctx.Nodes().Count(), 0);
    for (int i = 0; i < 12; ++i) AddPart();
    for (int step = 0; step < 400; ++step) {
      // Of 20 draws, 3 add a part, 7 wire pins, 5 join onto existing wires and 5 delete something,
      // so building outweighs removal and the schematic can grow.
      int op = Pick(20);
      std::string what;
      if (op < 3) {
        AddPart(), what = "add part";
      } else if (op < 10) {
        WirePins(), what = "wire pins";
      } else if (op < 13) {
        JoinSegment(), what = "join segment";
      } else if (op < 15) {
        JoinCorner(), what = "join corner";
      } else if (op < 18) {
        DeleteBranch(), what = "delete branch";
      } else if (op < 19) {
        DeletePart(), what = "delete part";
      } else {
        DeleteNode(), what = "delete node";
      }
      CheckInvariants("seed " + std::to_string(seed) + " step " + std::to_string(step) + " " +
                      what);
      // Without this the loop would run on with a broken schematic, and later failures would bury
      // the first.
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace kes::test
