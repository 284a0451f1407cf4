/*
 * Follows nodes through their life: wiring creates them, joining wires merge them, and deleting
 * branches rebuilds, splits or removes them. The fixtures build small circuits and write each
 * branch as text, so one comparison covers the numbering, the direction and the pins. Deleting a
 * branch can destroy its node or renumber the branches that remain, so the tests fetch nodes and
 * branches again where they may have changed. The later tests cut a branch in two at a dot, which
 * is how a wire comes to end on another wire.
 */
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/clsCorner.h"

namespace kes::test {
namespace {

using Keys = std::vector<std::string>;

class Nodes : public ModelTest {
 protected:
  // The parts at each branch's far end seen from the node, in branch order, with their indexes.
  static std::vector<std::string> Branches(const clsNode& n) {
    std::vector<std::string> out;
    for (const clsBranch& br : n.Branches) {
      // A pin called "-" doubles the dash, as in "2:R1.--DOT0.1". The index comes from the branch
      // itself, so a wrong renumbering shows up.
      out.push_back(std::to_string(br.Index) + ":" + br.StartPin()->Part->Key + "." +
                    br.StartPin()->Key + "-" + br.EndPin()->Part->Key + "." + br.EndPin()->Key);
    }
    return out;
  }
};

TEST_F(Nodes, AWireBetweenTwoFreePinsMakesANodeAndDeletingItFreesThem) {
  clsPart& r0 = b.Add("R", 100, 100);
  clsPart& r1 = b.Add("R", 200, 140);
  view.segments.clear();
  clsBranch* br = b.Wire(r0.Pins.Item("+"), r1.Pins.Item("-"));
  ASSERT_NE(br, nullptr);
  ASSERT_EQ(NodeKeys(), (Keys{"v0"}));
  clsNode& v0 = ctx.Nodes().Item("v0");
  EXPECT_EQ(Branches(v0), (Keys{"1:R0.+-R1.-"}));
  EXPECT_EQ(br->Node, &v0);
  EXPECT_EQ(r0.Pins.Item("+").Branch, br);
  EXPECT_EQ(r1.Pins.Item("-").Node(), &v0);
  // The pins are at different heights, so the wire needs one bend and thus two segments.
  EXPECT_EQ(br->Wires.Count(), 2);
  EXPECT_EQ(view.segments.size(), 2u) << "each segment is drawn as it is added";

  view.redraws = 0;
  // The node goes with its last branch, so neither v0 nor br may be used after this call.
  v0.Branches.Remove(*br);
  EXPECT_EQ(ctx.Nodes().Count(), 0);
  EXPECT_FALSE(r0.Pins.Item("+").Connected());
  EXPECT_FALSE(r1.Pins.Item("-").Connected());
  EXPECT_EQ(view.redraws, 1);
}

TEST_F(Nodes, AddWithATakenKeyIsRefusedWithAQuotedMessage) {
  ctx.Nodes().Add(std::make_unique<clsNode>());
  auto n = std::make_unique<clsNode>();
  n->Key = "V0";
  // Despite the move, a refused node stays in n, which lets the test give it another key and add
  // it again.
  Added<clsNode> refused = ctx.Nodes().Add(std::move(n));
  EXPECT_EQ(refused, nullptr);
  ASSERT_NE(n, nullptr);
  ctx.ShowRefused(refused.refused);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], (Message{"\"V0\"<clsNodes_Add_NameDuplicated_MsgBox_Prompt>",
                                        "<clsNodes_Add_NameDuplicated_MsgBox_Title>",
                                        MsgIcon::Exclamation, MsgButtons::Ok}));
  // A key that is already set and free is kept; only a node without one is named automatically.
  n->Key = "node7";
  EXPECT_NE(ctx.Nodes().Add(std::move(n)), nullptr);
  EXPECT_EQ(NodeKeys(), (Keys{"v0", "node7"}));
}

