/*
 * Classifies one line of the language file by its first character, or else by an "=" in it. Only
 * the key is copied, since lowercasing needs storage of its own.
 */
#include "localisation/LangLine.h"

#include "localisation/LangText.h"

namespace kes {

LangLine ParseLangLine(std::string_view line) {
  LangLine parsed;
  const std::string_view text = StripSpaces(line);
  if (text.starts_with('[')) {
    parsed.Kind = LangLineKind::Header;
    std::string_view name = text.substr(1);
    if (const auto close = name.find(']'); close != std::string_view::npos) {
      name = name.substr(0, close);
    }
    parsed.Section = name;
  } else if (text.starts_with('%')) {
    parsed.Kind = LangLineKind::Comment;
  } else if (const auto eq = text.find('='); eq != std::string_view::npos) {
    parsed.Kind = LangLineKind::Entry;
    // " A = b=c" gives the key "a" and the value "b=c".
    parsed.Key = LowerCaseText(StripSpaces(text.substr(0, eq)));
    parsed.Value = StripSpaces(text.substr(eq + 1));
  }
  return parsed;
}

}  // namespace kes
