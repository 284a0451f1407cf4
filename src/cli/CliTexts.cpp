/*
 * Loads the language texts on first use and keeps them with their status, while messages go to
 * standard error without waiting for an answer.
 */
#include "CliTexts.h"

#include <iostream>
#include <utility>

namespace kes::cli {

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

MsgAnswer StderrMessages::Show(const Message& message) {
  std::cerr << "kestrelion-cli: ";
  if (!message.title.empty()) std::cerr << message.title << ": ";
  std::cerr << message.text << "\n";
  return message.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}

CliTexts::CliTexts(std::string languageID, std::string appDir)
    : languageID_(std::move(languageID)), appDir_(std::move(appDir)) {}

void CliTexts::Load() {
  // A failed load sets the status too, so it is not tried again.
  if (!status_) status_ = texts_.LoadLangTexts(appDir_, languageID_, messages_);
}

const ITextSource& CliTexts::Source() {
  Load();
  return texts_;
}

LangLoadStatus CliTexts::Status() {
  Load();
  return *status_;
}

}  // namespace kes::cli
