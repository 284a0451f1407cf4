// Feeds arbitrary bytes to the language file's text reader: decoding, line splitting and the
// table of one language. The decoded text must be valid UTF-8 whatever the bytes, and every key
// the table reads must be found again by its own section name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "localisation/LangFiles.h"
#include "localisation/LangLine.h"
#include "localisation/LangText.h"
#include "localisation/LangTexts.h"
#include "localisation/TextEncoding.h"
#include "support/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = kes::DecodeLangFileBytes(bytes);
  if (!kes::IsValidUtf8(text)) kes::fuzz::Fail("decoded text is not UTF-8", bytes);
  const auto lines = kes::SplitLangLines(text);
  for (const std::string& line : lines) {
    if (line.find_first_of("\r\n") != std::string::npos) kes::fuzz::Fail("a line holds a line end");
    const std::string key = kes::NormaliseLangKey(line);
    if (kes::NormaliseLangKey(key) != key) kes::fuzz::Fail("key normalisation is not stable", line);
    if (!kes::IsValidUtf8(kes::LowerCaseText(line)))
      kes::fuzz::Fail("lower case breaks UTF-8", line);
  }

  // The language asked for: the identifier of the first entry, so that the table fills.
  std::string id = "fr";
  for (const std::string& line : lines) {
    const kes::LangLine parsed = kes::ParseLangLine(line);
    if (parsed.Kind == kes::LangLineKind::Entry) {
      id = parsed.Key;
      break;
    }
  }
  kes::LangTexts table;
  table.LoadFromLines(lines, id);
  if (table.Count() > lines.size()) kes::fuzz::Fail("more texts than lines");
  std::string section;
  bool inSelector = false;
  for (const std::string& line : lines) {
    const kes::LangLine parsed = kes::ParseLangLine(line);
    if (parsed.Kind == kes::LangLineKind::Header) {
      section = std::string(parsed.Section);
      inSelector = kes::NormaliseLangKey(section) == "language_selector";
    } else if (parsed.Kind == kes::LangLineKind::Entry && parsed.Key == id && !inSelector &&
               !table.GetLangText(section)) {
      kes::fuzz::Fail("a text read is not found by its key", section);
    }
  }
  return 0;
}
