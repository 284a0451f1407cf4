/*
 * Tests how the list of languages and their flags is read from LANGUAGE.INI, and which messages
 * the user gets when a flag cannot be used. Each file test builds a temporary program folder, runs
 * the reader on it and compares the items and the recorded messages. A fake image list stands in
 * for the picture loader and decides by file contents, so no real pictures are needed. The last
 * test fixes the wording of the messages themselves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "TempAppDir.h"
#include "localisation/LangList.h"
#include "localisation/LangMessages.h"
#include "support/RecordingMessages.h"

namespace kes {
namespace {

// Decides by the file's contents, as a picture loader would: "PNG" loads, "TEXT" is no picture,
// "LOCKED" fails.
class FakeFlagImages final : public IFlagImages {
 public:
  bool Has(std::string_view id) const override { return images.contains(std::string(id)); }
  // Anything that is neither TEXT nor LOCKED is stored, including a file that cannot be read, as
  // that comes out as empty contents. A failed picture leaves no entry, so Has stays false and a
  // later line for the same language can still supply one.
  FlagLoadResult Add(std::string_view id, const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes == "TEXT") return {FlagLoadResult::Kind::NotAPicture, 0, {}};
    // Both values reappear in the expected messages: the text as a message of its own, the number
    // in the title "Error 70".
    if (bytes == "LOCKED") return {FlagLoadResult::Kind::Failed, 70, "Permission denied"};
    images[std::string(id)] = path;
    return {};
  }
  // Public so that the tests can compare the stored paths with those in the list.
  std::map<std::string, std::string> images;
};

// The part of a list entry that the table compares, with the flag relative to LANGUAGE because the
// temporary folder differs from run to run.
struct Item {
  std::string id;
  std::string name;
  std::string flagFile;  // file name below LANGUAGE, or empty for no flag

  bool operator==(const Item&) const = default;
};

// The test framework finds this by argument lookup and uses it to print items in failures.
void PrintTo(const Item& i, std::ostream* os) {
  *os << i.id << "=" << i.name << " [" << i.flagFile << "]";
}

struct ListCase {
  const char* name;
  std::string file;
  std::map<std::string, std::string> flagFiles;  // LANGUAGE/<name> -> contents
  std::vector<Item> items;
  std::vector<std::string> messages;  // "title|text", LANGUAGE folder written as <L>
};

// Shows the row's name in place of its contents when the test framework prints the parameter.
void PrintTo(const ListCase& c, std::ostream* os) {
  *os << c.name;
}

class ListReader : public ::testing::TestWithParam<ListCase> {};

// Runs one row: writes its files, loads the list, then brings items and messages into the table's
// form, so that both can be compared whole, order included.
TEST_P(ListReader, ListsLanguagesInFileOrderWithTheirFlags) {
  const ListCase& c = GetParam();
  test::TempAppDir dir;
  // The files have to be in place before the list is loaded, as flags are looked up during that
  // call.
  dir.Write("LANGUAGE/LANGUAGE.INI", c.file);
  for (const auto& [name, contents] : c.flagFiles) dir.Write("LANGUAGE/" + name, contents);
  // AppDir ends with a slash, so the folder name is appended directly.
  const std::string folder = dir.AppDir() + "LANGUAGE";
  test::RecordingMessages messages;
  FakeFlagImages images;

  const LangList list = LoadLangList(dir.AppDir(), messages, &images);

  EXPECT_EQ(list.Status, LangLoadStatus::Loaded);
  std::vector<Item> items;
  for (const LangListItem& i : list.Items) {
    std::string flag = i.FlagPath;
    if (!flag.empty()) {
      // A listed flag must lie inside the LANGUAGE folder; the folder and its slash are then cut
      // off to leave the name the table gives.
      EXPECT_EQ(flag.rfind(folder + "/", 0), 0u) << flag;
      flag = flag.substr(folder.size() + 1);
      // The path in the list must be the very one handed to the image list under the same
      // language.
      EXPECT_EQ(images.images[i.ID], i.FlagPath);
    }
    items.push_back({i.ID, i.Name, flag});
  }
  EXPECT_EQ(items, c.items);
  std::vector<std::string> shown;
  for (const Message& m : messages.shown) {
    std::string text = m.text;
    // Replaces the changing folder with the table's <L>; messages that do not name it stay as they
    // are.
    if (auto at = text.find(folder); at != std::string::npos)
      text.replace(at, folder.size(), "<L>");
    shown.push_back(m.title + "|" + text);
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
  }
  EXPECT_EQ(shown, c.messages);
}

// Languages keep the order of language_selector, whatever the order of the icon lines. FR=French
// is dropped because fr is already listed, as ids match without regard to case. A lines starting
// with % is skipped. A missing flag or one that is no picture gives one message, a picture that
// cannot be opened gives two, and the language stays listed without a flag in each case. The row
// names become test names, so they hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, ListReader,
    ::testing::Values(
        ListCase{"FileOrderWithFlags",
                 "[language_selector]\nfr=Français\nEN = English\n[language_icons]\n"
                 "en=en.png\nfr=fr.png\n[MainForm_btnHelp]\nfr=Aide\n",
                 {{"fr.png", "PNG"}, {"en.png", "PNG"}},
                 {{"fr", "Français", "fr.png"}, {"en", "English", "en.png"}},
                 {}},
        ListCase{"LanguageListedTwiceKeepsFirstName",
                 "[language_selector]\nfr=Français\nen=English\nFR=French\n",
                 {},
                 {{"fr", "Français", ""}, {"en", "English", ""}},
                 {}},
        ListCase{"SectionNamesStrippedHere",
                 "[ Language_Selector ]\n% en=comment\nen=English\n[  language_icons]\nen=en.png\n",
                 {{"en.png", "PNG"}},
                 {{"en", "English", "en.png"}},
                 {}},
        ListCase{"FlagNamesMatchedWithoutCase",
                 "[language_selector]\nen=English\n[language_icons]\nen=EN.PNG\n",
                 {{"En.png", "PNG"}},
                 {{"en", "English", "En.png"}},
                 {}},
        ListCase{"MissingFlagReportedAndReadingGoesOn",
                 "[language_selector]\nfr=Français\nen=English\n[language_icons]\n"
                 "fr=gone.png\nen=en.png\n",
                 {{"en.png", "PNG"}},
                 {{"fr", "Français", ""}, {"en", "English", "en.png"}},
                 {"File not found|Cannot find the image file, \"gone.png\"; it should be located "
                  "in sub-directory \"<L>\"."}},
        ListCase{"FileThatIsNoPicture",
                 "[language_selector]\nfr=Français\n[language_icons]\nfr=fr.txt\n",
                 {{"fr.txt", "TEXT"}},
                 {{"fr", "Français", ""}},
                 {"|The image file specified in LANGUAGE.INI, \"fr.txt\", is not a valid image "
                  "file."}},
        ListCase{"PictureThatCannotBeOpened",
                 "[language_selector]\nfr=Français\n[language_icons]\nfr=fr.png\n",
                 {{"fr.png", "LOCKED"}},
                 {{"fr", "Français", ""}},
                 {"|Permission denied",
                  "Error 70|The image file specified in LANGUAGE.INI, \"fr.png\", exists but "
                  "cannot be opened."}},
        // A stored picture blocks later lines for its language; a failed one does not.
        ListCase{"SecondFlagLineOnlyAfterAFailure",
                 "[language_selector]\nfr=Français\nen=English\n[language_icons]\n"
                 "fr=fr.png\nfr=other.png\nen=bad.png\nen=en.png\n",
                 {{"fr.png", "PNG"}, {"other.png", "PNG"}, {"bad.png", "TEXT"}, {"en.png", "PNG"}},
                 {{"fr", "Français", "fr.png"}, {"en", "English", "en.png"}},
                 {"|The image file specified in LANGUAGE.INI, \"bad.png\", is not a valid image "
                  "file."}},
        // Names that lead out of the LANGUAGE folder, or into a folder below it, are never looked
        // up, even where a file of that name exists.
        ListCase{
            "FlagNamesOtherThanPlainFileNamesCountAsMissing",
            "[language_selector]\nfr=Français\nen=English\nde=Deutsch\nes=Español\n"
            "[language_icons]\nfr=../../../../etc/passwd\nen=sub/en.png\nde=/etc/passwd\n"
            "es=..\n",
            {{"sub/en.png", "PNG"}},
            {{"fr", "Français", ""},
             {"en", "English", ""},
             {"de", "Deutsch", ""},
             {"es", "Español", ""}},
            {"File not found|Cannot find the image file, \"../../../../etc/passwd\"; it should "
             "be located in sub-directory \"<L>\".",
             "File not found|Cannot find the image file, \"sub/en.png\"; it should be located "
             "in sub-directory \"<L>\".",
             "File not found|Cannot find the image file, \"/etc/passwd\"; it should be located "
             "in sub-directory \"<L>\".",
             "File not found|Cannot find the image file, \"..\"; it should be located in "
             "sub-directory \"<L>\"."}},
        ListCase{"FlagOfUnlistedLanguageNotShown",
                 "[language_icons]\nde=de.png\n[language_selector]\nen=English\n",
                 {{"de.png", "PNG"}},
                 {{"en", "English", ""}},
                 {}}),
    [](const ::testing::TestParamInfo<ListCase>& row) { return std::string(row.param.name); });

// Nothing is written to the folder, so there is no language file to find. The status tells this
// case apart from a file that was read but lists nothing.
TEST(LangListFile, MissingFileGivesEmptyListAndTheMessage) {
  test::TempAppDir dir;
  test::RecordingMessages messages;
  const LangList list = LoadLangList(dir.AppDir(), messages);
  EXPECT_EQ(list.Status, LangLoadStatus::FileMissing);
  EXPECT_TRUE(list.Items.empty());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], LanguageFileMissingMessage(dir.AppDir()));
}

// With no image list passed, the contents are not looked at: "anything" is no picture, yet the
// file counts as a flag because it exists.
TEST(LangListFile, WithoutImageListExistingFlagFilesCount) {
  test::TempAppDir dir;
  dir.Write(
      "LANGUAGE/LANGUAGE.INI",
      "[language_selector]\nfr=Français\nen=English\n[language_icons]\nfr=fr.png\nen=x.png\n");
  dir.Write("LANGUAGE/fr.png", "anything");
  test::RecordingMessages messages;
  const LangList list = LoadLangList(dir.AppDir(), messages);
  ASSERT_EQ(list.Items.size(), 2u);
  EXPECT_EQ(list.Items[0].FlagPath, dir.AppDir() + "LANGUAGE/fr.png");
  EXPECT_EQ(list.Items[1].FlagPath, "");
  // The name from the file is kept even though no such flag was found; only the path stays empty.
  EXPECT_EQ(list.Items[1].FlagFile, "x.png");
  EXPECT_EQ(messages.shown.size(), 1u);
}

// The main window's flag: the file named by the current language's "language_icons" text.
TEST(LangListFile, FlagFileFoundWithoutCaseWhereTheLanguageFileIs) {
  test::TempAppDir dir;
  // The language file lies in a share folder next to the program folder, not in LANGUAGE below it,
  // so the flag has to be searched for there as well.
  dir.Write("../share/kestrelion/Language/LANGUAGE.INI", "[language_icons]\nfr=FR.png\n");
  dir.Write("../share/kestrelion/Language/fr.PNG", "PNG");
  const auto found = FindFlagFile(dir.AppDir(), "FR.png");
  ASSERT_TRUE(found);
  // The result carries the spelling on disk, not the one asked for, which matters where file names
  // are case-sensitive.
  EXPECT_EQ(std::filesystem::path(*found).filename(), "fr.PNG");
  EXPECT_FALSE(FindFlagFile(dir.AppDir(), "de.png"));
  EXPECT_FALSE(FindFlagFile(dir.AppDir(), ""));
  // This path leads to a file that exists, but a name with folders in it is not accepted as a flag
  // name.
  EXPECT_FALSE(FindFlagFile(dir.AppDir(), "../Language/fr.PNG"));
}

// The fake image list would wait on the FIFO forever if the reader handed it over.
TEST(LangListFile, AFlagThatIsNoRegularFileIsNeverOpened) {
  // If the FIFO were opened, the test would block; the alarm signal then ends the process after 60
  // seconds instead of letting the run hang.
  alarm(60);
  test::TempAppDir dir;
  dir.Write("LANGUAGE/LANGUAGE.INI",
            "[language_selector]\nfr=Français\n[language_icons]\nfr=fr.png\n");
  // Opening a FIFO for reading waits until something opens it for writing, and nothing does here.
  // It bears the very name the language file asks for, so only its file type can rule it out.
  ASSERT_EQ(mkfifo((dir.AppDir() + "LANGUAGE/fr.png").c_str(), 0600), 0);
  test::RecordingMessages messages;
  FakeFlagImages images;
  const LangList list = LoadLangList(dir.AppDir(), messages, &images);
  ASSERT_EQ(list.Items.size(), 1u);
  EXPECT_EQ(list.Items[0].FlagPath, "");
  EXPECT_TRUE(images.images.empty());
  // The entry exists, so it is reported as no valid picture rather than as a missing file.
  EXPECT_EQ(messages.shown, std::vector<Message>{FlagNotPictureMessage("fr.png")});
  EXPECT_FALSE(FindFlagFile(dir.AppDir(), "fr.png"));
  // Cancels the pending alarm, which would otherwise end the process during a later test.
  alarm(0);
}

// The first function is given the program folder and adds LANGUAGE itself, while the one for flags
// is given the LANGUAGE folder. An empty title is intended for a file that is no picture; the
// table rows above show it as a message starting with the bar.
TEST(LangMessageTexts, FixedTextsWithQuotedNames) {
  EXPECT_EQ(LanguageFileMissingMessage("/opt/prog").text,
            "Cannot find the language file, LANGUAGE.INI; it should be located in sub-directory "
            "\"/opt/prog/LANGUAGE\".");
  EXPECT_EQ(FlagFileMissingMessage("fr.bmp", "/opt/prog/LANGUAGE").text,
            "Cannot find the image file, \"fr.bmp\"; it should be located in sub-directory "
            "\"/opt/prog/LANGUAGE\".");
  EXPECT_EQ(FlagFileMissingMessage("fr.bmp", "/x").title, "File not found");
  EXPECT_EQ(FlagNotPictureMessage("fr.bmp").title, "");
  const Message unreadable =
      LanguageFileUnreadableMessage("/opt/prog/LANGUAGE/LANGUAGE.INI", "it is empty");
  EXPECT_EQ(unreadable.text,
            "Cannot read the language file, \"/opt/prog/LANGUAGE/LANGUAGE.INI\": it is empty. The "
            "built-in texts are used instead.");
  EXPECT_EQ(unreadable.title, "File error");
}

}  // namespace
}  // namespace kes
