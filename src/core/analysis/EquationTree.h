#pragma once

#include <string>
#include <vector>

#include "analysis/ExpressionEvaluator.h"

namespace kes {

// An equation "left = right" as the equation check parsed it: both sides as programs whose slots
// are the equation's symbols, numbered in the order they first appear (left side first), so
// that later readers evaluate it without parsing the text again.
struct EquationTree {
  CompiledExpression left;
  CompiledExpression right;
  std::vector<std::string> symbols;  // per slot, as written
};

}  // namespace kes
