#pragma once

#include <string>
#include <string_view>

#include "platform/TextSource.h"

namespace kes {

class clsNodes;
class clsParts;

// What one analysis run reads: the circuit, never changed by the run, and the choices of the
// run. The circuit must not change while a run reads it; any number of runs may read it at
// once.
// The numbers are those of the mode buttons and of the tests' tables.
enum class AnalysisMode { SDomain = 0, DC = 1 };

struct AnalysisInput {
  const clsParts& parts;
  const clsNodes& nodes;
  AnalysisMode mode = AnalysisMode::SDomain;
  bool numeric = false;
  // The texts of the messages; nullptr gives the keys themselves.
  const ITextSource* texts = nullptr;

  bool Dc() const { return mode == AnalysisMode::DC; }
  std::string Text(std::string_view key) const { return TextOrKey(texts, key); }
};

}  // namespace kes
