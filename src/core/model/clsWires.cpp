#include "model/clsWires.h"

#include "model/clsBranch.h"
#include "shell/Context.h"

namespace kes {

clsWire* clsWires::Add(int X1, int Y1, int X2, int Y2) {
  Context* ctx = Branch ? &Branch->Ctx() : nullptr;
  clsWire* last = Last();
  if (last && ctx && ctx->Editor.WireFromIsSegment() &&
      (last->IsVertical() ? X1 == X2 : Y1 == Y2)) {
    last->X2 = X2;
    last->Y2 = Y2;
    ctx->View().DrawWireSegment(last->X1, last->Y1, X2, Y2);
    return nullptr;
  }
  auto wire = std::make_unique<clsWire>();
  wire->X1 = X1;
  wire->Y1 = Y1;
  wire->X2 = X2;
  wire->Y2 = Y2;
  wire->Index = Count() + 1;
  wire->Branch = Branch;
  clsWire* added = items_.Insert(std::move(wire));
  if (ctx) ctx->View().DrawWireSegment(X1, Y1, X2, Y2);
  return added;
}

void clsWires::Remove(int position) {
  if (position < 1 || position > Count()) return;
  if (Branch) Branch->Ctx().Editor.Forget(&Item(position));
  items_.Remove(position);
}

clsNode* clsWires::Node() const {
  return Branch ? Branch->Node : nullptr;
}
void clsWires::Node(clsNode* vNode) {
  if (Branch) Branch->Node = vNode;
}

}  // namespace kes
