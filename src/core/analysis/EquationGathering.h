#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "analysis/AnalysisInput.h"
#include "analysis/AnalysisResult.h"

namespace kes {

template <class In>
class BasicCircuitSearch;

// The nodes on which a ground symbol stands, found once per run: a sorted list, since a circuit
// may hold a ground symbol per part and a set would allocate for each.
class GroundNodes {
 public:
  // Adds nodes given in any order and with repeats.
  void insert(std::vector<const void*> nodes);
  std::size_t count(const void* node) const {
    return std::binary_search(nodes_.begin(), nodes_.end(), node) ? 1 : 0;
  }
  std::size_t size() const { return nodes_.size(); }
  bool empty() const { return nodes_.empty(); }

 private:
  std::vector<const void*> nodes_;  // ascending addresses, no repeats
};
template <class In>
GroundNodes FindGroundNodes(const BasicCircuitSearch<In>& search);

// Where a gathered equation comes from: the name of the part whose equation it is, or of the
// node whose group's current law it is. Points into the circuit, which outlives the run.
struct EquationOrigin {
  const std::string* part = nullptr;
  const std::string* node = nullptr;
};

struct GatherOutcome {
  bool stopped = false;
  AnalysisMessage message;                    // the refusal, when stopped
  std::vector<std::string> PendingEquations;  // the equations, in the order they were found
  std::vector<EquationOrigin> origins;        // per equation
};

// The first half of the run: writes the script's two header lines into code (emptied on a
// refusal), sets the pins' currents in the search's Currents, and gathers the equations of the
// parts and the current laws of the node groups. Shows nothing: the caller shows the refusal.
// search must be new and built from the same input.
template <class In>
GatherOutcome GatherEquations(const In& input, BasicCircuitSearch<In>& search,
                              const GroundNodes& grounds, std::string& code);

}  // namespace kes
