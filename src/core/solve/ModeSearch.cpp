#include "solve/ModeSearch.h"

namespace kes {

ModeSearchResult FindConsistentModes(const AnalysisInput&, const ModeSearchOptions&) {
  return {};
}

}  // namespace kes
