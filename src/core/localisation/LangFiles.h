#pragma once

#include <cstddef>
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

// A name of a file in a folder, and nothing else: not empty, no separator of either kind, no NUL,
// not "." nor "..". Names that the language file gives for its pictures must be such names, so
// that they never lead out of the LANGUAGE folder.
bool IsPlainFileName(std::string_view name);

// The file `name` of `dir`, matched without regard to case. Nothing when it is not there or when
// `name` is not a plain file name.
std::optional<std::filesystem::path> ResolveNoCase(const std::filesystem::path& dir,
                                                   std::string_view name);

// The shipped language file is far smaller; these bounds keep a broken or hostile one from
// costing every start its time and memory.
inline constexpr std::size_t kMaxLangFileBytes = 4u * 1024u * 1024u;
inline constexpr std::size_t kMaxLangLineBytes = 64u * 1024u;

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
// `appDir`/../share/kestrelion. When neither has it, shows the fixed "File not found" message. A
// file that cannot be read or is no language file (not a regular file, larger than
// kMaxLangFileBytes, a line longer than kMaxLangLineBytes, empty, UTF-16 or binary) gives
// CannotOpen, no lines, and one fixed message naming the file and the reason.
LangFileContents ReadLanguageFile(std::string_view appDir, IMessageService& messages);

// Why these bytes cannot be a language file, or an empty text when they can.
std::string RefusedLangFileBytes(std::string_view bytes);

// The LANGUAGE folder that holds the language file, beside the program or installed.
std::optional<std::filesystem::path> FindLanguageFolder(std::string_view appDir);

// Splits decoded text into lines ending in CR LF, LF or a lone CR.
std::vector<std::string> SplitLangLines(std::string_view text);

}  // namespace kes
