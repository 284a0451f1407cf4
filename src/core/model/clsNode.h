#pragma once

#include <string>

#include "model/clsBranches.h"

namespace kes {

class clsNodes;
class clsPart;
class clsWire;
class clsCorner;

// One electrical node: branches that touch one another through junction dots, forming a tree.
class clsNode {
 public:
  clsNode();
  clsNode(const clsNode&) = delete;
  clsNode& operator=(const clsNode&) = delete;

  std::string Key;  // "v0", "v1", ...; empty until the node is added to Nodes
  clsBranches Branches;
  bool Selected = false;

  // The collection holding the node (back-reference); nullptr until it is added.
  clsNodes* Owner() const { return owner_; }

  // Splits the branch of `segment` at (SplitX, SplitY), a point of that segment, and inserts a
  // junction dot centred there; returns the dot. The dot's pins stay free: the caller connects
  // the two halves (the new branch, added last to this node, and the segment's branch). The
  // segments moved to the new branch go through clsWires::Add with `extendStraight`.
  clsPart* SplitBranch(clsWire& segment, int SplitX, int SplitY, bool extendStraight);
  // Splits the corner's branch at the corner point (SplitX, SplitY) and connects both halves to
  // the dot pins that face the corner's segments; returns the dot.
  clsPart* SplitBranch(const clsCorner& corner, int SplitX, int SplitY, bool extendStraight);

 private:
  friend class clsNodes;
  clsNodes* owner_ = nullptr;
};

}  // namespace kes
