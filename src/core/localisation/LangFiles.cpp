/*
 * Finds the language file and reads it into lines. The search tries the program's folder first and
 * the installed data folder second, matching names without regard to case. Reading then runs in a
 * fixed order: the raw bytes are checked, decoded, split into lines and measured, and the first
 * reason found stops it. A failure is shown through the message service and also returned as a
 * status, so a caller need not report it again.
 */
#include "localisation/LangFiles.h"

#include <algorithm>
#include <system_error>

#include "base/FileAccess.h"

#include "base/TextCase.h"
#include "localisation/LangMessages.h"
#include "localisation/LangText.h"
#include "localisation/TextEncoding.h"

namespace kes {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFolderName = "LANGUAGE";
constexpr std::string_view kFileName = "LANGUAGE.INI";

// Where an installed program keeps its data, relative to its bin folder.
constexpr std::string_view kInstalledDataDir = "../share/kestrelion";

struct Located {
  fs::path folder;
  fs::path file;
};

// Succeeds only when both folder and file are found, so a LANGUAGE folder without the file does
// not stop Locate from trying the installed place.
std::optional<Located> LocateIn(const fs::path& base) {
  auto folder = FindNoCase(base, kFolderName);
  if (!folder) return std::nullopt;
  std::error_code ec;
  if (!fs::is_directory(*folder, ec)) return std::nullopt;
  auto file = FindNoCase(*folder, kFileName);
  if (!file) return std::nullopt;
  return Located{*folder, *file};
}

std::optional<Located> Locate(std::string_view appDir) {
  const fs::path base(WithTrailingSlash(appDir));
  auto located = LocateIn(base);
  if (!located) located = LocateIn(base / std::string(kInstalledDataDir));
  return located;
}

}  // namespace

std::string AppDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // The fallback call overwrites ec, so the test below sees the fallback's own failure, not that
  // of reading the link.
  fs::path dir = !ec && exe.has_parent_path() ? exe.parent_path() : fs::current_path(ec);
  if (ec) dir = ".";
  return WithTrailingSlash(dir.string());
}

std::string WithTrailingSlash(std::string_view dir) {
  std::string out(dir);
  if (out.empty() || out.back() != '/') out.push_back('/');
  return out;
}

std::optional<fs::path> FindNoCase(const fs::path& dir, std::string_view name) {
  if (name.empty()) return std::nullopt;
  // Directory iteration leaves out these two entries, so they are answered directly, without
  // checking that dir exists.
  if (name == "." || name == "..") return dir / std::string(name);
  std::error_code ec;
  const fs::path exact = dir / std::string(name);
  if (fs::exists(exact, ec)) return exact;
  const std::string wanted = FoldCase(name);
  std::vector<std::string> matches;
  // An error ends the loop without throwing; a folder that cannot be opened simply yields no
  // matches.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (FoldCase(entry) == wanted) matches.push_back(std::move(entry));
  }
  if (matches.empty()) return std::nullopt;
  // Iteration order is unspecified, so taking the smallest name keeps the choice repeatable:
  // "Language.ini" wins over "language.ini".
  return dir / *std::min_element(matches.begin(), matches.end());
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the set; a view built from the bare literal would end
  // before it.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<fs::path> ResolveNoCase(const fs::path& dir, std::string_view name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  return FindNoCase(dir, name);
}

std::vector<std::string> SplitLangLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Skips the LF of a CR LF pair so that it does not add an empty line: "a\r\n\nb" gives "a", ""
    // and "b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text that ends in a line end gets no extra empty line after it.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::optional<fs::path> FindLanguageFolder(std::string_view appDir) {
  if (auto located = Locate(appDir)) return located->folder;
  return std::nullopt;
}

LangFileContents ReadLanguageFile(std::string_view appDir, IMessageService& messages) {
  LangFileContents contents;
  const auto located = Locate(appDir);
  if (!located) {
    // A missing LANGUAGE folder is reported like a missing file: the message names the folder.
    contents.Status = LangLoadStatus::FileMissing;
    messages.Show(LanguageFileMissingMessage(appDir));
    return contents;
  }
  contents.File = located->file;
  contents.Folder = located->folder;
  // Set before reading, so every failure below leaves this status; only the end of the function
  // replaces it with Loaded.
  contents.Status = LangLoadStatus::CannotOpen;
  const FileText file = ReadRegularFile(contents.File.string(), kMaxLangFileBytes);
  std::string reason = file.ok ? RefusedLangFileBytes(file.text) : file.error;
  if (reason.empty()) {
    std::vector<std::string> lines = SplitLangLines(DecodeLangFileBytes(file.text));
    for (std::size_t i = 0; i < lines.size() && reason.empty(); ++i) {
      // The limit applies to the decoded line, whose byte length can differ from that in the file.
      if (lines[i].size() > kMaxLangLineBytes)
        reason = "line " + std::to_string(i + 1) + " is longer than " +
                 std::to_string(kMaxLangLineBytes / 1024) + " KB";
    }
    contents.Lines = std::move(lines);
  }
  if (!reason.empty()) {
    // An overlong line is noticed after splitting, when Lines is already filled; clearing it keeps
    // the rule that a refused file gives no lines.
    contents.Lines.clear();
    messages.Show(LanguageFileUnreadableMessage(contents.File.string(), reason));
    return contents;
  }
  contents.Status = LangLoadStatus::Loaded;
  return contents;
}

std::string RefusedLangFileBytes(std::string_view bytes) {
  if (bytes.empty()) return "it is empty";
  // The byte order marks are tested before the NUL search, since UTF-16 text usually holds NULs
  // too and would get the vaguer reason.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    return "it is UTF-16 text; it must be saved as UTF-8 or Windows-1252 text";
  if (bytes.find('\0') != std::string_view::npos)
    return "it holds NUL bytes, so it is no text file (UTF-16 text or binary data)";
  return {};
}

}  // namespace kes