TEST_F(Nodes, MergeMovesEveryBranchAndDeletesTheSource) {
  clsPart& r0 = b.Add("R", 100, 100);
  clsPart& r1 = b.Add("R", 200, 100);
  clsPart& dot = b.Add("DOT", 300, 100);
  clsPart& r2 = b.Add("R", 400, 100);
  b.Wire(r0.Pins.Item("+"), r1.Pins.Item("-"));
  b.Wire(r1.Pins.Item("+"), dot.Pins.Item("3"));
  b.Wire(r2.Pins.Item("-"), dot.Pins.Item("1"));
  ASSERT_EQ(NodeKeys(), (Keys{"v0", "v1"}));
  // A wire from R0's node to the dot's node is what merges them in the editor.
  EXPECT_TRUE(ctx.Nodes().Merge("v0", ctx.Nodes().Item("v1")));
  ASSERT_EQ(NodeKeys(), (Keys{"v1"}));
  // The branches of the destination keep their numbers 1 and 2, and the one from the source is
  // appended as 3.
  EXPECT_EQ(Branches(ctx.Nodes().Item(1)), (Keys{"1:R1.+-DOT0.3", "2:R2.--DOT0.1", "3:R0.+-R1.-"}));
  EXPECT_EQ(r0.Pins.Item("+").Node(), &ctx.Nodes().Item(1));
}

TEST_F(Nodes, MergingANodeWithItselfIsRefusedAndTheRunGoesOn) {
  clsPart& r0 = b.Add("R", 100, 100);
  clsPart& r1 = b.Add("R", 200, 100);
  b.Wire(r0.Pins.Item("+"), r1.Pins.Item("-"));
  // Position 1 and the key "V0" both lead to the same node, so the check has to compare the nodes
  // found and not the arguments.
  Outcome merged = ctx.Nodes().Merge(1, "V0");
  EXPECT_FALSE(merged);
  ctx.ShowRefused(merged.refused);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0],
            (Message{"<clsNodes_Merge_S_is_D_MsgBox_Prompt>",
                     "<clsNodes_Merge_S_is_D_MsgBox_Title>", MsgIcon::None, MsgButtons::Ok}));
  EXPECT_EQ(Branches(ctx.Nodes().Item("v0")), (Keys{"1:R0.+-R1.-"}));
}

TEST_F(Nodes, RemoveFreesThePinsOnTheNodeOnly) {
  clsPart& r0 = b.Add("R", 100, 100);
  clsPart& dot = b.Add("DOT", 200, 100);
  clsPart& r1 = b.Add("R", 300, 100);
  b.Wire(r0.Pins.Item("+"), dot.Pins.Item("3"));
  b.Wire(r1.Pins.Item("-"), dot.Pins.Item("1"));
  // The detour leads round the parts and joins their outer pins in a second node, so R0 and R1
  // each have one pin on either node.
  b.Wire(r1.Pins.Item("+"), r0.Pins.Item("-"), {{400, 100}, {400, 200}, {50, 200}});
  ASSERT_EQ(NodeKeys(), (Keys{"v0", "v1"}));
  // Removing null does nothing.
  ctx.Nodes().Remove(nullptr);
  ctx.Nodes().Remove("v0");
  EXPECT_EQ(NodeKeys(), (Keys{"v1"}));
  EXPECT_FALSE(r0.Pins.Item("+").Connected());
  EXPECT_FALSE(r1.Pins.Item("-").Connected());
  for (const clsPin& p : dot.Pins) EXPECT_FALSE(p.Connected());
  EXPECT_TRUE(r0.Pins.Item("-").Connected());
  EXPECT_TRUE(r1.Pins.Item("+").Connected());
}

// R0, R1 and R2 meet at DOT0; R3 hangs on the dot's top pin.
class Star : public Nodes {
 protected:
  void SetUp() override {
    r0 = &b.Add("R", 100, 200);
    r1 = &b.Add("R", 300, 200);
    r2 = &b.Add("R", 200, 300, 90);
    r3 = &b.Add("R", 200, 100, 90);
    dot = &b.Add("DOT", 200, 200);
    // The wiring order sets the branch numbers 1 to 4. The first three branches end on the dot and
    // the fourth starts there, so the tests can delete one of each direction.
    b.Wire(r0->Pins.Item("+"), dot->Pins.Item("3"));
    b.Wire(r1->Pins.Item("-"), dot->Pins.Item("1"));
    b.Wire(r2->Pins.Item("+"), dot->Pins.Item("4"));
    fromDot = b.Wire(dot->Pins.Item("2"), r3->Pins.Item("-"));
    ASSERT_NE(fromDot, nullptr);
    ASSERT_EQ(NodeKeys(), (Keys{"v0"}));
    node = &ctx.Nodes().Item(1);
    ASSERT_EQ(Branches(*node),
              (Keys{"1:R0.+-DOT0.3", "2:R1.--DOT0.1", "3:R2.+-DOT0.4", "4:DOT0.2-R3.-"}));
  }
  clsPart *r0, *r1, *r2, *r3, *dot;
  clsBranch* fromDot;
  clsNode* node;
};

