/*
 * Gives editor tests a readable dump of the circuit, a consistency check over it, and helpers that
 * drag parts out of the palette. The dump and the check leave the model as it is, while the drag
 * helpers change it by way of the editor's press, move and release handlers. The check first
 * collects the parts, then the branches and segments found in the nodes, and uses these sets to
 * judge what the pins, the wire being drawn and the object under the mouse refer to.
 */
#include "editor/EditorFixture.h"

#include <map>
#include <set>
#include <sstream>

namespace kes::test {

namespace {

// Writes a pin as part key and pin key, such as "R0.+". A null pin gives "-" and a pin without a
// part "?", so an incomplete branch can still be printed.
std::string PinLabel(const clsPin* p) {
  if (!p) return "-";
  return (p->Part ? p->Part->Key : std::string("?")) + "." + p->Key;
}

}  // namespace

// Lines follow the order of the collections and include branch and segment indices, so two equal
// circuits built in a different order may give different dumps.
std::string DumpModel(const Session& ctx) {
  std::ostringstream o;
  for (const clsPart& p : ctx.Parts()) {
    o << "part " << p.Key << " " << p.Class() << " " << p.Left << "," << p.Top << " r"
      << p.Rotation() << (p.Flipped() ? "F" : "") << (p.Visible() ? "" : " hidden")
      << (p.Selected ? " sel" : "") << " " << p.Width << "x" << p.Height;
    for (const clsValue& v : p.Values) o << " " << v.Key << "=" << v.Value;
    for (const clsPin& pin : p.Pins) {
      o << " [" << pin.Key << " " << pin.Center.X << "," << pin.Center.Y << " o"
        << pin.Orientation() << (pin.Connected() ? " wired" : "") << "]";
    }
    o << "\n";
  }
  for (const clsNode& n : ctx.Nodes()) {
    o << "node " << n.Key << (n.Selected ? " sel" : "") << "\n";
    for (const clsBranch& b : n.Branches) {
      o << "  branch " << b.Index << " " << PinLabel(b.StartPin()) << " -> " << PinLabel(b.EndPin())
        << (b.Selected ? " sel" : "") << ":";
      for (const clsWire& w : b.Wires) {
        o << " #" << w.Index << "(" << w.X1 << "," << w.Y1 << ")-(" << w.X2 << "," << w.Y2 << ")";
      }
      o << "\n";
    }
  }
  return o.str();
}

// Returns one message for each broken rule and goes on after a failure; an empty result means that
// every rule tested here holds.
std::vector<std::string> BrokenInvariants(Session& ctx) {
  std::vector<std::string> out;
  auto fail = [&](const std::string& what) { out.push_back(what); };
  std::set<const clsPart*> parts;
  for (const clsPart& p : ctx.Parts()) parts.insert(&p);
  std::set<const clsBranch*> branches;
  std::set<const clsWire*> wires;

  for (const clsNode& n : ctx.Nodes()) {
    if (n.Branches.Count() == 0) fail("node " + n.Key + " has no branch");
    // Branch ends as vertices: a junction dot is one vertex, any other pin its own.
    std::map<const void*, const void*> parent;
    // Climbs to the root, the vertex that is its own parent. A vertex must be entered in the map
    // before this is called, since operator[] would add an unknown one with a null parent.
    auto find = [&](const void* v) {
      while (parent[v] != v) v = parent[v];
      return v;
    };
    auto vertex = [&](const clsPin* pin) -> const void* {
      if (pin->Part && pin->Part->IsClass("DOT")) return pin->Part;
      return pin;
    };
    int edges = 0;
    bool loop = false;
    for (const clsBranch& b : n.Branches) {
      branches.insert(&b);
      std::string name = "branch " + std::to_string(b.Index) + " of " + n.Key;
      if (b.Node != &n) fail(name + ": Node is not its node");
      const clsPin* s = b.StartPin();
      const clsPin* e = b.EndPin();
      if (!s || !e) {
        fail(name + ": missing end pin");
        // What follows needs both pins. Leaving here also keeps the branch out of the loop and
        // connection tests, and its segments out of the wires set.
        continue;
      }
      if (s->Branch != &b) fail(name + ": start pin " + PinLabel(s) + " names another branch");
      if (e->Branch != &b) fail(name + ": end pin " + PinLabel(e) + " names another branch");
      if (!parts.count(s->Part) || !parts.count(e->Part)) fail(name + ": end on a removed part");
      if (s->Node() != &n) fail(name + ": start pin reports another node");
      if (e->Node() != &n) fail(name + ": end pin reports another node");
      if (b.Wires.Count() == 0) fail(name + ": no segment");
      const clsWire* prev = nullptr;
      for (const clsWire& w : b.Wires) {
        wires.insert(&w);
        if (w.Branch != &b) fail(name + ": segment names another branch");
        // One coordinate must stay the same along a segment; one of zero length passes.
        if (w.X1 != w.X2 && w.Y1 != w.Y2) fail(name + ": slanted segment");
        if (prev && (prev->X2 != w.X1 || prev->Y2 != w.Y1)) fail(name + ": segments not joined");
        prev = &w;
      }
      // A wire ends at the centre of a junction dot, but at the pin's own position on other parts.
      auto endPoint = [](const clsPin* pin) {
        return pin->Part->IsClass("DOT") ? pin->Part->Center() : pin->CanvasPosition();
      };
      if (b.Wires.Count() > 0) {
        const clsWire& first = b.Wires.Item(1);
        const clsWire& last = b.Wires.Item(b.Wires.Count());
        if (Point{first.X1, first.Y1} != endPoint(s)) fail(name + ": does not start at its pin");
        if (Point{last.X2, last.Y2} != endPoint(e)) fail(name + ": does not end at its pin");
      }
      const void* a = vertex(s);
      const void* c = vertex(e);
      if (!parent.count(a)) parent[a] = a;
      if (!parent.count(c)) parent[c] = c;
      const void* ra = find(a);
      const void* rc = find(c);
      // Two ends that already share a root are joined by earlier branches, so this one closes a
      // loop. With A-B and B-C merged, a branch A-C finds a single root for both of its ends.
      if (ra == rc) loop = true;
      parent[ra] = rc;
      ++edges;
    }
    if (loop) fail("node " + n.Key + " has a loop");
    std::set<const void*> roots;
    for (auto& [v, unused] : parent) roots.insert(find(v));
    // A connected node leaves one root. A node without usable branches has none and is not
    // reported again here.
    if (roots.size() > 1) fail("node " + n.Key + " is not connected");
    (void)edges;
  }

  const EditorState& ed = ctx.Editor();
  const clsBranch* drawn = ctx.Editing().WireInProgress();
  for (const clsPart& p : ctx.Parts()) {
    for (const clsPin& pin : p.Pins) {
      if (!pin.Branch) continue;
      // The wire being drawn belongs to no node and is therefore absent from branches, so its pin
      // is exempt from both tests.
      bool drawing = drawn && pin.Branch == drawn;
      if (!drawing && !branches.count(pin.Branch))
        fail("pin " + PinLabel(&pin) + " names a branch of no node");
      if (pin.Branch->StartPin() != &pin && pin.Branch->EndPin() != &pin && !drawing)
        fail("pin " + PinLabel(&pin) + " is not an end of its branch");
    }
    // A part may be hidden only while a part is being dragged.
    if (!p.Visible() && !ed.DraggingPart) fail("part " + p.Key + " stays hidden");
  }
  if (ed.DrawingWire != (drawn != nullptr)) fail("DrawingWire and the wire being drawn differ");
  if (drawn) {
    if (drawn->Node) fail("the wire being drawn belongs to a node");
    const clsPin* s = drawn->StartPin();
    if (!s || s->Branch != drawn) fail("the wire being drawn lost its start pin");
    // Added before the mouse checks below, because the object under the mouse may be a segment of
    // the unfinished wire.
    for (const clsWire& w : drawn->Wires) wires.insert(&w);
  }
  // The pointers held here are only looked up in the sets, not followed, since their objects may
  // be gone.
  if (auto p = std::get_if<clsPart*>(&ed.ObjUnderMouse); p && !parts.count(*p))
    fail("ObjUnderMouse names a removed part");
  if (auto w = std::get_if<clsWire*>(&ed.ObjUnderMouse); w && !wires.count(*w))
    fail("ObjUnderMouse names a removed segment");
  if (auto c = std::get_if<clsCorner>(&ed.ObjUnderMouse);
      c && (!wires.count(c->HWire) || !wires.count(c->VWire)))
    fail("ObjUnderMouse names a removed corner");
  return out;
}

// Drags a part from the palette straight to one point, with cx and cy converted to window
// coordinates, and returns the new part, or null if none was added.
clsPart* EditorTest::Drop(const std::string& cls, double cx, double cy) {
  std::set<const clsPart*> before;
  for (const clsPart& p : ctx.Parts()) before.insert(&p);
  PaletteDragTo(cls, {{WindowX(cx), WindowY(cy)}});
  // The new part is the one that was not there before.
  for (clsPart& p : ctx.Parts()) {
    // Comparing addresses relies on existing parts staying in place when another is added.
    if (!before.count(&p)) return &p;
  }
  return nullptr;
}

// Takes a path in window coordinates and passes each point on relative to the palette box, by
// subtracting the box's left and top. The path must not be empty, because its last point is also
// where the button is released.
void EditorTest::PaletteDragTo(const std::string& cls,
                               const std::vector<std::pair<int, int>>& windowPath) {
  const PaletteEntry* box = nullptr;
  for (const PaletteEntry& e : Palette()) {
    if (cls == e.partClass) box = &e;
  }
  // A failed ASSERT leaves only this function; Drop then goes on, finds no new part and returns
  // null.
  ASSERT_NE(box, nullptr) << cls;
  editor.PalettePress(box->index, kLeftButton, 5, 5);
  for (auto [mx, my] : windowPath)
    editor.PaletteMove(box->index, kLeftButton, mx - box->left, my - box->top);
  auto [mx, my] = windowPath.back();
  editor.PaletteRelease(box->index, kLeftButton, mx - box->left, my - box->top);
}

}  // namespace kes::test
