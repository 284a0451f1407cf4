/*
 * Walks the text once with a stack of the open brackets and stops at the first nesting that is too
 * deep or member name that is repeated. Strings are skipped whole, so brackets inside them do not
 * count.
 */
#include "fileformat/JsonPrescan.h"

#include <set>
#include <vector>

namespace kes {

namespace {

// Each open object has its own names, so {"a":{"a":1}} passes.
struct Level {
  bool object = false;
  std::set<std::string> names;
};

}  // namespace

std::string PrescanJson(std::string_view text, int maxDepth) {
  std::vector<Level> levels;
  int line = 1;
  std::string lastString;
  bool haveString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '"') {
      // A backslash takes the next character with it, so an escaped quote does not end the string.
      size_t j = i + 1;
      while (j < text.size() && text[j] != '"' && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
      if (j >= text.size() || text[j] != '"') return {};  // the parser reports it
      lastString.assign(text.substr(i + 1, j - i - 1));
      haveString = true;
      i = j;
      continue;
    } else if (c == '{' || c == '[') {
      // With a maxDepth of 32, the 33rd open bracket is refused.
      if (static_cast<int>(levels.size()) >= maxDepth)
        return "line " + std::to_string(line) + ": the JSON is nested deeper than " +
               std::to_string(maxDepth) + " levels";
      levels.push_back(Level{c == '{', {}});
    } else if (c == '}' || c == ']') {
      if (levels.empty()) return {};
      levels.pop_back();
    } else if (c == ':') {
      if (haveString && !levels.empty() && levels.back().object &&
          !levels.back().names.insert(lastString).second)
        return "line " + std::to_string(line) + ": the member \"" + lastString +
               "\" is given twice in one object";
    }
    // Only white space may stand between a name and its colon.
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') haveString = false;
  }
  return {};
}

}  // namespace kes
