/*
 * Fills a table with the texts of one language and answers lookups in it. A header line sets the
 * text key, and the entries after it offer that text in several languages, of which only the
 * wanted one is stored. Storing and looking up normalise the key in the same way, so case and runs
 * of spaces make no difference.
 */
#include "localisation/LangTexts.h"

#include "localisation/LangLine.h"
#include "localisation/LangText.h"

namespace kes {

namespace {

constexpr std::string_view kSelectorSection = "language_selector";

}  // namespace

LangLoadStatus LangTexts::LoadLangTexts(std::string_view appDir, std::string_view languageID,
                                        IMessageService& messages) {
  // The table is emptied before the file is read, so any status other than Loaded leaves no texts
  // of the former language behind.
  texts_.clear();
  SetCurrentLangID(languageID);
  const LangFileContents file = ReadLanguageFile(appDir, messages);
  if (file.Status == LangLoadStatus::Loaded) LoadFromLines(file.Lines, languageID);
  return file.Status;
}

void LangTexts::LoadFromLines(const std::vector<std::string>& lines, std::string_view languageID) {
  texts_.clear();
  const std::string wanted = LowerCaseText(languageID);
  std::string section;
  for (const std::string& raw : lines) {
    const LangLine line = ParseLangLine(raw);
    if (line.Kind == LangLineKind::Header) {
      // Unlike the list reader, this one keeps the spaces just inside the brackets.
      section = NormaliseLangKey(line.Section);
      continue;
    }
    // Entries under the selector header are not texts and must not enter the table.
    if (section == kSelectorSection || line.Kind != LangLineKind::Entry) continue;
    if (line.Key != wanted) continue;
    // The first text read for a key wins.
    texts_.try_emplace(section, ExpandLineBreaks(line.Value));
  }
}

std::optional<std::string> LangTexts::GetLangText(std::string_view key) const {
  if (auto it = texts_.find(NormaliseLangKey(key)); it != texts_.end()) return it->second;
  return std::nullopt;
}

void LangTexts::SetCurrentLangID(std::string_view languageID) {
  currentLangID_ = LowerCaseText(languageID);
}

}  // namespace kes
