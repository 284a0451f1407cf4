#include "model/clsBranches.h"

#include <stdexcept>

#include "model/Circuit.h"
#include "model/clsNode.h"
#include "model/clsNodes.h"
#include "model/clsPart.h"

namespace kes {

clsBranch& clsBranches::Add(std::unique_ptr<clsBranch>&& branch) {
  if (!branch) throw std::invalid_argument("no branch to add");
  branch->Index = Count() + 1;
  branch->Node = Node;
  return *items_.Insert(std::move(branch));
}

clsBranch& clsBranches::Add(clsBranch& branch) {
  if (auto owned = branch.Schematic().Nodes.TakeSetAside(branch)) return Add(std::move(owned));
  if (branch.Node) {
    if (auto owned = branch.Node->Branches.Take(branch)) return Add(std::move(owned));
  }
  // A branch nobody holds cannot be given an owner from a reference.
  throw std::logic_error("branch added by reference is held by no collection");
}

clsBranch& clsBranches::AddNew() {
  if (!Node || !Node->Owner()) throw std::logic_error("AddNew on branches of no schematic");
  return Add(std::make_unique<clsBranch>(Node->Owner()->Schematic()));
}

void clsBranches::Clear() {
  std::vector<std::unique_ptr<clsBranch>> all = items_.TakeAll();
  for (auto& b : all) {
    clsNodes& nodes = b->Schematic().Nodes;
    nodes.SetAside(std::move(b));
  }
}

void clsBranches::Remove(clsBranch& branch) {
  Circuit& circuit = branch.Schematic();
  clsNodes& nodes = circuit.Nodes;
  clsPin* start = branch.StartPin();
  clsPin* end = branch.EndPin();
  if (start && start->Branch == &branch) start->Branch = nullptr;
  if (end && end->Branch == &branch) end->Branch = nullptr;
  // The node that holds the branch, whichever collection the call came through.
  clsNode* n = branch.Node ? branch.Node : Node;
  if (n && n->Branches.PositionOf(branch) != 0) {
    clsNode* startNode = start ? start->Node() : nullptr;
    clsNode* endNode = end ? end->Node() : nullptr;
    clsBranches& own = n->Branches;
    if (!startNode && !endNode) {
      // The node goes with its last branch; this collection may go with it.
      if (nodes.PositionOf(*n) != 0) {
        nodes.Remove(n);
      } else {
        circuit.BranchGoing.Emit(branch);
        own.Take(branch);
      }
    } else if (!endNode) {
      own.Clear();
      start->Node(n);
    } else if (!startNode) {
      own.Clear();
      end->Node(n);
    } else {
      clsNode* m = nodes.Add(std::make_unique<clsNode>());
      // Setting the branches aside first is what lets each walk find them in constant time; the
      // walks follow pins, not collections, so the result is the same.
      own.Clear();
      end->Node(m);
      start->Node(n);
    }
    nodes.DestroySetAside();
  }
  if (!circuit.Parts.Removing()) circuit.Changed.Emit({CircuitChange::Kind::RemovalDone});
}

}  // namespace kes
