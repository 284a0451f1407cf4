#include "localisation/LangFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "localisation/LangMessages.h"
#include "localisation/LangText.h"
#include "localisation/TextEncoding.h"
#include "model/TextCase.h"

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
  if (name == "." || name == "..") return dir / std::string(name);
  std::error_code ec;
  const fs::path exact = dir / std::string(name);
  if (fs::exists(exact, ec)) return exact;
  const std::string wanted = FoldCase(name);
  std::vector<std::string> matches;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (FoldCase(entry) == wanted) matches.push_back(std::move(entry));
  }
  if (matches.empty()) return std::nullopt;
  return dir / *std::min_element(matches.begin(), matches.end());
}

std::optional<fs::path> ResolveNoCase(const fs::path& dir, std::string_view relative) {
  fs::path current = dir;
  bool any = false;
  for (const fs::path& part : fs::path(std::string(relative)).relative_path()) {
    const std::string name = part.string();
    if (name.empty()) continue;
    auto next = FindNoCase(current, name);
    if (!next) return std::nullopt;
    current = *next;
    any = true;
  }
  if (!any) return std::nullopt;
  return current;
}

std::vector<std::string> SplitLangLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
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
  contents.Status = LangLoadStatus::CannotOpen;
  std::error_code ec;
  if (!fs::is_regular_file(contents.File, ec)) return contents;
  std::ifstream in(contents.File, std::ios::binary);
  if (!in) return contents;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return contents;
  contents.Lines = SplitLangLines(DecodeLangFileBytes(bytes));
  contents.Status = LangLoadStatus::Loaded;
  return contents;
}

}  // namespace kes
