#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/AnalysisInput.h"
#include "analysis/PartKind.h"
#include "analysis/PointerIndex.h"

namespace kes {

// The current each pin's branch carries into its node, as the gathering writes it for the
// current laws: " + " or " - " and a term. A pin without one carries none. The texts share one
// buffer: a circuit has a text for nearly every pin.
class PinCurrents {
 public:
  std::string_view Of(const void* pin) const {
    const Span* span = nullptr;
    if (dense_.empty()) {
      span = spans_.Find(pin);
    } else if (const std::size_t k = Number(pin); k < dense_.size()) {
      span = &dense_[k];
    }
    if (!span) return {};
    return std::string_view(texts_).substr(span->begin, span->size);
  }
  // Sets the pin's text, replacing the one it had.
  void Set(const void* pin, std::string_view text) {
    Span* span = nullptr;
    if (dense_.empty()) {
      span = &spans_.Insert(pin).first;
    } else if (const std::size_t k = Number(pin); k < dense_.size()) {
      span = &dense_[k];
    } else {
      throw std::out_of_range("a pin outside the numbered pins");
    }
    *span = {Offset(texts_.size()), Offset(text.size())};
    texts_.append(text);
  }
  void Reserve(std::size_t pins) {
    if (dense_.empty()) spans_.Reserve(pins);
    texts_.reserve(16 * pins);  // about the length of a resistor's current
  }
  // For pins that lie in one table, `count` pins of `stride` bytes from `first`: each pin's text
  // is found by its place in the table, without a lookup. No other pin may be given then.
  void NumberPins(const void* first, std::size_t count, std::size_t stride) {
    first_ = static_cast<const char*>(first);
    stride_ = stride;
    dense_.assign(count, Span{});
  }

 private:
  // Where a pin's text lies in texts_, kept in the slot that finds the pin.
  struct Span {
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
  };
  // The texts of a run stay far below 4 GB: the circuit's own texts, which they repeat, would
  // not fit in memory first.
  static std::uint32_t Offset(std::size_t n) {
    if (n > UINT32_MAX) throw std::length_error("pin currents beyond 4 GB");
    return static_cast<std::uint32_t>(n);
  }
  // The place of a numbered pin; dense_.size() or more for one outside the table.
  std::size_t Number(const void* pin) const {
    const auto* at = static_cast<const char*>(pin);
    if (at < first_) return dense_.size();
    return static_cast<std::size_t>(at - first_) / stride_;
  }

  PointerMap<Span> spans_;
  // Or, once the pins are numbered, by their numbers.
  std::vector<Span> dense_;
  const char* first_ = nullptr;
  std::size_t stride_ = 1;
  std::string texts_;
};

// Which parts the path search may pass.
enum class LoopTest {
  Short = 0,     // diodes, voltage sources and (DC) inductors
  Current = 1,   // anything but a DC capacitor, an IDC or an IAC (a loose first test)
  Junction = 2,  // conducting junctions of diodes and transistors
  Forced = 3,    // what may carry a current forced on it (CarriesForcedCurrent)
};

// The searches over the circuit: the current sums of node groups and the path tests. They mark
// the nodes they pass as processed, in a table of their own: the circuit is only read. Every search
// is iterative and visits in the recursive order, so neither a long ladder nor a deep chain of
// parts can exhaust the stack.
//
// Build one per analysis run: it takes the ground symbols and the analysis mode from the input
// at construction, and the circuit must not change while it is used. In is the input of either
// form of circuit (AnalysisInput, FlatAnalysisInput).
template <class In>
class BasicCircuitSearch {
 public:
  using Part = typename In::Pieces::Part;
  using Pin = typename In::Pieces::Pin;
  using Node = typename In::Pieces::Node;

  explicit BasicCircuitSearch(const In& input);

  LoopTest LoopTestMode = LoopTest::Short;
  // What the current sums add up; the gathering fills it before it asks for them.
  PinCurrents Currents;

  // The current flowing into the group reached from pin (nodes joined by merging parts), as
  // the concatenation of the pins' Currents, marking the group's nodes processed.
  std::string NodeCurrentSum(const Pin* pin, const Pin* entry);
  // The same into sum, replacing its text and keeping its storage.
  void NodeCurrentSum(const Pin* pin, const Pin* entry, std::string& sum);
  // Whether target's node can be reached from start's node through parts LoopTestMode lets
  // the search pass. Leaves its marks.
  bool PathExists(const Pin* start, const Pin* target);

  // Whether a search since the last clearing has passed the node.
  bool Processed(const Node* node) const {
    const std::size_t k = FindNumber(node);
    return k != PointerIndex::npos && processed_[k];
  }
  // Forgets every mark.
  void ClearMarks();

