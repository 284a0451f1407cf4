/*
 * Draws one wire from a start pin to a pin, wire or corner. Start creates the branch, Hover moves
 * the temporary wire and decides whether a join mark shows, and Click routes a leg, then finishes
 * or keeps the leg as a waypoint. Hover and Click share the target's ObjUnderMouse and the
 * overlays, so Click relies on the Hover before it. The tool owns wire_ while the target holds a
 * plain pointer to it; a finish moves it into a node, and Cancel destroys it.
 */
#include "editor/tools/WireTool.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "editor/EditTarget.h"
#include "editor/HitTest.h"
#include "editor/tools/ToolCanvas.h"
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
  // Example: h from (10,20) to (50,20) and v from (50,20) to (50,80) share the end (50,20). If v
  // ran from (50,0) to (50,80), h would meet it midway and this would be no bend.
  Point c{v.X1, h.Y1};
  auto endsAt = [&](const clsWire& w) {
    return (w.X1 == c.X && w.Y1 == c.Y) || (w.X2 == c.X && w.Y2 == c.Y);
  };
  return endsAt(h) && endsAt(v);
}

// The bounds may come in either order, as a wire can run up or left: Clamp(95, 90, 40) gives 90.
int Clamp(int v, int a, int b) {
  int lo = std::min(a, b), hi = std::max(a, b);
  return std::min(std::max(v, lo), hi);
}

}  // namespace

// The target must not keep its pointer to a branch that dies with the tool, so the canvas and its
// target have to outlive the tool.
WireTool::~WireTool() {
  Cancel();
}

void WireTool::Start(clsPin& pin, int px, int py) {
  EditTarget& target = canvas_.Target();
  wire_ = std::make_unique<clsBranch>(target.Schematic());
  wire_->StartPin(&pin);
  from_ = {};
  target.SetWireInProgress(wire_.get());
  target.Editor().DrawingWire = true;
  Point at = pin.CanvasPosition();
  OverlayShape s = canvas_.Shape(Overlay::TempWire);
  s.x1 = at.X;
  s.y1 = at.Y;
  s.x2 = px;
  s.y2 = py;
  s.visible = true;
  canvas_.SetShape(Overlay::TempWire, s);
  // From a dot the wire gets a first segment from the centre to the pin, so Wires is not empty
  // even before the first click.
  if (pin.Part->IsClass("DOT")) {
    Point c = pin.Part->Center();
    wire_->Wires.Add(c.X, c.Y, at.X, at.Y);
  }
}

void WireTool::Cancel() {
  if (!wire_) return;
  // The segments go with the branch: nothing may keep naming them.
  if (clsPin* s = wire_->StartPin()) s->Branch = nullptr;
  EditTarget& target = canvas_.Target();
  // The target lets go of the branch before wire_ is destroyed below.
  target.SetWireInProgress(nullptr);
  target.Editor().DrawingWire = false;
  from_ = {};
  wire_.reset();
}

