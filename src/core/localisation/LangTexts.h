#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/LangFiles.h"
#include "platform/MessageService.h"
#include "platform/TextSource.h"

namespace kes {

// The texts of the language in use, keyed by text key (lowercased, runs of spaces collapsed).
// The session's owner keeps one; the rest of the program reads it through ITextSource.
class LangTexts final : public ITextSource {
 public:
  // Empties the table, makes `languageID` the current language and fills the table with that
  // language's texts from `appDir`/LANGUAGE/LANGUAGE.INI. A missing file is reported through
  // `messages` and leaves the table empty.
  LangLoadStatus LoadLangTexts(std::string_view appDir, std::string_view languageID,
                               IMessageService& messages);

  // Empties the table and fills it from the lines of a language file.
  void LoadFromLines(const std::vector<std::string>& lines, std::string_view languageID);

  // Nothing when the table holds no text for the key, which is not the same as an empty text.
  std::optional<std::string> GetLangText(std::string_view key) const;
  std::optional<std::string> Find(std::string_view key) const override { return GetLangText(key); }

  void Clear() { texts_.clear(); }
  std::size_t Count() const { return texts_.size(); }

  // The identifier of the language in use, lowercased; empty while none has been chosen.
  const std::string& CurrentLangID() const { return currentLangID_; }
  void SetCurrentLangID(std::string_view languageID);

 private:
  std::map<std::string, std::string, std::less<>> texts_;
  std::string currentLangID_;
};

}  // namespace kes