TEST_F(Star, DeletingABranchEndingOnTheDotRenumbersTheRestInWalkOrder) {
  node->Branches.Remove(node->Branches.Item(1));
  ASSERT_EQ(NodeKeys(), (Keys{"v0"}));
  // The rest is numbered by the dot's pins 1, 2 and 4 as the walk meets them. The old order would
  // have put R2 before R3.
  EXPECT_EQ(Branches(*node), (Keys{"1:R1.--DOT0.1", "2:DOT0.2-R3.-", "3:R2.+-DOT0.4"}));
  EXPECT_FALSE(r0->Pins.Item("+").Connected());
  EXPECT_FALSE(dot->Pins.Item("3").Connected());
  EXPECT_EQ(dot->Pins.Item("3").Node(), node) << "a free dot pin reports the dot's node";
}

TEST_F(Star, DeletingABranchStartingOnTheDotKeepsTheNode) {
  node->Branches.Remove(*fromDot);
  // Here the walk meets the dot's pins 1, 3 and 4, so R1 comes before R0 although R0 was wired
  // first.
  EXPECT_EQ(Branches(*node), (Keys{"1:R1.--DOT0.1", "2:R0.+-DOT0.3", "3:R2.+-DOT0.4"}));
  EXPECT_FALSE(r3->Pins.Item("-").Connected());
}

TEST_F(Star, DeletingTheLastBranchesDeletesTheNodeAndBulkDeleteSkipsRedraws) {
  ctx.Editor().BulkDelete = true;
  view.redraws = 0;
  while (ctx.Nodes().Count() > 0) {
    // The node is looked up again on each pass because removing its last branch destroys it.
    clsNode& n = ctx.Nodes().Item(1);
    n.Branches.Remove(n.Branches.Item(1));
  }
  EXPECT_EQ(view.redraws, 0);
  for (const clsPart& p : ctx.Parts()) {
    for (const clsPin& pin : p.Pins) EXPECT_FALSE(pin.Connected()) << p.Key << pin.Key;
  }
}

TEST_F(Star, AWireBeingDrawnFromTheDotStaysTheEditorsWhenTheNodeIsRebuilt) {
  clsPart& r4 = b.Add("R", 400, 400);
  // This makes a second node, v1, away from the dot, which has to outlive the dot's removal at the
  // end.
  b.Wire(r4.Pins.Item("-"), r2->Pins.Item("-"));
  node->Branches.Remove(*fromDot);
  // Start a wire on the dot's now free top pin, then delete a branch at the dot meanwhile.
  auto drawn = std::make_unique<clsBranch>(ctx.Schematic());
  // The pin now points to a branch that no node owns, and the rebuild comes across it when it
  // visits the dot.
  drawn->StartPin(&dot->Pins.Item("2"));
  node->Branches.Remove(node->Branches.Item(1));
  // The unique_ptr still owns the branch, so a node that took it in would give it two owners.
  EXPECT_EQ(drawn->Node, nullptr);
  EXPECT_EQ(Branches(*node), (Keys{"1:R0.+-DOT0.3", "2:R2.+-DOT0.4"}));
  EXPECT_EQ(dot->Pins.Item("2").Branch, drawn.get());
  // Removing the part the wire starts from leaves no reference to its pin.
  ctx.Parts().Remove(*dot);
  EXPECT_EQ(drawn->StartPin(), nullptr);
  // Every branch of v0 ended on the dot, so that node went with it.
  EXPECT_EQ(NodeKeys(), (Keys{"v1"}));
}

