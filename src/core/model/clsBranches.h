#pragma once

#include <memory>
#include <vector>

#include "base/KeyedList.h"
#include "model/clsBranch.h"

namespace kes {

class clsNode;

// One node's branches, addressed by position. The collection owns them.
class clsBranches {
 public:
  clsNode* Node = nullptr;  // the owner (back-reference)

  // Appends a branch: its Index becomes Count + 1 and its Node the owning node.
  clsBranch& Add(std::unique_ptr<clsBranch>&& branch);
  // The same for a branch that already lives in the schematic: it is taken from the collection
  // that holds it (another node, or branches set aside by Clear) and appended here.
  clsBranch& Add(clsBranch& branch);
  // A new empty branch of the owning node, appended.
  clsBranch& AddNew();
  clsBranch& Item(int position) const { return items_.Item(position); }
  int Count() const { return items_.Count(); }
  void Reserve(int count) { items_.Reserve(count); }
  int PositionOf(const clsBranch& b) const { return items_.PositionOf(b); }
  // Takes every branch out of the collection, last first, leaving the branches unchanged. They
  // are set aside until the schematic's next Add takes them back, or the end of the running
  // branch deletion destroys the ones left over.
  void Clear();
  // Deletes a branch from the schematic: frees its end pins and rebuilds, splits or deletes the
  // node from the junction dots at its ends. Tells RemovalDone unless a part removal runs it. The
  // collection (and its node) may be destroyed by this call. A branch in no node (a wire being
  // drawn) only has its pins freed; it stays with its owner.
  void Remove(clsBranch& branch);

  // Hands branches to the caller, who becomes their owner.
  std::unique_ptr<clsBranch> Take(const clsBranch& b) { return items_.Take(b); }
  std::vector<std::unique_ptr<clsBranch>> TakeAll() { return items_.TakeAll(); }
  std::vector<clsBranch*> Snapshot() const { return items_.Snapshot(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  KeyedList<clsBranch> items_;
};

}  // namespace kes
