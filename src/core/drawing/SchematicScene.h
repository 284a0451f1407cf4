#pragma once

#include <string>
#include <string_view>

#include "model/Circuit.h"
#include "platform/TextSource.h"

namespace kes {

class clsBranch;

// The option record: reset at every start, never stored.
struct OptionFlags {
  bool ShowPartNames = true;
  bool ShowValues = true;
  bool ShowNodeNames = true;
  bool ShowGrid = true;
  bool NumericResults = false;
};

// What a drawing of the schematic shows: the circuit (labels store their measured sizes in its
// parts), the options, whether something is selected, the wire being drawn, if any, and the
// texts of the language.
struct SchematicScene {
  Circuit& circuit;
  const OptionFlags& options;
  bool hasSelection = false;
  const clsBranch* wireInProgress = nullptr;
  const ITextSource* texts = nullptr;

  std::string Text(std::string_view key) const { return TextOrKey(texts, key); }
};

}  // namespace kes
