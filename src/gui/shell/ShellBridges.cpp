#include "shell/ShellBridges.h"

#include "shell/Context.h"

namespace kes::gui {

// A stand-in until the analysis engine lands: it finds nothing to copy.
AnalysisOutcome RunAnalysisEngine(Context&) {
  return {};
}

}  // namespace kes::gui
