#include "localisation/LangList.h"

#include <unistd.h>

#include <map>

#include "base/FileAccess.h"

#include "localisation/LangLine.h"
#include "localisation/LangMessages.h"
#include "localisation/LangText.h"

namespace kes {

namespace {

constexpr std::string_view kSelectorSection = "language_selector";
constexpr std::string_view kIconsSection = "language_icons";

// A flag must be a regular file before any picture loader sees it: opening a FIFO for reading
// would wait for a writer forever.
FlagLoadResult CheckFlagFile(const std::string& path) {
  const OpenedFile opened = OpenRegularFileForReading(path);
  if (opened.fd >= 0) {
    ::close(opened.fd);
    return {};
  }
  if (opened.errorNumber == 0) return {FlagLoadResult::Kind::NotAPicture, 0, {}};
  return {FlagLoadResult::Kind::Failed, opened.errorNumber, opened.error};
}

}  // namespace

LangList LoadLangList(std::string_view appDir, IMessageService& messages, IFlagImages* images) {
  LangList list;
  const LangFileContents file = ReadLanguageFile(appDir, messages);
  list.Status = file.Status;
  // A file that is there but cannot be used has been reported; the built-in texts still let the
  // program start. Without any file the chooser stays empty, as it always has.
  if (file.Status == LangLoadStatus::CannotOpen) list.Items.push_back(BuiltInLanguage());
  if (file.Status != LangLoadStatus::Loaded) return list;

  std::map<std::string, std::string, std::less<>> flags;      // id -> path of the loaded picture
  std::map<std::string, std::string, std::less<>> flagFiles;  // id -> file name as written
  std::string section;
  for (const std::string& raw : file.Lines) {
    const LangLine line = ParseLangLine(raw);
    if (line.Kind == LangLineKind::Header) {
      section = NormaliseLangKey(StripSpaces(line.Section));
      continue;
    }
    if (line.Kind != LangLineKind::Entry) continue;
    if (section == kSelectorSection) {
      bool known = false;
      for (const LangListItem& item : list.Items) known = known || item.ID == line.Key;
      if (!known) list.Items.push_back({line.Key, std::string(line.Value), {}, {}});
    } else if (section == kIconsSection) {
      // Only a picture actually stored blocks a later line for the same language.
      const bool stored = images ? images->Has(line.Key) : flags.contains(line.Key);
      if (stored) continue;
      flagFiles.try_emplace(line.Key, line.Value);
      const auto path = ResolveNoCase(file.Folder, line.Value);
      if (!path) {
        messages.Show(FlagFileMissingMessage(line.Value, file.Folder.string()));
        continue;
      }
      FlagLoadResult result = CheckFlagFile(path->string());
      if (images && result.kind == FlagLoadResult::Kind::Loaded)
        result = images->Add(line.Key, path->string());
      switch (result.kind) {
        case FlagLoadResult::Kind::Loaded:
          flags.emplace(line.Key, path->string());
          flagFiles[line.Key] = std::string(line.Value);
          break;
        case FlagLoadResult::Kind::NotAPicture:
          messages.Show(FlagNotPictureMessage(line.Value));
          break;
        case FlagLoadResult::Kind::Failed:
          for (const Message& m :
               FlagCannotOpenMessages(line.Value, result.errorNumber, result.description)) {
            messages.Show(m);
          }
          break;
      }
    }
  }
  for (LangListItem& item : list.Items) {
    if (auto it = flags.find(item.ID); it != flags.end()) item.FlagPath = it->second;
    if (auto it = flagFiles.find(item.ID); it != flagFiles.end()) item.FlagFile = it->second;
  }
  return list;
}

LangListItem BuiltInLanguage() {
  return {std::string(kBuiltInLanguageID), "Français (textes intégrés)", {}, {}};
}

std::optional<std::string> FindFlagFile(std::string_view appDir, std::string_view fileName) {
  const auto folder = FindLanguageFolder(appDir);
  if (!folder) return std::nullopt;
  const auto path = ResolveNoCase(*folder, fileName);
  if (!path || CheckFlagFile(path->string()).kind != FlagLoadResult::Kind::Loaded)
    return std::nullopt;
  return path->string();
}

}  // namespace kes
