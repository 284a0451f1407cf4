#pragma once

#include <string>
#include <string_view>

namespace kes {

enum class LangLineKind { Header, Comment, Entry, Other };

// One line of the language file, classified after stripping its leading and trailing spaces.
struct LangLine {
  LangLineKind Kind = LangLineKind::Other;
  // Header: the raw text after "[" up to the first "]" (or the end of the line). The two readers
  // normalise it differently, so it is left as written.
  std::string_view Section;
  // Entry: the text before the first "=", stripped and lowercased (a language identifier).
  std::string Key;
  // Entry: the text after the first "=", stripped; it may itself contain "=".
  std::string_view Value;
};

// The returned views point into `line`.
LangLine ParseLangLine(std::string_view line);

}  // namespace kes
