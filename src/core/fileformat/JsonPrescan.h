#pragma once

#include <string>
#include <string_view>

namespace kes {

// The JSON parser recurses once per level of nesting, so hostile nesting is refused before it
// is parsed.
inline constexpr int kMaxJsonDepth = 32;

// A cheap pass over JSON text that refuses nesting deeper than maxDepth and an object member
// name given twice (a parser would silently keep one of them). Returns an empty text when the
// text passes, otherwise "line N: what". Syntax errors are left to the parser.
std::string PrescanJson(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace kes
