#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/PartKind.h"

namespace kes {

class Context;
class clsNode;
class clsPart;
class clsPin;

// Which parts the path search may pass.
enum class LoopTest {
  Short = 0,     // diodes, voltage sources and (DC) inductors
  Current = 1,   // anything that may carry a current
  Junction = 2,  // conducting junctions of diodes and transistors
};

// The searches over the circuit: the current sums of node groups and the path tests. They mark
// nodes Processed as they go. Every search is iterative and visits in the recursive order, so
// neither a long ladder nor a deep chain of parts can exhaust the stack.
//
// Build one per analysis run: it takes the ground symbols and the analysis mode from the context
// at construction, and the circuit must not change while it is used.
class CircuitSearch {
 public:
  explicit CircuitSearch(const Context& ctx);

  LoopTest LoopTestMode = LoopTest::Short;

  // The current flowing into the group reached from pin (nodes joined by merging parts), as
  // the concatenation of the pins' Current texts, marking the group's nodes Processed.
  std::string NodeCurrentSum(clsPin* pin, clsPin* entry);
  // The same into sum, replacing its text and keeping its storage.
  void NodeCurrentSum(clsPin* pin, clsPin* entry, std::string& sum);
  // Whether target's node can be reached from start's node through parts LoopTestMode lets
  // the search pass. Leaves its Processed marks.
  bool PathExists(clsPin* start, clsPin* target);

  // These set LoopTestMode and clear every Processed mark afterwards.
  bool PinsShorted(clsPin* a, clsPin* b);
  bool VoltageSourceShorted(const clsPart& part);
  bool CurrentSourceHasPath(const clsPart& part);
  bool JunctionInLoop(const clsPart& part);

  // The pin of every ground symbol, in collection order.
  const std::vector<clsPin*>& GroundPins() const { return grounds_; }

 private:
  // Whether the path search may pass the part of the branch end p.
  bool MayPass(const clsPin& p, PartKind kind) const;
  // Merges the nodes of its pins into one group for the current law: an active diode, a voltage
  // source, an inductor in DC and a saturated transistor whose base and emitter are connected.
  bool IsMerging(const clsPart& part, PartKind kind) const;
  bool Continues(const clsPin& p, const clsPin& q) const;
  clsNode* Mark(clsNode* node);
  void ClearMarks();
  // The first ground symbol at or after k whose node can still be entered; grounds.size() when
  // none. Grounds are skipped only while marks only grow (one search, or the current laws).
  std::size_t NextGround(std::size_t k);
  void ResetGrounds();

  // One pending call of NodeCurrentSum; the stack is kept from one call to the next.
  struct SumFrame {
    enum class Phase { Ends, Merging, Grounds };
    clsPin* pin;
    clsPin* entry;
    clsNode* node;
    int branch = 1;  // 1-based
    int end = 0;
    Phase phase = Phase::Ends;
    clsPin* r = nullptr;
    int q = 1;  // next pin of the merging part, 1-based
    std::size_t ground = 0;
  };
  std::vector<SumFrame> sumStack_;

  bool dc_;
  std::vector<clsPin*> grounds_;  // the pin of every ground symbol, in collection order
  std::vector<std::size_t> nextGround_;
  std::vector<clsNode*> marked_;
};

}  // namespace kes
