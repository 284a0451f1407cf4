#pragma once

#include <cstdint>
#include <string>

#include "model/Point.h"

namespace kes {

class clsPart;
class clsBranch;
class clsNode;

// One connection point of a part. It is connected exactly when Branch is set; an ordinary pin
// carries at most one branch. Part and Branch are back-references and own nothing.
class clsPin {
 public:
  std::string Key;
  clsPart* Part = nullptr;
  Point Center;  // relative to the part's Left and Top
  clsBranch* Branch = nullptr;

  bool Connected() const { return Branch != nullptr; }

  // Direction in which a wire leaves the pin: 0 right, 90 up, 180 left, 270 down.
  std::int16_t Orientation() const { return orientation_; }
  // Stores v - (v mod 90), the remainder taking the sign of v.
  void Orientation(int v) { orientation_ = static_cast<std::int16_t>(v - (v % 90)); }

  // A junction dot's pin reports the dot's node (the node of its first pin whose branch has one),
  // even when the pin itself is free; any other pin the node of its branch, or nullptr.
  clsNode* Node() const;
  // On a junction dot's pin: puts into `node` every branch reachable through the dot and chains of
  // dots, depth first, pins in order. The pin's own branch is the caller's. Other pins ignore it.
  void Node(clsNode* node);

  // Position of the pin on the canvas (part Left/Top plus Center).
  Point CanvasPosition() const;

 private:
  std::int16_t orientation_ = 0;
};

}  // namespace kes