// DOT0 joins R0 and R1; DOT1 joins R2 and R3; a wire runs from DOT0 to DOT1.
class TwoDots : public Nodes {
 protected:
  void SetUp() override {
    r0 = &b.Add("R", 100, 100, 90);
    r1 = &b.Add("R", 100, 300, 90);
    r2 = &b.Add("R", 300, 100, 90);
    r3 = &b.Add("R", 300, 300, 90);
    d0 = &b.Add("DOT", 100, 200);
    d1 = &b.Add("DOT", 300, 200);
  }
  // Kept apart from SetUp so that a test can add a node first and so shift the names.
  void Join() {
    b.Wire(r0->Pins.Item("-"), d0->Pins.Item("2"));
    b.Wire(r1->Pins.Item("+"), d0->Pins.Item("4"));
    b.Wire(r2->Pins.Item("-"), d1->Pins.Item("2"));
    b.Wire(r3->Pins.Item("+"), d1->Pins.Item("4"));
    // The direction matters: DOT0 is on the start side, and that side keeps the node when the link
    // is deleted.
    link = b.Wire(d0->Pins.Item("1"), d1->Pins.Item("3"));
    ASSERT_NE(link, nullptr);
  }
  clsPart *r0, *r1, *r2, *r3, *d0, *d1;
  clsBranch* link;
};

TEST_F(TwoDots, DeletingTheLinkSplitsTheNodeTheEndSideTakingTheSmallestFreeName) {
  ctx.Nodes().Add(std::make_unique<clsNode>());  // v0, to be freed so that the split can reuse it
  Join();
  // With v0 taken, the two dots get v1 and v2, and the link then merges the start's node v1 into
  // v2.
  ASSERT_EQ(NodeKeys(), (Keys{"v0", "v2"}));
  ctx.Nodes().Remove("v0");
  clsNode* joined = &ctx.Nodes().Item("v2");
  joined->Branches.Remove(*link);
  // The new node takes the freed name v0 and stands before v2, although it was created later.
  ASSERT_EQ(NodeKeys(), (Keys{"v0", "v2"}));
  EXPECT_EQ(&ctx.Nodes().Item("v2"), joined) << "the start side keeps its node";
  EXPECT_EQ(Branches(*joined), (Keys{"1:R0.--DOT0.2", "2:R1.+-DOT0.4"}));
  EXPECT_EQ(Branches(ctx.Nodes().Item("v0")), (Keys{"1:R2.--DOT1.2", "2:R3.+-DOT1.4"}));
  EXPECT_EQ(d1->Pins.Item("3").Node(), &ctx.Nodes().Item("v0"));
}

TEST_F(TwoDots, AWireThatWouldJoinANodeToItselfIsRefused) {
  Join();
  // R0's "+" is free, but R2's "-" already has a wire.
  EXPECT_EQ(b.Wire(r0->Pins.Item("+"), r2->Pins.Item("-")), nullptr) << "a connected pin";
  clsPin& free = d0->Pins.Item("3");
  // Both pins are free, but the link has already put the two dots on one node.
  EXPECT_EQ(b.Wire(free, d1->Pins.Item("1")), nullptr);
  EXPECT_EQ(b.Wire(free, d0->Pins.Item("1")), nullptr);
}

TEST_F(Nodes, CornerType) {
  struct Case {
    clsWire h, v;
    int type;
  };
  auto seg = [](int x1, int y1, int x2, int y2) {
    clsWire w;
    w.X1 = x1, w.Y1 = y1, w.X2 = x2, w.Y2 = y2;
    return w;
  };
  // The corner is at (40, 40) in each case, and the type follows from where the far ends lie, not
  // from the order of the coordinates. Left, for example, is written once as 0 to 40 and once as
  // 40 to 0.
  const Case cases[] = {
      {seg(40, 40, 80, 40), seg(40, 40, 40, 80), 135},  // right, down
      {seg(40, 40, 80, 40), seg(40, 0, 40, 40), 225},   // right, up
      {seg(0, 40, 40, 40), seg(40, 80, 40, 40), 45},    // left, down
      {seg(40, 40, 0, 40), seg(40, 40, 40, 0), 315},    // left, up
  };
  for (const Case& c : cases) {
    clsCorner corner{const_cast<clsWire*>(&c.h), const_cast<clsWire*>(&c.v)};
    EXPECT_EQ(corner.CornerType(), c.type);
  }
}

