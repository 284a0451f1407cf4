/*
 * Exercises the way from a drawn schematic to its description and JSON text, and back from either
 * into a model. DrawSample draws one circuit in a Session; the round-trip test saves it, loads the
 * text and compares both models, while the other tests hand descriptions to BuildCircuit and look
 * at the error it returns. The refusal table edits the description of that same sample in each row
 * and expects a path and a reason. Its rows address several nodes and branches by position, so
 * changing the drawing order in DrawSample can shift the paths they expect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Session.h"
#include "fileformat/CircuitJson.h"
#include "fileformat/CircuitModelIO.h"
#include "model/clsBranch.h"
#include "model/clsNode.h"
#include "model/clsPart.h"
#include "support/CircuitBuilder.h"
#include "support/RowName.h"

namespace kes {
namespace {

// A segment of at least 32 pixels and a grid point inside it.
Point JoinPoint(const clsBranch& branch, const clsWire*& on) {
  // The first segment that is long enough wins. At 32 pixels or more the midpoint is at least 16
  // from either end, and rounding moves it by less than 8, so the point cannot fall on an end of
  // the segment.
  for (const clsWire& w : branch.Wires) {
    if (w.Length() < 32) continue;
    on = &w;
    // Integer division rounds the midpoint to a multiple of 8: ends at 203 and 303 give 253, then
    // 31, then 248.
    int x = (w.X1 + w.X2) / 2 / 8 * 8;
    int y = (w.Y1 + w.Y2) / 2 / 8 * 8;
    // Only the coordinate along the segment is rounded. The other is taken from the segment
    // itself, which may lie off the grid, so that the point stays on the wire.
    return w.IsVertical() ? Point{w.X1, y} : Point{x, w.Y1};
  }
  // A null segment is how the caller learns that none was long enough; the point returned with it
  // has no meaning.
  on = nullptr;
  return {};
}

// Returns the first junction dot in part order, or null when there is none. The pointer leads into
// the session's own parts, so it must not outlive the session.
clsPart* drawn_dot(Session& ctx) {
  for (clsPart& p : ctx.Parts())
    if (p.IsClass("DOT")) return &p;
  return nullptr;
}

// The divider of the worked examples with a few extras: a transistor mirrored and turned, a
// resistor turned twice (pins swapped), a junction dot on a wire, a free diode, edited values.
void DrawSample(Session& ctx) {
  // The references returned by Add are used again after later Add calls, so this relies on parts
  // staying where they are while the collection grows.
  test::Builder b(ctx);
  clsPart& v = b.Add("VDC", 104, 200, 90);
  clsPart& r0 = b.Add("R", 200, 104);
  clsPart& r1 = b.Add("R", 304, 200, 90);
  clsPart& g0 = b.Add("GND", 304, 304);
  clsPart& g1 = b.Add("GND", 104, 304);
  // A failed ASSERT leaves only this helper, not the test that called it, and it needs a function
  // returning void. After a failure here the caller goes on with a half-drawn circuit and may
  // report further failures.
  ASSERT_TRUE(b.Wire(v.Pins.Item("+"), r0.Pins.Item("-")));
  ASSERT_TRUE(b.Wire(r0.Pins.Item("+"), r1.Pins.Item("+")));
  ASSERT_TRUE(b.Wire(r1.Pins.Item("-"), g0.Pins.Item("G")));
  ASSERT_TRUE(b.Wire(v.Pins.Item("-"), g1.Pins.Item("G")));
  clsPart& q = b.Add("NPN", 504, 200, 90, true);
  clsPart& r2 = b.Add("R", 600, 104);
  // Two quarter turns leave the resistor lying as before but with its pins exchanged. This is the
  // part behind the "reversed" mark that the round-trip test looks for, since a rotation of 180 is
  // refused for resistors.
  r2.Rotate90();
  r2.Rotate90();
  r2.Values.Item("resistance").Value = "4.7k";
  ASSERT_TRUE(b.Wire(q.Pins.Item("B"), r2.Pins.Item("-")));
  const clsWire* on = nullptr;
  // The pin has a branch only because it was wired to r1 above, so this must follow that wire.
  Point join = JoinPoint(*r0.Pins.Item("+").Branch, on);
  ASSERT_NE(on, nullptr);
  // No dot is added by name in this sample: ending a wire in the middle of a segment is what
  // brings one in, which is why the search for it comes later. The const_cast is needed because
  // JoinPoint hands out a pointer to const.
  ASSERT_TRUE(b.WireToSegment(q.Pins.Item("E"), const_cast<clsWire&>(*on), join));
  clsPart& d = b.Add("D", 704, 400);
  d.Values.Item("Mode").Value = "cutoff";
  // A wire drawn to a dot ends on the dot's pin, not at its centre.
  clsPart& r3 = b.Add("R", 904, 400);
  clsPart* dot = drawn_dot(ctx);
  ASSERT_NE(dot, nullptr);
  // Which pins of the dot the join has taken is not assumed; the first free one is used, and the
  // break keeps r3 to a single wire.
  for (clsPin& pin : dot->Pins) {
    if (!pin.Connected()) {
      ASSERT_TRUE(b.Wire(r3.Pins.Item("-"), pin));
      break;
    }
  }
}

// Goes through the description, so two models with equal text agree in what the description holds
// and may still differ elsewhere.
std::string Saved(const Session& ctx) {
  return WriteCircuitJson(DescribeCircuit(ctx.Schematic()));
}

// Equal bytes show that nothing in the description is lost or reordered by loading. The loops
// afterwards compare what the text alone cannot show.
TEST(CircuitModelIO, LoadingASavedCircuitRebuildsItAndSavesTheSameBytes) {
  Session drawn;
  DrawSample(drawn);
  std::string text = Saved(drawn);
  auto loaded = LoadCircuitText(text);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Circuit>>(loaded))
      << std::get<CircuitFileError>(loaded).Describe() << "\n"
      << text;
  // The session takes over ownership of the loaded circuit, so the variant must not be used for it
  // after this line.
  const Session ctx(std::move(std::get<std::unique_ptr<Circuit>>(loaded)));
  EXPECT_EQ(Saved(ctx), text);
  // These two searches guard the sample itself: without a reversed part and a dot in the text, the
  // comparison above would pass without covering them.
  EXPECT_NE(text.find("\"reversed\": true"), std::string::npos) << text;
  EXPECT_NE(text.find("\"DOT0\""), std::string::npos) << text;

  // The rebuilt model, beyond its description: pins where the drawn ones are, the same nodes
  // behind every pin, branch numbers as the editor gave them.
  ASSERT_EQ(ctx.Parts().Count(), drawn.Parts().Count());
  // The model's collections count from 1. Parts are paired by position, so this also checks that
  // loading keeps their order.
  for (int i = 1; i <= drawn.Parts().Count(); ++i) {
    const clsPart& a = drawn.Parts().Item(i);
    const clsPart& b = ctx.Parts().Item(i);
    EXPECT_EQ(a.Key, b.Key);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Picture, b.Picture);
    for (int p = 1; p <= a.Pins.Count(); ++p) {
      EXPECT_EQ(a.Pins.Item(p).Center, b.Pins.Item(p).Center) << a.Key;
      EXPECT_EQ(a.Pins.Item(p).Orientation(), b.Pins.Item(p).Orientation()) << a.Key;
      const clsNode* na = a.Pins.Item(p).Node();
      const clsNode* nb = b.Pins.Item(p).Node();
      // A pin without a wire, such as those of the free diode, has no node. Requiring both
      // pointers to be null or neither makes it valid to read both keys below.
      ASSERT_EQ(na == nullptr, nb == nullptr) << a.Key;
      if (na) {
        EXPECT_EQ(na->Key, nb->Key) << a.Key;
      }
    }
  }
  for (int n = 1; n <= drawn.Nodes().Count(); ++n) {
    for (int k = 1; k <= drawn.Nodes().Item(n).Branches.Count(); ++k) {
      EXPECT_EQ(ctx.Nodes().Item(n).Branches.Item(k).Index,
                drawn.Nodes().Item(n).Branches.Item(k).Index);
    }
  }
}

// The same circuit is built twice with its detour at two distances: x = -13 is accepted and x =
// -40 is refused. The exact limit between them is not fixed here.
TEST(CircuitModelIO, AcceptsAWireThatDetoursJustBeyondTheCanvasEdge) {
  CircuitDescription c;
  // The coordinates must fit the pins exactly. R0 at left 0, top 100 has its "-" pin at 3, 112,
  // and GND0 at 36, 188 has its pin at 48, 192; the wire below starts and ends on these points.
  c.parts.push_back({"R0", "R", 0, 100, 0, false, false, {{"resistance", "1", "Ohms"}}});
  c.parts.push_back({"GND0", "GND", 36, 188, 0, false, false, {}});
  c.nodes.push_back(
      {"v0",
       {{{"R0", "-"},
         {"GND0", "G"},
         {{3, 112, -13, 112}, {-13, 112, -13, 160}, {-13, 160, 48, 160}, {48, 160, 48, 192}}}}});
  Session target;
  auto error = BuildCircuit(c, target.Schematic());
  // The streamed message is evaluated only when the check fails, which is when an error is there
  // to describe.
  EXPECT_FALSE(error.has_value()) << error->Describe();
  // Each segment still starts where the one before ended, so the distance is the only thing wrong.
  // The first segment already reaches x = -40, hence the index 0 in the expected path.
  c.nodes[0].branches[0].wires = {
      {3, 112, -40, 112}, {-40, 112, -40, 160}, {-40, 160, 48, 160}, {48, 160, 48, 192}};
  // A fresh session is needed, because the first one now holds a circuit and BuildCircuit refuses
  // a schematic that is not empty.
  Session strict;
  error = BuildCircuit(c, strict.Schematic());
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Describe(), "/nodes/0/branches/0/wires/0: the segment lies beyond the canvas");
}

// A dot joins wires where they run, so it may stand in the margin a detour takes beyond the
// canvas (as the editor left one above a ground symbol at the top edge), but no farther.
TEST(CircuitModelIO, AcceptsAJunctionDotWhereAWireMayRun) {
  // Makes a circuit whose dot stands at height y with three wires meeting there, so that the
  // height is the only thing that varies between the calls.
  auto atHeight = [](int y) {
    CircuitDescription c;
    c.parts.push_back({"GND0", "GND", 204, 4, 0, false, false, {}});
    c.parts.push_back({"R0", "R", 300, 100, 0, false, false, {{"resistance", "1", "Ohms"}}});
    c.parts.push_back({"R1", "R", 100, 100, 0, false, false, {{"resistance", "1", "Ohms"}}});
    // The wires meet 12 pixels right of and below the dot's corner: left 142 gives x = 154, and
    // top y - 12 gives y. With y = -4 the part's top is thus -16.
    c.parts.push_back({"DOT0", "DOT", 142, y - 12, 0, false, false, {}});
    c.nodes.push_back({"v0",
                       {{{"GND0", "G"}, {"DOT0", "1"}, {{216, 8, 216, y}, {216, y, 154, y}}},
                        {{"DOT0", "3"}, {"R1", "-"}, {{154, y, 103, y}, {103, y, 103, 112}}},
                        {{"DOT0", "4"}, {"R0", "-"}, {{154, y, 303, y}, {303, y, 303, 112}}}}});
    return c;
  };
  // The accepted heights put the dot's top at -16 and -44; the refused height of -40 puts it at
  // -52.
  for (int y : {-4, -32}) {
    Session target;
    auto error = BuildCircuit(atHeight(y), target.Schematic());
    EXPECT_FALSE(error.has_value()) << y << ": " << error->Describe();
  }
  Session beyond;
  auto error = BuildCircuit(atHeight(-40), beyond.Schematic());
  ASSERT_TRUE(error.has_value());
  // The dot is the fourth part added, hence index 3. Its wires run at the same height, but the
  // error expected is the one about the part.
  EXPECT_EQ(error->where, "/parts/3/top") << error->Describe();
}

TEST(CircuitModelIO, BuildsOnlyIntoAnEmptySchematic) {
  Session drawn;
  DrawSample(drawn);
  Session target;
  // The builder is a temporary, but the resistor it adds belongs to the session and remains.
  test::Builder(target).Add("R", 100, 100);
  auto error = BuildCircuit(DescribeCircuit(drawn.Schematic()), target.Schematic());
  ASSERT_TRUE(error.has_value());
  // The count is still 1, so the refusal neither added parts of the sample nor removed the one
  // that was there.
  EXPECT_EQ(target.Parts().Count(), 1);
}

// One row of the refusal table: an edit to the sample's description and the error it must cause.
// The path must match in full, the reason only in part; both may hold the placeholders that PathOf
// resolves.
struct BadCircuit {
  const char* name;
  std::function<void(CircuitDescription&)> change;
  const char* where;
  const char* what;
};

// Parts of the sample: 0 VDC0, 1 NPN0, 2 R0, 3 R1, 4 R2, 5 DOT0, 6 D0, 7 GND0, 8 GND1 (model
// order); found by name so the table does not depend on it.
PartDescription& PartNamed(CircuitDescription& c, const std::string& name) {
  // The match is exact, including case. The reference leads into c.parts, so code that adds parts
  // must copy the entry first, as the loop row does.
  for (auto& p : c.parts)
    if (p.name == name) return p;
  // A misspelt name in the table ends that test with an exception instead of editing some other
  // part.
  throw std::runtime_error("no part " + name);
}
// The index is the distance from the start of the vector, which works because PartNamed returns
// the element itself and not a copy.
size_t IndexOf(CircuitDescription& c, const std::string& name) {
  return static_cast<size_t>(&PartNamed(c, name) - c.parts.data());
}
// Returns the first node with a wire at the part. A part wired at both ends belongs to two nodes,
// so the result is clear-cut only for parts such as the dot or R3, whose wires lie in one node.
NodeDescription& NodeWith(CircuitDescription& c, const std::string& part) {
  for (auto& n : c.nodes)
    for (auto& b : n.branches)
      if (b.start.part == part || b.end.part == part) return n;
  throw std::runtime_error("no node at " + part);
}

std::string PathOf(CircuitDescription& c, const std::string& text) {
  // "{R0}" stands for the index of part R0, "{node:DOT0}" for the index of the node at DOT0.
  std::string out = text;
  // Replaces one placeholder per round until no brace is left. In "/parts/{R0}/class" the braces
  // are at 7 and 10, the key is "R0", and if that part has index 2 the result is "/parts/2/class".
  // The digits put in hold no brace, so the loop ends.
  for (size_t at; (at = out.find('{')) != std::string::npos;) {
    size_t close = out.find('}', at);
    std::string key = out.substr(at + 1, close - at - 1);
    // rfind with position 0 tests for the prefix only, and substr(5) drops "node:".
    size_t index = key.rfind("node:", 0) == 0
                       ? static_cast<size_t>(&NodeWith(c, key.substr(5)) - c.nodes.data())
                       : IndexOf(c, key);
    out.replace(at, close - at + 1, std::to_string(index));
  }
  return out;
}

class CircuitModelIORefuses : public ::testing::TestWithParam<BadCircuit> {};

TEST_P(CircuitModelIORefuses, NamingThePathAndWhatIsWrong) {
  Session drawn;
  DrawSample(drawn);
  CircuitDescription c = DescribeCircuit(drawn.Schematic());
  // Placeholders are resolved before the edit, because a row may rename the very part it points
  // to. In the row that swaps R0 and R1, {R1} therefore means the old place of R1, where R0 stands
  // by the time the circuit is built.
  std::string where = PathOf(c, GetParam().where);
  std::string what = PathOf(c, GetParam().what);
  GetParam().change(c);
  Session target;
  auto error = BuildCircuit(c, target.Schematic());
  ASSERT_TRUE(error.has_value()) << GetParam().name;
  EXPECT_EQ(error->where, where) << GetParam().name << ": " << error->Describe();
  EXPECT_NE(error->what.find(what), std::string::npos)
      << GetParam().name << ": " << error->Describe() << "\nwanted: " << what;
  // A refusal must leave nothing behind, even when the error lies in a node and the parts before
  // it were in order.
  EXPECT_EQ(target.Parts().Count(), 0);
  EXPECT_EQ(target.Nodes().Count(), 0);
}

// Searches in the same order as NodeWith but returns the wire itself, so a row can edit its
// segments.
BranchDescription& FirstBranch(CircuitDescription& c, const std::string& part) {
  for (auto& n : c.nodes)
    for (auto& b : n.branches)
      if (b.start.part == part || b.end.part == part) return b;
  throw std::runtime_error("no branch at " + part);
}

// Rows that use nodes[0] or nodes[1] depend on the sample's node order. Its first branch has two
// segments: dropping one leaves index 0 as the last, and added ones start at index 2. Names clash
// regardless of case, as "r0" with R0 and "V0" with v0 show.
INSTANTIATE_TEST_SUITE_P(
    Table, CircuitModelIORefuses,
    ::testing::Values(
        BadCircuit{"unknown class", [](auto& c) { PartNamed(c, "R0").partClass = "Q"; },
                   "/parts/{R0}/class", "\"Q\" is not a part class (VDC, IDC"},
        BadCircuit{"half turn of a resistor", [](auto& c) { PartNamed(c, "R0").rotation = 180; },
                   "/parts/{R0}/rotation", "rotation 180 is not allowed for R (0, 90)"},
        BadCircuit{"odd angle", [](auto& c) { PartNamed(c, "VDC0").rotation = 45; },
                   "/parts/{VDC0}/rotation", "not allowed for VDC"},
        BadCircuit{"turned dot", [](auto& c) { PartNamed(c, "DOT0").rotation = 90; },
                   "/parts/{DOT0}/rotation", "not allowed for DOT (0)"},
        BadCircuit{"flipped resistor", [](auto& c) { PartNamed(c, "R0").flipped = true; },
                   "/parts/{R0}/flipped", "only NPN and PNP"},
        BadCircuit{"reversed source", [](auto& c) { PartNamed(c, "VDC0").reversed = true; },
                   "/parts/{VDC0}/reversed", "only resistors, inductors and capacitors"},
        BadCircuit{"left of the canvas", [](auto& c) { PartNamed(c, "R0").left = -1; },
                   "/parts/{R0}/left", "beyond the canvas"},
        BadCircuit{"right of the canvas", [](auto& c) { PartNamed(c, "R0").left = 1153 - 38; },
                   "/parts/{R0}/left", "1153 pixels wide"},
        BadCircuit{"below the canvas", [](auto& c) { PartNamed(c, "R0").top = 865 - 24; },
                   "/parts/{R0}/top", "865 pixels high"},
        BadCircuit{"far away", [](auto& c) { PartNamed(c, "R0").top = 2000000000; },
                   "/parts/{R0}/top", "far beyond"},
        BadCircuit{"invalid name", [](auto& c) { PartNamed(c, "D0").name = "2x"; },
                   "/parts/{D0}/name", "\"2x\" is not a valid name"},
        BadCircuit{"hyphen", [](auto& c) { PartNamed(c, "D0").name = "d-1"; },
                   "/parts/{D0}/name", "not a valid name"},
        BadCircuit{"empty name", [](auto& c) { PartNamed(c, "D0").name = ""; },
                   "/parts/{D0}/name", "not a valid name"},
        BadCircuit{"node-style part name", [](auto& c) { PartNamed(c, "D0").name = "v7"; },
                   "/parts/{D0}/name", "\"v7\" is reserved and cannot name a D part"},
        BadCircuit{"other class's name", [](auto& c) { PartNamed(c, "D0").name = "C5"; },
                   "/parts/{D0}/name", "reserved"},
        BadCircuit{"analysis symbol", [](auto& c) { PartNamed(c, "D0").name = "IB_x"; },
                   "/parts/{D0}/name", "reserved"},
        BadCircuit{"duplicate part", [](auto& c) { PartNamed(c, "R2").name = "r0"; },
                   "/parts/{R2}/name", "\"r0\" is already used at /parts/{R0}/name"},
        BadCircuit{"node named like a part",
                   [](auto& c) {
                     // "Dx" is a name a diode may have, so the clash with "dx" is the only error.
                     // Parts and nodes share one set of names, and the node is the one reported.
                     PartNamed(c, "D0").name = "Dx";
                     c.nodes[0].name = "dx";
                   },
                   "/nodes/0/name", "is already used at /parts/{D0}/name"},
        BadCircuit{"node with a part-style name", [](auto& c) { c.nodes[0].name = "R3"; },
                   "/nodes/0/name", "reserved and cannot name a node"},
        BadCircuit{"duplicate node", [](auto& c) { c.nodes[1].name = "V0"; }, "/nodes/1/name",
                   "already used at /nodes/0/name"},
        BadCircuit{"missing value", [](auto& c) { PartNamed(c, "NPN0").values.pop_back(); },
                   "/parts/{NPN0}/values", "has 4 values (Beta, VA, Vbe, Mode), not 3"},
        BadCircuit{"wrong value key", [](auto& c) { PartNamed(c, "R0").values[0].key = "ohms"; },
                   "/parts/{R0}/values/0/key", "is \"resistance\", not \"ohms\""},
        BadCircuit{"diode saturated",
                   [](auto& c) { PartNamed(c, "D0").values[1].value = "saturated"; },
                   "/parts/{D0}/values/1/value", "not one of active, cutoff"},
        BadCircuit{"unknown mode", [](auto& c) { PartNamed(c, "NPN0").values[3].value = "on"; },
                   "/parts/{NPN0}/values/3/value", "active, cutoff, saturated"},
        BadCircuit{"node without wires", [](auto& c) { c.nodes[0].branches.clear(); },
                   "/nodes/0/branches", "at least one wire"},
        BadCircuit{"unknown part", [](auto& c) { c.nodes[0].branches[0].start.part = "R9"; },
                   "/nodes/0/branches/0/start/part", "no part named \"R9\""},
        BadCircuit{"unknown pin", [](auto& c) { c.nodes[0].branches[0].end.pin = "x"; },
                   "/nodes/0/branches/0/end/pin", "has no pin \"x\""},
        BadCircuit{"pin wired twice",
                   [](auto& c) { c.nodes[1].branches[0].start = c.nodes[0].branches[0].start; },
                   "/nodes/1/branches/0/start", "already carries the wire /nodes/0/branches/0"},
        BadCircuit{"wire to its own pin",
                   [](auto& c) { c.nodes[0].branches[0].end = c.nodes[0].branches[0].start; },
                   "/nodes/0/branches/0/end", "cannot start and end on the same pin"},
        BadCircuit{"diagonal segment",
                   [](auto& c) { c.nodes[0].branches[0].wires[0][2] += 8, c.nodes[0].branches[0].wires[0][3] += 8; },
                   "/nodes/0/branches/0/wires/0", "neither horizontal nor vertical"},
        BadCircuit{"gap between segments",
                   [](auto& c) {
                     // The new segment starts 8 pixels below the end of the first and runs 8
                     // further down. It is vertical, so it passes as a segment and fails only
                     // because it does not join on.
                     auto& w = FirstBranch(c, "DOT0").wires;
                     w.insert(w.begin() + 1, {w[0][2], w[0][3] + 8, w[0][2], w[0][3] + 16});
                   },
                   "/nodes/{node:DOT0}/branches/0/wires/1", "does not start where the previous"},
        BadCircuit{"wire away from its start pin",
                   [](auto& c) { c.nodes[0].branches[0].wires[0][0] -= 0, c.nodes[0].branches[0].wires[0][1] -= 8, c.nodes[0].branches[0].wires[0][3] -= 8; },
                   "/nodes/0/branches/0/wires/0", "does not start at its start pin"},
        BadCircuit{"wire short of its end pin",
                   [](auto& c) { c.nodes[0].branches[0].wires.pop_back(); },
                   "/nodes/0/branches/0/wires/0", "does not end at its end pin"},
        BadCircuit{"no segments", [](auto& c) { c.nodes[0].branches[0].wires.clear(); },
                   "/nodes/0/branches/0/wires", "no segments join the pins"},
        BadCircuit{"segment off the canvas",
                   [](auto& c) {
                     auto& w = c.nodes[0].branches[0].wires;
                     // Goes straight down from the end pin to y = 2000, far below a canvas 865
                     // pixels high.
                     w.push_back({w.back()[2], w.back()[3], w.back()[2], 2000});
                     // Comes back to the end pin, so the path still ends where it should. Three
                     // segments are present when the index is worked out, so size() - 2 picks the
                     // last original one.
                     w.push_back({w.back()[2], 2000, w.back()[2], w[w.size() - 2][3]});
                   },
                   "/nodes/0/branches/0/wires/2", "beyond the canvas"},
        BadCircuit{"loop through a dot",
                   [](auto& c) {
                     // Copied by value, since the push_back below may move the vector's elements.
                     PartDescription dot = PartNamed(c, "DOT0");
                     dot.name = "DOT1";
                     dot.left += 200;
                     c.parts.push_back(dot);
                     // The sample has five nodes, so this one gets index 5. The branch joins two
                     // pins of the same dot with no segments, and the error expected is the loop,
                     // not the empty list.
                     c.nodes.push_back({"v9", {{{"DOT1", "1"}, {"DOT1", "2"}, {}}}});
                   },
                   "/nodes/5/branches/0", "closes a loop"},
        BadCircuit{"dot in two nodes",
                   [](auto& c) {
                     NodeDescription& shared = NodeWith(c, "R3");
                     for (size_t k = 0; k < shared.branches.size(); ++k) {
                       if (shared.branches[k].start.part != "R3") continue;
                       c.nodes.push_back({"v9", {shared.branches[k]}});
                       shared.branches.erase(shared.branches.begin() + static_cast<long>(k));
                       break;
                     }
                   },
                   "/nodes/5/branches/0", "joins the nodes v1 and v9"},
        BadCircuit{"node in two pieces",
                   [](auto& c) {
                     // The branch is copied before its node is erased. Node 0 then holds two
                     // groups of wires that share no pin.
                     c.nodes[0].branches.push_back(c.nodes[1].branches[0]);
                     c.nodes.erase(c.nodes.begin() + 1);
                   },
                   "/nodes/0", "not all connected"},
        BadCircuit{"automatic names out of order",
                   [](auto& c) { std::swap(c.parts[IndexOf(c, "R0")], c.parts[IndexOf(c, "R1")]); },
                   "/parts/{R1}", "\"R0\" must come before \"R1\""}),
    test::RowName{});

}  // namespace
}  // namespace kes
