#pragma once

#include <string>
#include <string_view>

#include "platform/TextSource.h"

namespace kes {

class clsBranch;
class clsNode;
class clsNodes;
class clsPart;
class clsParts;
class clsPin;
class clsValue;
struct FlatBranch;
struct FlatNode;
struct FlatPart;
struct FlatPin;
struct FlatValue;
template <class T>
class FlatList;

// What one analysis run reads: the circuit, never changed by the run, and the choices of the
// run. The circuit must not change while a run reads it; any number of runs may read it at
// once.
// The numbers are those of the mode buttons and of the tests' tables.
enum class AnalysisMode { SDomain = 0, DC = 1 };

// The pieces of a circuit, by the type of its collection of parts: the schematic's model, or
// the flat circuit of a netlist read for its equations alone. The analysis reads either through
// the same names.
template <class Parts>
struct CircuitPieces;
template <>
struct CircuitPieces<clsParts> {
  using Part = clsPart;
  using Pin = clsPin;
  using Node = clsNode;
  using Branch = clsBranch;
  using Value = clsValue;
};
template <>
struct CircuitPieces<FlatList<FlatPart>> {
  using Part = FlatPart;
  using Pin = FlatPin;
  using Node = FlatNode;
  using Branch = FlatBranch;
  using Value = FlatValue;
};

template <class Parts, class Nodes>
struct CircuitInput {
  using Pieces = CircuitPieces<Parts>;
  using PartList = Parts;
  using NodeList = Nodes;

  const Parts& parts;
  const Nodes& nodes;
  AnalysisMode mode = AnalysisMode::SDomain;
  bool numeric = false;
  // The texts of the messages; nullptr gives the keys themselves.
  const ITextSource* texts = nullptr;

  bool Dc() const { return mode == AnalysisMode::DC; }
  std::string Text(std::string_view key) const { return TextOrKey(texts, key); }
};

using AnalysisInput = CircuitInput<clsParts, clsNodes>;
using FlatAnalysisInput = CircuitInput<FlatList<FlatPart>, FlatList<FlatNode>>;

}  // namespace kes