void WireTool::Hover(int ix, int iy, double x, double y) {
  EditTarget& target = canvas_.Target();
  EditorState& ed = target.Editor();
  canvas_.Show(Overlay::PinDot, false);
  if (auto part = std::get_if<clsPart*>(&ed.ObjUnderMouse)) {
    canvas_.Show(Overlay::TempDot, false);
    canvas_.ShowPartMarks(**part, ix, iy, true);
    canvas_.SetTempWireEnd(ix, iy);
    return;
  }
  // Only a plain wire counts here. A corner left by an earlier call hides the join mark, so
  // ObjUnderMouse has to be set afresh before each Hover.
  auto wire = std::get_if<clsWire*>(&ed.ObjUnderMouse);
  if (!wire) {
    canvas_.Show(Overlay::TempDot, false);
    canvas_.SetTempWireEnd(ix, iy);
    return;
  }
  clsWire& w = **wire;
  bool horizontal = w.Y1 == w.Y2;
  // Looks for a second wire at the pointer, on the line of the first; w is passed along so that it
  // is not found itself.
  clsWire* other = horizontal ? WireAt(target.Nodes(), Round(x), w.Y1, &w)
                              : WireAt(target.Nodes(), w.X1, Round(y), &w);
  Point join;
  // Where wires of two nodes meet, it is unclear which to join. The mark stays hidden, and a click
  // there makes a waypoint.
  if (other && other->Node() != w.Node()) {
    canvas_.Show(Overlay::TempDot, false);
    canvas_.SetTempWireEnd(ix, iy);
    return;
  }
  clsWire* h = horizontal ? &w : other;
  clsWire* v = horizontal ? other : &w;
  if (other && IsBend(*h, *v)) {
    join = {v->X1, h->Y1};
    // Click and FinishJoin then see the corner instead of one of its two wires.
    ed.ObjUnderMouse = clsCorner{h, v};
  } else if (w.IsVertical()) {
    // The join stays on the segment, though the hit test reaches 5 pixels past its ends.
    join = {w.X1, Clamp(Round(y), w.Y1, w.Y2)};
  } else {
    join = {Clamp(Round(x), w.X1, w.X2), w.Y1};
  }
  canvas_.PlaceRect(Overlay::TempDot, join.X - 4, join.Y - 4, 9, 9);
  canvas_.SetTempWireEnd(join.X, join.Y);
  canvas_.Show(Overlay::TempDot, true);
}

// Needs an active wire. A refused click leaves the wire as it was and the tool active; an accepted
// one adds a leg, after which the wire is finished or goes on from that leg's end.
void WireTool::Click(double x, double y) {
  EditorState& ed = canvas_.Target().Editor();
  endOk_ = false;
  clsPin* s = wire_->StartPin();
  clsNode* sNode = s ? s->Node() : nullptr;
  clsPin* endPin = nullptr;
  if (auto part = std::get_if<clsPart*>(&ed.ObjUnderMouse)) {
    clsPart& p = **part;
    int ix = static_cast<int>(std::trunc(x)), iy = static_cast<int>(std::trunc(y));
    clsPin* pin = PinAt(p, ix - p.Left, iy - p.Top);
    if (!pin) {
      canvas_.View().SetStatusText(1, canvas_.Target().Text("Status_WireNeedsPin"));
      return;
    }
    // A pin without a node passes the second test, even when the start pin has no node either.
    if ((p.IsClass("DOT") && s && s->Part == &p) || (pin->Node() && pin->Node() == sNode)) {
      canvas_.SetPointer(PointerShape::NoDrop);
      canvas_.View().SetStatusText(1, canvas_.Target().Text("Status_WireSameNode"));
      return;
    }
    if (pin->Connected()) {
      JoinAtUsedPin(*pin);
      return;
    }
    endOk_ = true;
    endPin = pin;
    Point at = pin->CanvasPosition();
    canvas_.SetTempWireEnd(at.X, at.Y);
  } else {
    clsNode* objNode = nullptr;
    if (auto w = std::get_if<clsWire*>(&ed.ObjUnderMouse)) objNode = (*w)->Node();
    if (auto c = std::get_if<clsCorner>(&ed.ObjUnderMouse)) objNode = c->Node();
    // The hidden mark rules out a join, even with a wire under the pointer.
    bool join = canvas_.Shown(Overlay::TempDot) && objNode;
    if (join && sNode && objNode == sNode) {
      canvas_.View().SetStatusText(1, canvas_.Target().Text("Status_WireSameNode"));
      return;
    }
    if (join) {
      // A join that would put two branches on one dot pin is refused like a join on its own node.
      if (auto w = std::get_if<clsWire*>(&ed.ObjUnderMouse)) {
        const OverlayShape& t = canvas_.Shape(Overlay::TempWire);
        const clsWire& ww = **w;
        bool sound = ww.IsVertical() ? (ww.Y1 != ww.Y2 && SignOf(ww.Y2 - t.y2) != 0 && t.x2 != t.x1)
                                     : (SignOf(ww.X2 - t.x2) != 0 && t.y2 != t.y1);
        // The last leg would lie along the wire, or reach it at its end (a pin's place).
        if (!sound) {
          canvas_.View().SetStatusText(1, canvas_.Target().Text("Status_WireAlongWire"));
          return;
        }
      }
    }
    endOk_ = true;
  }
  if (!endOk_) return;

  const OverlayShape& t = canvas_.Shape(Overlay::TempWire);
  Point end{t.x2, t.y2};
  LegTarget to = OnCanvas{};
  if (endPin) {
    to = endPin;
  } else if (auto w = std::get_if<clsWire*>(&ed.ObjUnderMouse)) {
    to = *w;
  } else if (auto c = std::get_if<clsCorner>(&ed.ObjUnderMouse)) {
    to = *c;
  }
  // The leg is routed before the finish, since FinishJoin picks the dot's pin by the direction of
  // the last segment when it joins a corner.
  RouteWire(*wire_, from_, to, end);

  bool onWireOrCorner = std::holds_alternative<clsWire*>(ed.ObjUnderMouse) ||
                        std::holds_alternative<clsCorner>(ed.ObjUnderMouse);
  if (canvas_.Shown(Overlay::TempDot) && onWireOrCorner && FinishJoin()) {
    return;
  } else if (endPin) {
    FinishOnPin(*endPin);
  } else {
    // The next leg starts from this segment, and the temporary wire from its end.
    from_ = {true, wire_->Wires.Last()};
    if (clsWire* last = wire_->Wires.Last()) canvas_.SetTempWireStart(last->X2, last->Y2);
  }
}

