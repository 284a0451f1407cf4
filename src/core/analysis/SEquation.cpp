#include "analysis/SEquation.h"

#include "analysis/CaseText.h"

namespace kes {

void SEquation::DeleteSubString(std::string_view SubString) {
  if (SubString.empty()) return;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = FindNoCase(Equation, SubString, from);
    if (at == std::string::npos) return;
    Equation.erase(at, SubString.size());
    // Nothing before the cut matched, so a new occurrence must straddle the join.
    from = at >= SubString.size() - 1 ? at - (SubString.size() - 1) : 0;
  }
}

}  // namespace kes