  // These set LoopTestMode and clear every mark afterwards.
  bool PinsShorted(const Pin* a, const Pin* b);
  bool VoltageSourceShorted(const Part& part);
  bool CurrentSourceHasPath(const Part& part);
  bool JunctionInLoop(const Part& part);

  // Whether the current forced by a current source, or by the collector of an active transistor
  // whose three pins are connected, can flow from its node back to the part's other side (the
  // first pin; the emitter) through parts that may carry it. Sets LoopTestMode and clears every
  // mark afterwards.
  bool ForcedCurrentHasPath(const Part& part);

  // The part whose fixed voltage closes a loop of fixed voltages, nullptr when none. A fixed
  // voltage is a branch whose gathered equation fixes the difference of its two node voltages:
  // a connected voltage source of any kind, an active diode, an inductor in DC, the base-emitter
  // junction of a transistor that is not in cutoff, and the collector-emitter voltage of a
  // saturated one; a wire, and the ground symbols, join nodes at no voltage. The equations of
  // such a loop are dependent, and contradict each other unless their values happen to agree.
  // Loops of DC inductors alone agree (all zero) and are not reported. The part named is the
  // last branch to close its loop when inductors come first, voltage sources next, junctions
  // (diodes and base-emitter) next and collector-emitter voltages last, each in collection
  // order: a loop holding a saturated collector-emitter voltage names a transistor.
  const Part* FixedVoltageLoop();

  // The pin of every ground symbol, in collection order.
  const std::vector<const Pin*>& GroundPins() const { return grounds_; }

 private:
  // Whether a current can flow from from's node to to's node through what mode lets pass: true
  // on one node, false when a pin has none. Clears every mark afterwards.
  bool CurrentPath(const Pin* from, const Pin* to, LoopTest mode);
  // Whether the path search may pass the part of the branch end p.
  bool MayPass(const Pin& p, PartKind kind) const;
  // Whether the part of p may carry a forced current entering at p, as its gathered equations
  // have it: what merges its nodes (a voltage source, an active diode, a DC inductor, a
  // saturated transistor) or carries a free current (a resistor, an inductor, a capacitor
  // outside DC, the base or emitter of an active transistor whose currents are set). Current
  // sources force their own current, and a cut-off diode or transistor, a DC capacitor and an
  // active collector (a current source itself) carry none of their own choosing.
  bool CarriesForcedCurrent(const Pin& p, PartKind kind) const;
  // Merges the nodes of its pins into one group for the current law: an active diode, a voltage
  // source, an inductor in DC and a saturated transistor whose base and emitter are connected.
  bool IsMerging(const Part& part, PartKind kind) const;
  bool Continues(const Pin& p, const Pin& q) const;
  // Whether pin stands on a node no search has passed yet.
  bool Live(const Pin* pin) const;
  // The node's number in the marks; a node outside the collection (none in a sound circuit) is
  // numbered when first met. A search asks once per node it enters and keeps the number.
  std::size_t NumberOf(const Node* node);
  // The node's number, PointerIndex::npos for a node not yet numbered. The nodes of a flat
  // circuit are numbered by their places in its table, which holds every node its pins name.
  std::size_t FindNumber(const Node* node) const;
  void Mark(std::size_t number);
  // The first ground symbol at or after k whose node can still be entered; grounds.size() when
  // none. Grounds are skipped only while marks only grow (one search, or the current laws).
  std::size_t NextGround(std::size_t k);
  void ResetGrounds();

  // One pending call of NodeCurrentSum; the stack is kept from one call to the next.
  struct SumFrame {
    enum class Phase { Ends, Merging, Grounds };
    const Pin* pin;
    const Pin* entry;
    const Node* node;
    std::size_t number;  // the node's
    int branch = 1;      // 1-based
    int end = 0;
    Phase phase = Phase::Ends;
    const Pin* r = nullptr;
    int q = 1;  // next pin of the merging part, 1-based
    std::size_t ground = 0;
  };
  std::vector<SumFrame> sumStack_;

  const typename In::PartList& parts_;
  const typename In::NodeList& nodes_;
  bool dc_;
  std::vector<const Pin*> grounds_;  // the pin of every ground symbol, in collection order
  std::vector<std::size_t> nextGround_;
  // The nodes of the collection first, in its order, then any other node a search meets.
  PointerIndex nodeIndex_;
  const Node* firstNode_ = nullptr;  // of a flat circuit's table
  std::vector<char> processed_;      // by the nodes' numbers
  std::vector<std::size_t> marked_;  // the numbers of the marked nodes
};

using CircuitSearch = BasicCircuitSearch<AnalysisInput>;
extern template class BasicCircuitSearch<AnalysisInput>;
extern template class BasicCircuitSearch<FlatAnalysisInput>;

}  // namespace kes