// R0's "+" runs to R1's "-" through three segments.
class Split : public Nodes {
 protected:
  void SetUp() override {
    r0 = &b.Add("R", 200, 200);
    r1 = &b.Add("R", 300, 200);
    auto n = std::make_unique<clsNode>();
    node = ctx.Nodes().Add(std::move(n));
    auto br = std::make_unique<clsBranch>(ctx.Schematic());
    // The coordinates are chosen for easy reading and do not meet the pins of the parts; the tests
    // compare only how the segments are shared out.
    br->Wires.Add(0, 0, 0, 40);
    br->Wires.Add(0, 40, 80, 40);
    br->Wires.Add(80, 40, 80, 80);
    br->StartPin(&r0->Pins.Item("+"));
    br->EndPin(&r1->Pins.Item("-"));
    // The node owns the branch from here on, and old refers to it there.
    old = &node->Branches.Add(std::move(br));
  }
  static std::vector<std::vector<int>> Coords(const clsBranch& br) {
    std::vector<std::vector<int>> out;
    // The fifth number is the segment's own index, which can differ from its position in the list
    // after a split.
    for (const clsWire& w : br.Wires) out.push_back({w.X1, w.Y1, w.X2, w.Y2, w.Index});
    return out;
  }
  clsPart *r0, *r1;
  clsNode* node;
  clsBranch* old;
};

TEST_F(Split, AtASegment) {
  clsWire& middle = old->Wires.Item(2);
  // The first segment will move to the new branch, so the editor's pointer has to be redirected.
  ctx.Editor().ObjUnderMouse = &old->Wires.Item(1);
  clsPart* dot = node->SplitBranch(middle, 32, 40, false);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->Key, "DOT0");
  // The dot is centred on the split point: 32 - 12 = 20 and 40 - 12 = 28.
  EXPECT_EQ(dot->Left, 20);
  EXPECT_EQ(dot->Top, 28);
  ASSERT_EQ(node->Branches.Count(), 2);
  clsBranch& added = node->Branches.Item(2);
  EXPECT_EQ(added.Index, 2);
  EXPECT_EQ(added.Node, node);
  // The new branch takes everything before the split point and the middle segment is cut at x =
  // 32. The old branch keeps the rest with the indexes 2 and 3, not renumbered from 1.
  EXPECT_EQ(Coords(added), (std::vector<std::vector<int>>{{0, 0, 0, 40, 1}, {0, 40, 32, 40, 2}}));
  EXPECT_EQ(Coords(*old),
            (std::vector<std::vector<int>>{{32, 40, 80, 40, 2}, {80, 40, 80, 80, 3}}));
  // The first half includes the start, so R0's pin has to change over to the new branch.
  EXPECT_EQ(added.StartPin(), &r0->Pins.Item("+"));
  EXPECT_EQ(r0->Pins.Item("+").Branch, &added);
  // A split inside a segment leaves the dot unconnected, so joining the halves to its pins is up
  // to the caller. A split at a corner does this itself.
  EXPECT_EQ(added.EndPin(), nullptr);
  for (const clsPin& p : dot->Pins) EXPECT_FALSE(p.Connected());
  auto* under = std::get_if<clsWire*>(&ctx.Editor().ObjUnderMouse);
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(*under, &added.Wires.Item(1)) << "the editor's moved segment follows its copy";
}

TEST_F(Split, AtACornerConnectsBothHalvesToTheFacingPins) {
  // Corner at (0, 40): the vertical segment goes up from it, the horizontal one right.
  clsCorner corner{&old->Wires.Item(2), &old->Wires.Item(1)};
  ASSERT_EQ(corner.CornerType(), 225);
  clsPart* dot = node->SplitBranch(corner, 0, 40, false);
  ASSERT_NE(dot, nullptr);
  clsBranch& added = node->Branches.Item(2);
  // No segment is cut at a corner: the vertical one moves over whole and the horizontal one stays
  // whole.
  EXPECT_EQ(Coords(added), (std::vector<std::vector<int>>{{0, 0, 0, 40, 1}}));
  EXPECT_EQ(Coords(*old), (std::vector<std::vector<int>>{{0, 40, 80, 40, 2}, {80, 40, 80, 80, 3}}));
  EXPECT_EQ(added.EndPin(), &dot->Pins.Item("2")) << "the vertical segment came first";
  EXPECT_EQ(old->StartPin(), &dot->Pins.Item("1"));
  EXPECT_EQ(dot->Pins.Item("2").Branch, &added);
  EXPECT_EQ(dot->Pins.Item("1").Branch, old);

  // The second corner: horizontal (0,40)-(80,40) comes first, vertical goes down at (80, 40).
  clsCorner second{&old->Wires.Item(1), &old->Wires.Item(2)};
  // Item counts positions, so 1 and 2 are the segments that still have the indexes 2 and 3. From
  // (80, 40) they lead left and down, which selects the dot's pins 3 and 4.
  ASSERT_EQ(second.CornerType(), 45);
  clsPart* dot2 = node->SplitBranch(second, 80, 40, false);
  clsBranch& third = node->Branches.Item(3);
  // The piece between the dots now belongs to the third branch, which therefore takes over pin 1
  // of the first dot from the old one.
  EXPECT_EQ(third.StartPin(), &dot->Pins.Item("1"));
  EXPECT_EQ(third.EndPin(), &dot2->Pins.Item("3")) << "the horizontal segment came first";
  EXPECT_EQ(old->StartPin(), &dot2->Pins.Item("4"));
  EXPECT_EQ(dot2->Key, "DOT1");
}

