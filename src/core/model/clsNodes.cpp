/*
 * Keeps the schematic's nodes in one keyed list and handles their naming, joining and destruction.
 * When a node is removed, its branches first let go of their end pins, are then announced through
 * BranchGoing while they still exist, and are destroyed last; Clear skips the first two steps.
 * Branches taken out of a node wait in a second store, also owned here, until they are added again
 * or destroyed.
 */
#include "model/clsNodes.h"

#include "model/Circuit.h"
#include "model/Names.h"
#include "model/clsPart.h"

namespace kes {

clsNodes::clsNodes(Circuit& circuit) : circuit_(&circuit) {}
clsNodes::~clsNodes() {
  Clear();
}

Added<clsNode> clsNodes::Add(std::unique_ptr<clsNode>&& node) {
  if (!node) return {};
  int before = 0;
  if (!node->Key.empty()) {
    if (items_.Contains(node->Key)) {
      return {nullptr, RuleRefusal{"clsNodes_Add_NameDuplicated_MsgBox_Prompt",
                                   "clsNodes_Add_NameDuplicated_MsgBox_Title",
                                   RuleRefusal::Icon::Exclamation, node->Key,
                                   RuleRefusal::NameLead::Quoted}};
    }
  } else {
    AutoName next = NextAutoName(*this, "v");
    node->Key = next.Name;
    before = next.Position;
  }
  clsNode* added = items_.Insert(std::move(node), node->Key, before);
  if (added) added->owner_ = this;
  return {added, std::nullopt};
}

clsNode& clsNodes::AddUnique(std::unique_ptr<clsNode>&& node) {
  clsNode* added = items_.InsertNew(std::move(node), node->Key);
  added->owner_ = this;
  return *added;
}

Outcome clsNodes::Merge(Selector<clsNode> Source, Selector<clsNode> Dest) {
  clsNode* source = Source.Resolve(items_);
  clsNode* dest = Dest.Resolve(items_);
  if (!source || !dest) return {};
  if (source == dest) {
    // Joining a node to itself would make a loop of branches; refuse and keep the run going.
    return {false,
            RuleRefusal{"clsNodes_Merge_S_is_D_MsgBox_Prompt", "clsNodes_Merge_S_is_D_MsgBox_Title",
                        RuleRefusal::Icon::None, "", RuleRefusal::NameLead::None}};
  }
  // TakeAll empties Source first, so Remove finds no branches there and the pins of the moved
  // branches keep their connections.
  for (auto& b : source->Branches.TakeAll()) dest->Branches.Add(std::move(b));
  Remove(source);
  return {true, std::nullopt};
}

// Only the pins at the ends of the node's branches can lie on it, so those are all that is
// looked at, instead of every part of the schematic.
void clsNodes::Remove(Selector<clsNode> which) {
  clsNode* n = which.Resolve(items_);
  // Position 0 means the node is not held here; its pins are then left as they are.
  if (!n || items_.PositionOf(*n) == 0) return;
  auto freeIfOnNode = [n](clsPin* pin) {
    if (!pin || !pin->Part) return;
    if (pin->Part->IsClass("DOT")) {
      // Node() on a dot looks through all its pins, so asking pin 1 is enough even when that pin
      // is free. Once cleared, the dot answers nullptr, and reaching it again from a sibling
      // branch does nothing.
      if (pin->Part->Pins.Count() > 0 && pin->Part->Pins.Item(1).Node() == n) {
        for (clsPin& p : pin->Part->Pins) p.Branch = nullptr;
      }
    } else if (pin->Node() == n) {
      pin->Branch = nullptr;
    }
  };
  for (clsBranch& b : n->Branches) {
    freeIfOnNode(b.StartPin());
    freeIfOnNode(b.EndPin());
  }
  for (clsBranch& b : n->Branches) {
    // Pins that still name a branch about to go would dangle.
    if (b.StartPin() && b.StartPin()->Branch == &b) b.StartPin()->Branch = nullptr;
    if (b.EndPin() && b.EndPin()->Branch == &b) b.EndPin()->Branch = nullptr;
    circuit_->BranchGoing.Emit(b);
  }
  items_.Remove(*n);
}

void clsNodes::Clear() {
  setAside_.clear();
  items_.Clear();
}

void clsNodes::SetAside(std::unique_ptr<clsBranch>&& branch) {
  // The address is the key, so TakeSetAside can find the owning pointer from a plain reference.
  const clsBranch* key = branch.get();
  setAside_.emplace(key, std::move(branch));
}

std::unique_ptr<clsBranch> clsNodes::TakeSetAside(const clsBranch& branch) {
  auto it = setAside_.find(&branch);
  if (it == setAside_.end()) return nullptr;
  // Ownership must leave the map before the entry is erased, or the branch would be destroyed with
  // it.
  std::unique_ptr<clsBranch> out = std::move(it->second);
  setAside_.erase(it);
  return out;
}

void clsNodes::DestroySetAside() {
  for (auto& [key, b] : setAside_) {
    // A pin that by now names another branch is left alone.
    if (b->StartPin() && b->StartPin()->Branch == b.get()) b->StartPin()->Branch = nullptr;
    if (b->EndPin() && b->EndPin()->Branch == b.get()) b->EndPin()->Branch = nullptr;
    circuit_->BranchGoing.Emit(*b);
  }
  setAside_.clear();
}

}  // namespace kes