// Splits the branch under the pointer with a dot and ends the wire on one of the dot's pins. By
// the indices below, pin 1 faces right, 2 up, 3 left and 4 down.
bool WireTool::FinishJoin() {
  EditTarget& target = canvas_.Target();
  EditorState& ed = target.Editor();
  canvas_.Show(Overlay::TempDot, false);
  const OverlayShape t = canvas_.Shape(Overlay::TempWire);
  clsPin* s = wire_->StartPin();
  clsNode* sNode = s ? s->Node() : nullptr;
  clsPart* dot = nullptr;
  int k = 0;
  clsNode* node = nullptr;
  if (auto c = std::get_if<clsCorner>(&ed.ObjUnderMouse)) {
    clsCorner corner = *c;
    node = corner.Node();
    int type = corner.CornerType();
    const clsWire* last = wire_->Wires.Last();
    // A vertical last leg can only take pin 2 or 4, a horizontal one only 1 or 3; the corner's
    // type decides between them.
    k = (last && last->IsVertical()) ? 3 - SinSign(type) : 2 - CosSign(type);
    dot = node->SplitBranch(corner, corner.VWire->X1, corner.HWire->Y1, from_.fromSegment);
  } else {
    clsWire* w = std::get<clsWire*>(ed.ObjUnderMouse);
    node = w->Node();
    clsBranch* wb = w->Branch;
    int startPin = 0, endPin = 0;
    if (w->IsVertical()) {
      // Example: for a wire running down, sg is 1, so the part towards its second end starts at
      // pin 4 and the other ends at pin 2. A leg coming from the left has x2 > x1 and takes pin 3.
      int sg = SignOf(w->Y2 - t.y2);
      k = SignOf(t.x2 - t.x1) + 2;
      startPin = sg + 3;
      endPin = 3 - sg;
    } else {
      // Example: for a wire running right, sg is 1, so startPin is 1 and endPin is 3. A leg coming
      // from above has y1 < y2 and takes pin 2.
      int sg = SignOf(w->X2 - t.x2);
      k = SignOf(t.y1 - t.y2) + 3;
      startPin = 2 - sg;
      endPin = sg + 2;
    }
    dot = node->SplitBranch(*w, t.x2, t.y2, from_.fromSegment);
    if (dot) {
      wb->StartPin(&dot->Pins.Item(startPin));
      // After the split, wb is the piece towards the wire's second end, and the other piece is the
      // last branch of the node; collections count from 1.
      node->Branches.Item(node->Branches.Count()).EndPin(&dot->Pins.Item(endPin));
    }
  }
  // Should the model refuse the split, the click counts as a waypoint.
  if (!dot) return false;
  wire_->EndPin(&dot->Pins.Item(k));
  // A start pin without a node needs no merge. The wire goes into the joined node, not into the
  // start pin's old one.
  if (sNode) target.ShowRefused(target.Nodes().Merge(sNode, node).refused);
  target.SetWireInProgress(nullptr);
  node->Branches.Add(std::move(wire_));
  Finish();
  return true;
}

