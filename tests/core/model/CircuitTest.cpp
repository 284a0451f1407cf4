/*
 * Runs a bare circuit through additions, removals and refusals, and compares what its signals
 * report with an expected list of strings. The fixture subscribes to every signal it checks before
 * it adds the first part, so the set-up itself lands in the log, and tests of later events clear
 * the log first. Each signal becomes one string, so comparing the whole vector checks the content,
 * the order and the absence of anything else.
 */
#include "model/Circuit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/clsBranch.h"
#include "model/clsNode.h"
#include "model/clsPart.h"

namespace kes::test {
namespace {

using Log = std::vector<std::string>;

// A circuit on its own, without a session: R0's "+" wired to R1's "-" in node v0, and a log of
// everything the circuit tells.
class CircuitSignals : public ::testing::Test {
 protected:
  CircuitSignals() {
    c.Changed.Connect([this](const CircuitChange& ch) {
      switch (ch.kind) {
        case CircuitChange::Kind::Redraw:
          log.push_back("Redraw");
          break;
        case CircuitChange::Kind::RemovalDone:
          log.push_back("RemovalDone");
          break;
        case CircuitChange::Kind::PartAdded:
          log.push_back("PartAdded");
          break;
        case CircuitChange::Kind::PartRemoved:
          log.push_back("PartRemoved");
          break;
        case CircuitChange::Kind::SegmentDrawn:
          log.push_back("Segment " + std::to_string(ch.X1) + "," + std::to_string(ch.Y1) + "-" +
                        std::to_string(ch.X2) + "," + std::to_string(ch.Y2));
          break;
      }
    });
    // What goes must still be there to be looked at.
    c.PartGoing.Connect([this](const clsPart& p) {
      // Looking the part up while the signal runs shows whether the list still holds this very
      // object; "held" is what listeners rely on when they read it.
      log.push_back("PartGoing " + p.Key + (c.Parts.Find(p.Key) == &p ? " held" : " gone"));
    });
    // The successor is null when the segment goes without a replacement, and the text then has no
    // suffix.
    c.WireGoing.Connect([this](const clsWire& w, clsWire* successor) {
      log.push_back("WireGoing " + std::to_string(w.Index) + (successor ? " replaced" : ""));
    });
    c.BranchGoing.Connect([this](const clsBranch& b) {
      log.push_back("BranchGoing " + std::to_string(b.Wires.Count()) + " wires");
    });
    r0 = c.Parts.AddNew("R", false, 0, 0, 0);
    r1 = c.Parts.AddNew("R", false, 0, 100, 0);
    v0 = c.Nodes.Add(std::make_unique<clsNode>());
    branch = &v0->Branches.AddNew();
    // Connecting the pins leaves no entry in the log; only the two parts and the two segments do.
    branch->StartPin(&r0->Pins.Item("+"));
    branch->EndPin(&r1->Pins.Item("-"));
    branch->Wires.Add(0, 0, 50, 0);
    branch->Wires.Add(50, 0, 50, 40);
  }

  Circuit c;
  Log log;
  clsPart* r0;
  clsPart* r1;
  clsNode* v0;
  clsBranch* branch;
};

TEST_F(CircuitSignals, AdditionsTellWhatTheyAddAndAStraightContinuationExtendsTheLastSegment) {
  EXPECT_EQ(log, (Log{"PartAdded", "PartAdded", "Segment 0,0-50,0", "Segment 50,0-50,40"}));
  log.clear();
  // The last segment, 50,0-50,40, is stretched to end at 50,80. Nothing new is created, so null
  // here means merged, not failed.
  EXPECT_EQ(branch->Wires.Add(50, 40, 50, 80, true), nullptr);
  EXPECT_NE(branch->Wires.Add(50, 80, 90, 80, true), nullptr) << "a turn is a new segment";
  EXPECT_NE(branch->Wires.Add(90, 80, 120, 80), nullptr) << "no extension unless asked";
  // The first entry gives the whole stretched segment from 50,0, not just the added piece from
  // 50,40.
  EXPECT_EQ(log, (Log{"Segment 50,0-50,80", "Segment 50,80-90,80", "Segment 90,80-120,80"}));
  EXPECT_EQ(branch->Wires.Count(), 4);
}

TEST_F(CircuitSignals, RemovingAWiredPartTellsEachObjectBeforeItGoesAndOneRemoval) {
  log.clear();
  // The branch goes before the part, while its pins still exist. Its two segments get no WireGoing
  // of their own, and one RemovalDone closes the whole cascade, including the emptied node.
  c.Parts.Remove(r1);
  EXPECT_EQ(log, (Log{"BranchGoing 2 wires", "PartGoing R1 held", "PartRemoved", "RemovalDone"}));
  EXPECT_FALSE(c.Parts.Removing());
  EXPECT_EQ(c.Nodes.Count(), 0);
  EXPECT_FALSE(r0->Pins.Item("+").Connected());
}

TEST_F(CircuitSignals, RemovingABranchOrASegmentTellsWhatGoes) {
  log.clear();
  // Taking out a single segment sends no RemovalDone. It leaves one of the two segments, which is
  // the count the branch reports below.
  branch->Wires.Remove(1);
  EXPECT_EQ(log, (Log{"WireGoing 1"}));
  log.clear();
  v0->Branches.Remove(*branch);
  EXPECT_EQ(log, (Log{"BranchGoing 1 wires", "RemovalDone"}));
}

// A refused operation changes nothing, so it tells nothing: the caller shows the refusal.
TEST_F(CircuitSignals, RefusedOperationsReturnTheirRefusalAndTellNothing) {
  log.clear();
  using Icon = RuleRefusal::Icon;
  using Lead = RuleRefusal::NameLead;
  const RuleRefusal partTaken{"clsParts_Add_DuplicatedName_MsgBox_Prompt",
                              "clsParts_Add_DuplicatedName_MsgBox_Title", Icon::Information, "",
                              Lead::None};
  // "r0" collides with "R0" because keys are compared without regard to case.
  EXPECT_EQ(c.Parts.AddNew("C", false, 0, 0, 0, "r0").refused, partTaken);
  EXPECT_EQ(c.Parts.Rename(*r1, "R0").refused, partTaken);
  EXPECT_EQ(r1->Key, "R1");

  auto node = std::make_unique<clsNode>();
  node->Key = "V0";
  Added<clsNode> refused = c.Nodes.Add(std::move(node));
  EXPECT_EQ(refused.item, nullptr);
  EXPECT_EQ(refused.refused, (RuleRefusal{"clsNodes_Add_NameDuplicated_MsgBox_Prompt",
                                          "clsNodes_Add_NameDuplicated_MsgBox_Title",
                                          Icon::Exclamation, "V0", Lead::Quoted}));
  Outcome merged = c.Nodes.Merge(v0, v0);
  EXPECT_FALSE(merged);
  EXPECT_EQ(merged.refused,
            (RuleRefusal{"clsNodes_Merge_S_is_D_MsgBox_Prompt",
                         "clsNodes_Merge_S_is_D_MsgBox_Title", Icon::None, "", Lead::None}));
  // Both merges yield false, so a caller has to look at the refusal to tell a forbidden merge from
  // a missing node.
  EXPECT_FALSE(c.Nodes.Merge(v0, "v9")) << "nothing to merge is no refusal";
  EXPECT_FALSE(c.Nodes.Merge(v0, "v9").refused);

  EXPECT_EQ(log, Log{});
  EXPECT_EQ(c.Parts.Count(), 2);
  EXPECT_EQ(c.Nodes.Count(), 1);
}

}  // namespace
}  // namespace kes::test
