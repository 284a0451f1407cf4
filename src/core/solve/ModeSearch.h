#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/AnalysisInput.h"

namespace kes {

// One mode per diode and transistor, by part name, in the circuit's order ("active", "cutoff",
// "saturated").
struct ModeAssignment {
  std::vector<std::pair<std::string, std::string>> modes;

  bool operator==(const ModeAssignment&) const = default;
};

struct ModeSearchOptions {
  std::size_t maxCombinations = 4096;  // combinations tried at most
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(double)> progress;  // fraction done, 0 to 1, from the searching thread
};

struct ModeSearchResult {
  std::vector<ModeAssignment> consistent;  // every combination whose modes all hold
  std::size_t tried = 0;
  bool truncated = false;  // maxCombinations was reached before every combination was tried
  bool cancelled = false;
};

// Searches the combinations of the semiconductors' modes for those whose numeric DC solution
// satisfies every part's mode check (the input's mode and numeric flag are replaced by numeric
// DC). The circuit is not changed: a combination is tried on a copy.
ModeSearchResult FindConsistentModes(const AnalysisInput& input,
                                     const ModeSearchOptions& options = {});

}  // namespace kes
