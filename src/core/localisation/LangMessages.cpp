/*
 * Builds the fixed messages about the language file and its flag pictures by joining set phrases
 * around the names passed in. One helper wraps each text in a message with an Ok button and no
 * icon. Nothing is shown here: the messages go back to the caller, and no state is kept between
 * calls.
 */
#include "localisation/LangMessages.h"

#include <string>

#include "localisation/LangFiles.h"

namespace kes {

namespace {

constexpr std::string_view kNotFoundTitle = "File not found";

Message OkMessage(std::string text, std::string_view title) {
  Message m;
  m.text = std::move(text);
  m.title = std::string(title);
  m.icon = MsgIcon::None;
  m.buttons = MsgButtons::Ok;
  return m;
}

}  // namespace

Message LanguageFileMissingMessage(std::string_view appDir) {
  std::string text =
      "Cannot find the language file, LANGUAGE.INI; it should be located in sub-directory \"";
  // LANGUAGE is appended directly after the folder, so the separator between them has to come from
  // this call.
  text += WithTrailingSlash(appDir);
  text += "LANGUAGE\".";
  return OkMessage(std::move(text), kNotFoundTitle);
}

Message LanguageFileUnreadableMessage(std::string_view path, std::string_view reason) {
  std::string text = "Cannot read the language file, \"";
  text += path;
  text += "\": ";
  text += reason;
  text += ". The built-in texts are used instead.";
  return OkMessage(std::move(text), "File error");
}

Message FlagFileMissingMessage(std::string_view fileName, std::string_view languageFolder) {
  std::string text = "Cannot find the image file, \"";
  text += fileName;
  text += "\"; it should be located in sub-directory \"";
  text += languageFolder;
  text += "\".";
  return OkMessage(std::move(text), kNotFoundTitle);
}

Message FlagNotPictureMessage(std::string_view fileName) {
  std::string text = "The image file specified in LANGUAGE.INI, \"";
  text += fileName;
  text += "\", is not a valid image file.";
  return OkMessage(std::move(text), "");
}

std::vector<Message> FlagCannotOpenMessages(std::string_view fileName, int errorNumber,
                                            std::string_view description) {
  std::string text = "The image file specified in LANGUAGE.INI, \"";
  text += fileName;
  text += "\", exists but cannot be opened.";
  // The description comes first, under an empty title; only the second message carries the number,
  // so errorNumber 5 gives the title "Error 5".
  return {OkMessage(std::string(description), ""),
          OkMessage(std::move(text), "Error " + std::to_string(errorNumber))};
}

}  // namespace kes