// An ordinary pin carries one branch: the wire joins that branch on its segment at the pin, as a
// click on that segment would, a little away from the pin so that the dot clears the part.
void WireTool::JoinAtUsedPin(clsPin& pin) {
  EditTarget& target = canvas_.Target();
  const clsBranch* b = pin.Branch;
  // The wire's own start pin: it would close on itself.
  if (b == wire_.get() || !b->Node) {
    canvas_.View().SetStatusText(1, target.Text("Status_WireSameNode"));
    return;
  }
  const bool atStart = b->StartPin() == &pin;
  clsWire* seg = b->Wires.Count() == 0 ? nullptr : atStart ? &b->Wires.Item(1) : b->Wires.Last();
  if (!seg || seg->Length() == 0) {
    canvas_.View().SetStatusText(1, target.Text("Status_WireNoJoin"));
    return;
  }
  const Point near = atStart ? Point{seg->X1, seg->Y1} : Point{seg->X2, seg->Y2};
  const Point far = atStart ? Point{seg->X2, seg->Y2} : Point{seg->X1, seg->Y1};
  // 16 pixels from the pin, or half of a short segment: a length of 20 gives 10. The sign of each
  // difference moves the point only along the segment's own axis.
  const int step = std::min(16, seg->Length() / 2);
  const Point at{near.X + SignOf(far.X - near.X) * step, near.Y + SignOf(far.Y - near.Y) * step};
  // Hover and Click read the object from here, so they act as if the pointer were on the segment.
  // As it is no part, Click does not come back to this method.
  target.Editor().ObjUnderMouse = seg;
  Hover(at.X, at.Y, at.X, at.Y);
  const std::size_t legs = wire_->Wires.Count();
  if (canvas_.Shown(Overlay::TempDot)) Click(at.X, at.Y);
  // A finished join leaves wire_ null and a waypoint adds segments. An unchanged count means that
  // nothing was routed, and this message replaces the one Click may have set.
  if (wire_ && static_cast<std::size_t>(wire_->Wires.Count()) == legs) {
    canvas_.Show(Overlay::TempDot, false);
    canvas_.View().SetStatusText(1, target.Text("Status_WireNoJoin"));
  }
}

// The wire goes into a new node if neither end has one, into the only node if one end has it, and
// into the end pin's node after a merge if both do.
void WireTool::FinishOnPin(clsPin& p) {
  EditTarget& target = canvas_.Target();
  clsPin* s = wire_->StartPin();
  clsNode* sNode = s ? s->Node() : nullptr;
  clsNode* pNode = p.Node();
  clsNode* into = nullptr;
  if (!sNode && !pNode) {
    into = target.Nodes().Add(std::make_unique<clsNode>());
  } else if (!sNode) {
    into = pNode;
  } else if (pNode) {
    target.ShowRefused(target.Nodes().Merge(sNode, pNode).refused);
    into = pNode;
  } else {
    into = sNode;
  }
  wire_->EndPin(&p);
  target.SetWireInProgress(nullptr);
  into->Branches.Add(std::move(wire_));
  Finish();
}

// The callers have already moved wire_ into a node, so the reset destroys nothing. Unlike Cancel,
// this leaves the start pin tied to its branch.
void WireTool::Finish() {
  EditTarget& target = canvas_.Target();
  wire_.reset();
  from_ = {};
  target.SetWireInProgress(nullptr);
  target.Editor().DrawingWire = false;
  target.RedrawSchematic();
  // Committed last, when the wire is in its node and the drawing state is cleared.
  target.Document().Commit(StepLabel(target, "Step_Wire"));
}

}  // namespace kes
