#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MessageService.h"

namespace kes {

// The folder of the running program, always ending in "/".
std::string AppDir();

// `dir` with a "/" appended when it does not already end in one.
std::string WithTrailingSlash(std::string_view dir);

// The entry `name` of `dir`, matched without regard to case, as the file names of the language
// folder are. An exact match wins; among several case variants the first in sorted order does.
std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& dir,
                                                std::string_view name);

// A relative path below `dir` ("fr.png", "flags/fr.png"), each component matched without regard
// to case. Nothing when some component is not there.
std::optional<std::filesystem::path> ResolveNoCase(const std::filesystem::path& dir,
                                                   std::string_view relative);

enum class LangLoadStatus { Loaded, FileMissing, CannotOpen };

// The language file read into lines (UTF-8, line ends removed).
struct LangFileContents {
  LangLoadStatus Status = LangLoadStatus::FileMissing;
  std::filesystem::path File;
  // The LANGUAGE folder that holds the file; the flag pictures are looked up there.
  std::filesystem::path Folder;
  std::vector<std::string> Lines;
};

// Looks for LANGUAGE/LANGUAGE.INI in `appDir`, then in the installed data folder
// `appDir`/../share/kestrelion. When neither has it, shows the fixed "File not found" message; any
// other failure to read it gives CannotOpen without a message.
LangFileContents ReadLanguageFile(std::string_view appDir, IMessageService& messages);

// The LANGUAGE folder that holds the language file, beside the program or installed.
std::optional<std::filesystem::path> FindLanguageFolder(std::string_view appDir);

// Splits decoded text into lines ending in CR LF, LF or a lone CR.
std::vector<std::string> SplitLangLines(std::string_view text);

}  // namespace kes