TEST_F(Split, WiresAddMergesOnlyWhileTheWireStartsFromASegment) {
  struct Case {
    bool fromSegment;
    std::vector<int> last, next;
    bool merged;
  };
  // With the flag set, a segment merges when it goes on along the same axis. One without length,
  // such as 40,0 to 40,0, fits either axis and merges too, while a turn never does.
  const Case cases[] = {
      {false, {0, 0, 40, 0}, {40, 0, 80, 0}, false}, {true, {0, 0, 40, 0}, {40, 0, 80, 0}, true},
      {true, {0, 0, 40, 0}, {40, 0, 40, 80}, false}, {true, {0, 0, 0, 40}, {0, 40, 0, 80}, true},
      {true, {0, 0, 0, 40}, {0, 40, 80, 40}, false}, {true, {0, 0, 40, 0}, {40, 0, 40, 0}, true},
      {true, {0, 0, 0, 40}, {0, 40, 0, 40}, true},
  };
  for (const Case& c : cases) {
    clsBranch br(ctx.Schematic());
    br.Wires.Add(c.last[0], c.last[1], c.last[2], c.last[3]);
    // The first Add has drawn a segment as well, so the record is cleared to count just the
    // second.
    view.segments.clear();
    clsWire* added = br.Wires.Add(c.next[0], c.next[1], c.next[2], c.next[3], c.fromSegment);
    EXPECT_EQ(added == nullptr, c.merged);
    ASSERT_EQ(view.segments.size(), 1u);
    if (c.merged) {
      EXPECT_EQ(br.Wires.Count(), 1);
      // The start comes from the last segment and the end from the next: 0,0-40,0 and 40,0-80,0
      // become 0,0-80,0.
      EXPECT_EQ(Coords(br)[0], (std::vector<int>{c.last[0], c.last[1], c.next[2], c.next[3], 1}));
      EXPECT_EQ(view.segments[0], (std::vector<int>{c.last[0], c.last[1], c.next[2], c.next[3]}));
    } else {
      EXPECT_EQ(br.Wires.Count(), 2);
      EXPECT_EQ(added->Index, 2);
      EXPECT_EQ(added->Branch, &br);
      EXPECT_EQ(view.segments[0], c.next);
    }
  }
}

TEST_F(Nodes, JoiningAWireInsertsADotAndConnectsThreeBranches) {
  clsPart& r0 = b.Add("R", 100, 100);
  clsPart& r1 = b.Add("R", 300, 100);
  clsPart& r2 = b.Add("R", 200, 300, 90);
  clsBranch* first = b.Wire(r0.Pins.Item("+"), r1.Pins.Item("-"));
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->Wires.Count(), 1);
  clsWire& w = first->Wires.Item(1);  // (136, 100) to (264, 100)
  Point top = r2.Pins.Item("+").CanvasPosition();
  // The target has the pin's x and the wire's y, so the joining wire can run straight down the
  // canvas between them.
  clsBranch* join = b.WireToSegment(r2.Pins.Item("+"), w, {top.X, 100});
  ASSERT_NE(join, nullptr);
  ASSERT_EQ(NodeKeys(), (Keys{"v0"}));
  // The existing branch keeps number 1 but now starts on the dot. The cut-off half from R0 follows
  // as 2 and the joining wire as 3, all still in one node.
  EXPECT_EQ(Branches(ctx.Nodes().Item(1)),
            (Keys{"1:DOT0.1-R1.-", "2:R0.+-DOT0.3", "3:R2.+-DOT0.4"}));
  EXPECT_EQ(first->StartPin(), &ctx.Parts().Item("DOT0").Pins.Item("1"))
      << "the old branch keeps the part of the wire right of the dot";
}

}  // namespace
}  // namespace kes::test
