/*
 * Draws a wire leg by leg, from a start pin to another pin or to a join on an existing wire. The
 * unfinished branch is held in the editor state as NewBranch, and the TempWire and TempDot
 * overlays carry state too: hovering sets the end point and shows the dot where a join is
 * possible, and the click reads both back. So a hover has to come before the click it prepares. A
 * click either adds a waypoint or ends in FinishJoin or FinishOnPin, which hand the branch to a
 * node and close with FinishWire.
 */
#include <cmath>

#include "base/Numbers.h"
#include "editor/EditTarget.h"
#include "editor/HitTest.h"
#include "editor/RouteShape.h"
#include "editor/SchematicEditor.h"
#include "editor/WireRouting.h"
#include "model/Geometry.h"

namespace kes {

namespace {

int Round(double v) {
  return static_cast<int>(RoundHalfEven(v));
}

// A true bend of one branch: a horizontal and a vertical segment sharing an end at the corner
// point. Only such a pair can be split as a corner.
bool IsBend(const clsWire& h, const clsWire& v) {
  if (h.Branch != v.Branch || h.Y1 != h.Y2 || v.X1 != v.X2 || h.X1 == h.X2 || v.Y1 == v.Y2)
    return false;
  // With h from (10,20) to (50,20) and v from (50,20) to (50,60) the corner is (50,20) and both
  // end there. Were v to start at (50,0), the point would lie inside it and the pair would be no
  // bend.
  Point c{v.X1, h.Y1};
  auto endsAt = [&](const clsWire& w) {
    return (w.X1 == c.X && w.Y1 == c.Y) || (w.X2 == c.X && w.Y2 == c.Y);
  };
  return endsAt(h) && endsAt(v);
}

// The bounds may come in either order, since a segment can run either way: Clamp(65, 60, 20) gives
// 60.
int Clamp(int v, int a, int b) {
  int lo = std::min(a, b), hi = std::max(a, b);
  return std::min(std::max(v, lo), hi);
}

}  // namespace

void SchematicEditor::StartWire(clsPin& pin, int px, int py) {
  EditorState& ed = target_.Editor();
  ed.NewBranch = std::make_unique<clsBranch>(target_.Schematic());
  ed.NewBranch->StartPin(&pin);
  ed.WireFrom = pin.Part;
  ed.DrawingWire = true;
  Point at = pin.CanvasPosition();
  OverlayShape s = Shape(Overlay::TempWire);
  s.x1 = at.X;
  s.y1 = at.Y;
  s.x2 = px;
  s.y2 = py;
  s.visible = true;
  SetShape(Overlay::TempWire, s);
  // A wire from a dot begins with a short segment from the dot's centre to the pin, so the branch
  // already has a segment before the first click.
  if (pin.Part->IsClass("DOT")) {
    Point c = pin.Part->Center();
    ed.NewBranch->Wires.Add(c.X, c.Y, at.X, at.Y);
  }
}

void SchematicEditor::HoverWhileDrawing(int ix, int iy, double x, double y) {
  EditorState& ed = target_.Editor();
  Show(Overlay::PinDot, false);
  if (auto part = std::get_if<clsPart*>(&ed.ObjUnderMouse)) {
    Show(Overlay::TempDot, false);
    ShowPartMarks(**part, ix, iy, true);
    SetTempWireEnd(ix, iy);
    return;
  }
  auto wire = std::get_if<clsWire*>(&ed.ObjUnderMouse);
  if (!wire) {
    Show(Overlay::TempDot, false);
    SetTempWireEnd(ix, iy);
    return;
  }
  clsWire& w = **wire;
  bool horizontal = w.Y1 == w.Y2;
  // Looks for a second wire at the same spot, leaving w out. The fixed coordinate is taken from w
  // itself, so the search stays exactly on its line even if the pointer is a few pixels off.
  clsWire* other = horizontal ? WireAt(target_.Nodes(), Round(x), w.Y1, &w)
                              : WireAt(target_.Nodes(), w.X1, Round(y), &w);
  Point join;
  // Where wires of two different nodes meet, it would be unclear which one to join, so no join is
  // offered.
  if (other && other->Node() != w.Node()) {
    Show(Overlay::TempDot, false);
    SetTempWireEnd(ix, iy);
    return;
  }
  clsWire* h = horizontal ? &w : other;
  clsWire* v = horizontal ? other : &w;
  // Either h or v is null when no second wire was found, so other must be tested before both are
  // dereferenced.
  if (other && IsBend(*h, *v)) {
    join = {v->X1, h->Y1};
    // Storing the corner in place of the wire makes the click split both segments at their common
    // end.
    ed.ObjUnderMouse = clsCorner{h, v};
  } else if (w.IsVertical()) {
    // The join stays on the segment, though the hit test reaches 5 pixels past its ends.
    join = {w.X1, Clamp(Round(y), w.Y1, w.Y2)};
  } else {
    join = {Clamp(Round(x), w.X1, w.X2), w.Y1};
  }
  // Nine pixels wide from four before the join, so the dot is centred on it. Its being shown is
  // what tells WireClick that a join is possible.
  PlaceRect(Overlay::TempDot, join.X - 4, join.Y - 4, 9, 9);
  SetTempWireEnd(join.X, join.Y);
  Show(Overlay::TempDot, true);
}

void SchematicEditor::WireClick(double x, double y) {
  EditorState& ed = target_.Editor();
  clsPin* s = ed.NewBranch->StartPin();
  clsNode* sNode = s ? s->Node() : nullptr;
  clsPin* endPin = nullptr;
  if (auto part = std::get_if<clsPart*>(&ed.ObjUnderMouse)) {
    clsPart& p = **part;
    int ix = static_cast<int>(std::trunc(x)), iy = static_cast<int>(std::trunc(y));
    clsPin* pin = PinAt(p, ix - p.Left, iy - p.Top);
    // A click on a part's body, away from its pins, is ignored and the wire goes on.
    if (!pin) return;
    // Refuses the dot the wire started from and a pin already on the wire's own node, as either
    // would only close a loop.
    if ((p.IsClass("DOT") && s && s->Part == &p) || (pin->Node() && pin->Node() == sNode)) {
      SetPointer(PointerShape::NoDrop);
      return;
    }
    if (pin->Connected()) return;
    ed.WireEndOk = true;
    endPin = pin;
    Point at = pin->CanvasPosition();
    SetTempWireEnd(at.X, at.Y);
  } else {
    clsNode* objNode = nullptr;
    if (auto w = std::get_if<clsWire*>(&ed.ObjUnderMouse)) objNode = (*w)->Node();
    if (auto c = std::get_if<clsCorner>(&ed.ObjUnderMouse)) objNode = c->Node();
    bool join = Shown(Overlay::TempDot) && objNode;
    // A start pin without a node cannot share one with the target, so the test applies only when
    // sNode is set.
    if (join && sNode && objNode == sNode) return;
    if (join) {
      // A join that would put two branches on one dot pin is refused like a join on its own node.
      if (auto w = std::get_if<clsWire*>(&ed.ObjUnderMouse)) {
        const OverlayShape& t = Shape(Overlay::TempWire);
        const clsWire& ww = **w;
        // These are the cases in which FinishJoin would compute equal pins. On a vertical wire
        // with Y2 equal to the join's y, both halves would get pin 3; with x1 equal to x2 the new
        // wire would get pin 2, which one of the halves takes.
        bool sound = ww.IsVertical() ? (ww.Y1 != ww.Y2 && SignOf(ww.Y2 - t.y2) != 0 && t.x2 != t.x1)
                                     : (SignOf(ww.X2 - t.x2) != 0 && t.y2 != t.y1);
        if (!sound) return;
      }
    }
    ed.WireEndOk = true;
  }
  if (!ed.WireEndOk) return;

  const OverlayShape& t = Shape(Overlay::TempWire);
  Point end{t.x2, t.y2};
  LegTarget to = OnCanvas{};
  if (endPin) {
    to = endPin;
  } else if (auto w = std::get_if<clsWire*>(&ed.ObjUnderMouse)) {
    to = *w;
  } else if (auto c = std::get_if<clsCorner>(&ed.ObjUnderMouse)) {
    to = *c;
  }
  // The leg is added before any finishing, because FinishJoin reads the direction of the last
  // segment.
  RouteWire(target_, to, end);

  bool onWireOrCorner = std::holds_alternative<clsWire*>(ed.ObjUnderMouse) ||
                        std::holds_alternative<clsCorner>(ed.ObjUnderMouse);
  if (Shown(Overlay::TempDot) && onWireOrCorner && FinishJoin()) {
    return;
  } else if (endPin) {
    FinishOnPin(*endPin);
  } else {
    // The next leg starts from the segment just added, and the line to the pointer is moved to its
    // end.
    ed.WireFrom = ed.NewBranch->Wires.Last();
    if (clsWire* last = ed.NewBranch->Wires.Last()) SetTempWireStart(last->X2, last->Y2);
  }
}

bool SchematicEditor::FinishJoin() {
  EditorState& ed = target_.Editor();
  Show(Overlay::TempDot, false);
  const OverlayShape t = Shape(Overlay::TempWire);
  clsPin* s = ed.NewBranch->StartPin();
  clsNode* sNode = s ? s->Node() : nullptr;
  clsPart* dot = nullptr;
  int k = 0;
  clsNode* node = nullptr;
  if (auto c = std::get_if<clsCorner>(&ed.ObjUnderMouse)) {
    clsCorner corner = *c;
    node = corner.Node();
    int type = corner.CornerType();
    const clsWire* last = ed.NewBranch->Wires.Last();
    // With signs of plus or minus 1, a vertical last segment lands on pin 2 or 4, a horizontal one
    // on pin 1 or 3.
    k = (last && last->IsVertical()) ? 3 - SinSign(type) : 2 - CosSign(type);
    dot = node->SplitBranch(corner, corner.VWire->X1, corner.HWire->Y1, ed.WireFromIsSegment());
  } else {
    clsWire* w = std::get<clsWire*>(ed.ObjUnderMouse);
    node = w->Node();
    clsBranch* wb = w->Branch;
    int startPin = 0, endPin = 0;
    if (w->IsVertical()) {
      // Example: a wire from (100,20) to (100,80) joined at y 50 by a line starting at x 40 gives
      // sg 1, so startPin is 4, endPin is 2 and k is 3.
      int sg = SignOf(w->Y2 - t.y2);
      k = SignOf(t.x2 - t.x1) + 2;
      startPin = sg + 3;
      endPin = 3 - sg;
    } else {
      // Example: a wire from (20,50) to (80,50) joined at x 40 by a line starting at y 90 gives sg
      // 1, so startPin is 1, endPin is 3 and k is 4.
      int sg = SignOf(w->X2 - t.x2);
      k = SignOf(t.y1 - t.y2) + 3;
      startPin = 2 - sg;
      endPin = sg + 2;
    }
    dot = node->SplitBranch(*w, t.x2, t.y2, ed.WireFromIsSegment());
    if (dot) {
      // The old branch now starts at the dot, and the node's last branch ends there. This must be
      // done before NewBranch is added below, which would then be the last one.
      wb->StartPin(&dot->Pins.Item(startPin));
      node->Branches.Item(node->Branches.Count()).EndPin(&dot->Pins.Item(endPin));
    }
  }
  // Should the model refuse the split, the click counts as a waypoint.
  if (!dot) return false;
  ed.NewBranch->EndPin(&dot->Pins.Item(k));
  // After the merge only node is used, so sNode must not be touched again.
  if (sNode) target_.ShowRefused(target_.Nodes().Merge(sNode, node).refused);
  node->Branches.Add(std::move(ed.NewBranch));
  FinishWire();
  return true;
}

// The branch goes to the node of whichever pin has one, to a new node when neither has, and to the
// end pin's node after a merge when both have. The end pin is set before the branch is moved away,
// since NewBranch is empty afterwards.
void SchematicEditor::FinishOnPin(clsPin& p) {
  EditorState& ed = target_.Editor();
  clsPin* s = ed.NewBranch->StartPin();
  clsNode* sNode = s ? s->Node() : nullptr;
  clsNode* pNode = p.Node();
  clsNode* target = nullptr;
  if (!sNode && !pNode) {
    target = target_.Nodes().Add(std::make_unique<clsNode>());
  } else if (!sNode) {
    target = pNode;
  } else if (pNode) {
    target_.ShowRefused(target_.Nodes().Merge(sNode, pNode).refused);
    target = pNode;
  } else {
    target = sNode;
  }
  ed.NewBranch->EndPin(&p);
  target->Branches.Add(std::move(ed.NewBranch));
  FinishWire();
}

void SchematicEditor::FinishWire() {
  EditorState& ed = target_.Editor();
  // After a finished wire the pointer is already empty, as the node owns the branch, so this frees
  // nothing that is in use.
  ed.NewBranch.reset();
  ed.DrawingWire = false;
  ed.WireFrom = std::monostate{};
  target_.RedrawSchematic();
}

}  // namespace kes
