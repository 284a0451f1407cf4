#include "model/clsPin.h"

#include <unordered_set>
#include <vector>

#include "model/clsBranch.h"
#include "model/clsNode.h"
#include "model/clsPart.h"

namespace kes {
namespace {

bool OnDot(const clsPin& pin) {
  return pin.Part && pin.Part->IsClass("DOT");
}

}  // namespace

clsNode* clsPin::Node() const {
  if (OnDot(*this)) {
    for (const clsPin& p : Part->Pins) {
      if (p.Branch && p.Branch->Node) return p.Branch->Node;
    }
    return nullptr;
  }
  return Branch ? Branch->Node : nullptr;
}

// Depth first over chains of dots with an explicit stack: a circuit's size must not bound the
// call depth. The order is the recursive one: a dot's pins in order, each branch added before
// the walk continues through its far end.
void clsPin::Node(clsNode* node) {
  if (!node || !OnDot(*this)) return;
  struct Frame {
    const clsPin* entry;  // the pin the walk came in by; skipped
    clsPart* dot;
    int next;  // 1-based pin position still to visit
  };
  std::vector<Frame> stack{{this, Part, 1}};
  // A loop of branches would walk for ever; each branch is taken once.
  std::unordered_set<const clsBranch*> taken;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next > top.dot->Pins.Count()) {
      stack.pop_back();
      continue;
    }
    clsPin& q = top.dot->Pins.Item(top.next++);
    if (&q == top.entry || !q.Branch) continue;
    clsBranch* b = q.Branch;
    // A branch in no node is a wire still being drawn: it has no far end yet and stays the
    // editor's.
    if (!b->Node || !taken.insert(b).second) continue;
    node->Branches.Add(*b);
    clsPin* far = b->FarEnd(&q);
    if (far && far != &q && OnDot(*far)) stack.push_back({far, far->Part, 1});
  }
}

Point clsPin::CanvasPosition() const {
  if (!Part) return Center;
  return {Part->Left + Center.X, Part->Top + Center.Y};
}

}  // namespace kes
