// Feeds arbitrary bytes, as the language file beside the program, to both of its readers: the
// chooser's list of languages with their flags and the texts of each listed language. Flag
// files of several kinds lie in the folder: pictures, a text file, a subfolder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "localisation/LangList.h"
#include "localisation/LangText.h"
#include "localisation/LangTexts.h"
#include "localisation/TextEncoding.h"
#include "support/FuzzChecks.h"

namespace {

namespace fs = std::filesystem;

// Pictures by extension, like a toolkit that reads the header would tell them apart.
class FakeFlags final : public kes::IFlagImages {
 public:
  bool Has(std::string_view id) const override { return ids.count(std::string(id)) > 0; }
  kes::FlagLoadResult Add(std::string_view id, const std::string& path) override {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
      return {kes::FlagLoadResult::Kind::Failed, 75, "Path/File access error"};
    const std::string ext = kes::LowerCaseText(fs::path(path).extension().string());
    if (ext != ".png") return {kes::FlagLoadResult::Kind::NotAPicture, 0, {}};
    ids.insert(std::string(id));
    return {};
  }
  std::set<std::string> ids;
};

const fs::path& AppFolder() {
  static const fs::path dir = [] {
    char pattern[] = "/tmp/kes-lang-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    const fs::path app(made);
    fs::create_directories(app / "LANGUAGE" / "Flags");
    for (const char* name : {"fr.png", "EN.PNG", "notes.txt", "Flags/de.png"})
      std::ofstream(app / "LANGUAGE" / name) << "x";
    return app;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& app = AppFolder();
  {
    std::ofstream out(app / "LANGUAGE" / "LANGUAGE.INI", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kes::SilentMessageService messages;
  FakeFlags flags;
  const std::string appDir = app.string();
  const kes::LangList list = kes::LoadLangList(appDir, messages, &flags);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (list.Status != kes::LangLoadStatus::Loaded) {
    // Only bytes that are no language file are refused, and they leave the built-in language.
    bool longLine = false;
    for (const std::string& line : kes::SplitLangLines(kes::DecodeLangFileBytes(bytes)))
      longLine = longLine || line.size() > kes::kMaxLangLineBytes;
    if (kes::RefusedLangFileBytes(bytes).empty() && !longLine && size <= kes::kMaxLangFileBytes)
      kes::fuzz::Fail("the language file was not read");
    if (list.Items.size() != 1 || list.Items[0].ID != kes::kBuiltInLanguageID)
      kes::fuzz::Fail("a refused file does not leave the built-in language");
    return 0;
  }
  std::set<std::string> seen;
  for (const kes::LangListItem& item : list.Items) {
    if (!seen.insert(item.ID).second) kes::fuzz::Fail("a language listed twice", item.ID);
    if (kes::LowerCaseText(item.ID) != item.ID)
      kes::fuzz::Fail("an identifier not lowercased", item.ID);
    if (!item.FlagPath.empty() && !flags.Has(item.ID))
      kes::fuzz::Fail("a flag shown that was never loaded", item.FlagPath);
  }
  const kes::LangList plain = kes::LoadLangList(appDir, messages);
  if (plain.Items.size() != list.Items.size())
    kes::fuzz::Fail("the image list changes the languages");
  int read = 0;
  for (const kes::LangListItem& item : list.Items) {
    if (++read > 4) break;
    kes::LangTexts texts;
    texts.LoadLangTexts(appDir, item.ID, messages);
    (void)texts.GetLangText("MainForm_Title");
    (void)kes::FindFlagFile(appDir, item.FlagFile);
  }
  return 0;
}
