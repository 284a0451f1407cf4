#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/KeyedList.h"
#include "base/Selector.h"
#include "model/RuleRefusal.h"
#include "model/clsNode.h"

namespace kes {

class Circuit;

// Every node of the schematic. Automatically named nodes stand in ascending order.
class clsNodes {
 public:
  explicit clsNodes(Circuit& circuit);
  clsNodes(const clsNodes&) = delete;
  clsNodes& operator=(const clsNodes&) = delete;
  ~clsNodes();

  Circuit& Schematic() const { return *circuit_; }

  // Adds a node; an empty key gets the next free "v" name and its place in the run. Refused with
  // the duplicated-name message when the key is taken; the node then stays with the caller.
  Added<clsNode> Add(std::unique_ptr<clsNode>&& node);
  // Add for a node whose key the caller has made sure is set and held by no other node: without
  // the lookup, so that the collection needs no index of its keys until something is looked up.
  clsNode& AddUnique(std::unique_ptr<clsNode>&& node);
  // Moves every branch of Source into Dest and deletes Source. Merging a node with itself is
  // refused with its message.
  Outcome Merge(Selector<clsNode> Source, Selector<clsNode> Dest);
  clsNode& Item(int position) const { return items_.Item(position); }
  clsNode& Item(std::string_view key) const { return items_.Item(key); }
  clsNode* Find(std::string_view key) const { return items_.Find(key); }
  int Count() const { return items_.Count(); }
  // Room for `count` nodes in all, for a caller about to add many.
  void Reserve(int count) { items_.ReserveKeyed(count); }
  // The same for a caller that adds by AddUnique only: the index is left to the first lookup.
  void ReserveUnindexed(int count) { items_.Reserve(count); }
  int PositionOf(const clsNode& node) const { return items_.PositionOf(node); }
  // Deletes a node with its branches and frees the pins that lie on it; nullptr is ignored.
  void Remove(Selector<clsNode> which);

  // Destroys every node and branch without touching pins (end of the run).
  void Clear();
  std::vector<clsNode*> Snapshot() const { return items_.Snapshot(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  friend class clsBranches;
  // Branches taken out of a node by clsBranches::Clear and not yet added anywhere again.
  void SetAside(std::unique_ptr<clsBranch>&& branch);
  std::unique_ptr<clsBranch> TakeSetAside(const clsBranch& branch);
  // Destroys what is still set aside, first freeing any pin that refers to it.
  void DestroySetAside();

  Circuit* circuit_;
  KeyedList<clsNode> items_;
  std::unordered_map<const clsBranch*, std::unique_ptr<clsBranch>> setAside_;
};

}  // namespace kes
