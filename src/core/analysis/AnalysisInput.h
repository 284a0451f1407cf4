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
struct AnalysisInput {
  const clsParts& parts;
  const clsNodes& nodes;
  int mode = 0;  // 0: S domain, 1: DC
  bool numeric = false;
  // The texts of the messages; nullptr gives the keys themselves.
  const ITextSource* texts = nullptr;

  bool Dc() const { return mode == 1; }
  std::string Text(std::string_view key) const { return TextOrKey(texts, key); }
};

}  // namespace kes
