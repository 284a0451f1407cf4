#pragma once

#include <optional>
#include <string>
#include <vector>

#include "localisation/LangTexts.h"
#include "platform/MessageService.h"
#include "platform/TextSource.h"

namespace kes::cli {

// A message on standard error stays on one line; the language file breaks lines with CR.
std::string OneLine(std::string text);

// Message boxes of a headless run: one line each on standard error.
class StderrMessages final : public IMessageService {
 public:
  MsgAnswer Show(const Message& message) override;
};

// The texts of kestrelion-cli's commands, in the language chosen with --lang, from the language
// file beside the executable (or in the installed data folder).
class CliTexts {
 public:
  explicit CliTexts(std::string languageID = "en", std::string appDir = AppDir());

  // The file is read on first use, so commands that show no text never touch it.
  const ITextSource& Source();
  LangLoadStatus Status();
  const std::string& LanguageID() const { return languageID_; }

 private:
  void Load();

  std::string languageID_;
  std::string appDir_;
  std::optional<LangLoadStatus> status_;
  LangTexts texts_;
  StderrMessages messages_;
};

}  // namespace kes::cli
