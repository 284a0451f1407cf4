/*
 * Loads LANGUAGE.INI files from throw-away program folders and checks what reaches the text table.
 * A test writes the file bytes, loads one language, then compares the returned status, the
 * looked-up texts and the messages recorded on the way. The parameterised suites cover the line
 * syntax, a missing file and a file that cannot be used; the last of these also runs the language
 * chooser's reader on the same folder. Other tests cover switching languages, the order in which
 * folders are searched and the longest line accepted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TempAppDir.h"
#include "localisation/LangList.h"
#include "localisation/LangMessages.h"
#include "localisation/LangTexts.h"
#include "support/RecordingMessages.h"

namespace kes {
namespace {

using Lookup = std::pair<std::string, std::optional<std::string>>;

struct TextCase {
  const char* name;
  std::string file;  // bytes of LANGUAGE.INI
  std::string language;
  std::vector<Lookup> lookups;
};

// googletest finds this overload through the argument's namespace and prints the case name in
// failure reports; without it the report would dump the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

// The languages stand in a different order in the first section than in the other two, so a reader
// that went by position instead of by id would return the wrong text.
const std::string kThreeSectionFile =
    "[language_selector]\n"
    "en=English\n"
    "fr=Français\n"
    "[language_icons]\n"
    "fr=fr.png\n"
    "en=en.png\n"
    "[noGround_MsgBox_Prompt]\n"
    "fr=Pas de masse\n"
    "en=No ground\n";

class TextReader : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextReader, StoresTheTextsOfOneLanguage) {
  const TextCase& c = GetParam();
  test::TempAppDir dir;
  dir.Write("LANGUAGE/LANGUAGE.INI", c.file);
  test::RecordingMessages messages;
  LangTexts texts;
  // The status tells whether the file could be read, not whether the language was found: the case
  // with "de" expects Loaded too, and then no text.
  EXPECT_EQ(texts.LoadLangTexts(dir.AppDir(), c.language, messages), LangLoadStatus::Loaded);
  EXPECT_TRUE(messages.shown.empty());
  for (const auto& [key, expected] : c.lookups) {
    EXPECT_EQ(texts.GetLangText(key), expected) << "key \"" << key << "\"";
  }
}

// Case names become part of the test names, so they must be unique and made of letters, digits or
// underscores. Keys are folded before they are compared, hence "[B]" continues "[b]" and its "two"
// loses to the earlier "one". Stripping touches spaces but not tabs: "  x\t " gives "x\t", and a
// tab before "en" makes a different key, so that line gives no text. An empty value is a stored
// text, distinct from the nullopt of an absent key.
INSTANTIATE_TEST_SUITE_P(
    Files, TextReader,
    ::testing::Values(
        TextCase{"OneLanguageOfEachSection",
                 kThreeSectionFile,
                 "en",
                 {{"noground_msgbox_prompt", "No ground"},
                  {"NoGround_MsgBox_Prompt", "No ground"},
                  {"language_icons", "en.png"},
                  {"language_selector", std::nullopt},
                  {"en", std::nullopt}}},
        TextCase{"LanguageIdIgnoresCase",
                 kThreeSectionFile,
                 "FR",
                 {{"noGround_MsgBox_Prompt", "Pas de masse"}}},
        TextCase{"UnknownLanguageGivesNothing",
                 kThreeSectionFile,
                 "de",
                 {{"noGround_MsgBox_Prompt", {}}}},
        TextCase{"LineBreaksInEitherCase",
                 "[a]\nen=Line one/nLine two/NLine three\n",
                 "en",
                 {{"a", "Line one\rLine two\rLine three"}}},
        TextCase{"KeyAndValueStrippedOfSpaces",
                 "[a]\nEN = Some text  \n[b]\nen=Some text\n",
                 "en",
                 {{"a", "Some text"}, {"b", "Some text"}}},
        TextCase{"OnlySpacesAreStripped",
                 "[a]\n\ten=tab before the key\n[b]\nen=  x\t \n",
                 "en",
                 {{"a", std::nullopt}, {"b", "x\t"}}},
        TextCase{"CommentsInEverySection",
                 "% en=top\n[a]\n% en=ignored\n  %en=ignored too\nen=kept\n",
                 "en",
                 {{"a", "kept"}, {"", std::nullopt}}},
        TextCase{"SectionRunsOfSpacesCollapsed",
                 "[Help  MsgBox]\nen=help\n",
                 "en",
                 {{"Help MsgBox", "help"}, {"HELP  MSGBOX", "help"}, {"helpmsgbox", {}}}},
        TextCase{"SpacesInsideBracketsKept",
                 "[ key ]\nen=spaced\n",
                 "en",
                 {{"key", std::nullopt}, {" key ", "spaced"}, {"  KEY  ", "spaced"}}},
        TextCase{"HeaderWithoutClosingBracket", "[abc\nen=x\n", "en", {{"abc", "x"}}},
        TextCase{"TextAfterClosingBracketIgnored",
                 "[abc] trailing words\nen=x\n[a=b]\nen=y\n",
                 "en",
                 {{"abc", "x"}, {"a=b", "y"}}},
        TextCase{"ValueMayContainEquals", "[a]\nen=a=b\n", "en", {{"a", "a=b"}}},
        TextCase{"EmptyValueIsAText", "[a]\nen=\n", "en", {{"a", ""}, {"b", std::nullopt}}},
        TextCase{"FirstValueWins",
                 "[a]\nen=first\nen=second\n[b]\nen=one\n[a]\nen=third\n[B]\nen=two\n",
                 "en",
                 {{"a", "first"}, {"b", "one"}}},
        TextCase{"SelectorLinesNeverTexts",
                 "[language_selector]\nen=English\nx=not a key\n[ language_selector ]\nen=y\n",
                 "en",
                 {{"language_selector", std::nullopt}, {" language_selector ", "y"}}},
        TextCase{"LinesWithoutEqualsIgnored", "[a]\njust words\n\nen=x\n", "en", {{"a", "x"}}},
        TextCase{"CrLfAndLoneCrLineEnds",
                 "[a]\r\nen=crlf\r\n[b]\ren=cr\r[c]\nen=lf",
                 "en",
                 {{"a", "crlf"}, {"b", "cr"}, {"c", "lf"}}},
        TextCase{"Utf8KeptWithByteOrderMark",
                 "\xEF\xBB\xBF[\xC3\x89quations]\nfr=\xC3\x89quations domaine S\n",
                 "fr",
                 {{"\xC3\xA9quations", "\xC3\x89quations domaine S"},
                  {"\xC3\x89QUATIONS", "\xC3\x89quations domaine S"}}},
        TextCase{"Windows1252ConvertedToUtf8",
                 "[\xC9l\xE8ve]\r\nfr=Caf\xE9 \x80 \x96\r\n",
                 "fr",
                 {{"\xC3\xA9l\xC3\xA8ve", "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x93"}}}),
    [](const ::testing::TestParamInfo<TextCase>& row) { return std::string(row.param.name); });

TEST(LangTextsTable, SwitchingLanguageReloadsFromScratch) {
  test::TempAppDir dir;
  dir.Write("LANGUAGE/LANGUAGE.INI", "[a]\nen=A\nfr=AA\n[b]\nen=B\n");
  test::RecordingMessages messages;
  LangTexts texts;
  texts.LoadLangTexts(dir.AppDir(), "en", messages);
  // Proves that "b" was in the table before the switch; otherwise its absence afterwards would
  // show nothing.
  ASSERT_EQ(texts.Find("b"), "B");
  texts.LoadLangTexts(dir.AppDir(), "FR", messages);
  // The id was passed as "FR" but is reported in its folded form.
  EXPECT_EQ(texts.CurrentLangID(), "fr");
  EXPECT_EQ(texts.Find("a"), "AA");
  // "b" has no French line, so an English "B" left over from the first load would show up here.
  EXPECT_EQ(texts.Find("b"), std::nullopt);
  EXPECT_EQ(TextOrKey(&texts, "b"), "b");
}

// The program's folder may hold the folder and the file in any letter case.
TEST(LangFileLocation, FolderAndFileMatchedWithoutCase) {
  test::TempAppDir dir;
  // Neither name matches the usual capitals, so on a case-sensitive file system opening the fixed
  // path would fail; the folder entries have to be compared without case.
  dir.Write("language/Language.Ini", "[a]\nen=found\n");
  test::RecordingMessages messages;
  LangTexts texts;
  EXPECT_EQ(texts.LoadLangTexts(dir.AppDir(), "en", messages), LangLoadStatus::Loaded);
  EXPECT_EQ(texts.Find("a"), "found");
  EXPECT_TRUE(messages.shown.empty());
}

TEST(LangFileLocation, InstalledDataFolderUsedWhenNothingBesideTheProgram) {
  test::TempAppDir dir;
  // Paths are relative to the "bin" folder that plays the program's folder, so this file lands
  // beside "bin", under "share".
  dir.Write("../share/kestrelion/LANGUAGE/LANGUAGE.INI", "[a]\nen=installed\n");
  // A LANGUAGE folder that lacks the file must not end the search: the choice of location depends
  // on the file, not on the folder.
  dir.Write("LANGUAGE/readme.txt", "a LANGUAGE folder without the file");
  test::RecordingMessages messages;
  LangTexts texts;
  EXPECT_EQ(texts.LoadLangTexts(dir.AppDir(), "en", messages), LangLoadStatus::Loaded);
  EXPECT_EQ(texts.Find("a"), "installed");
}

// Both files are valid and differ in their text alone, so the value of "a" tells which of them was
// read.
TEST(LangFileLocation, FileBesideTheProgramWinsOverInstalledOne) {
  test::TempAppDir dir;
  dir.Write("../share/kestrelion/LANGUAGE/LANGUAGE.INI", "[a]\nen=installed\n");
  dir.Write("LANGUAGE/LANGUAGE.INI", "[a]\nen=beside\n");
  test::RecordingMessages messages;
  LangTexts texts;
  texts.LoadLangTexts(dir.AppDir(), "en", messages);
  EXPECT_EQ(texts.Find("a"), "beside");
}

// The parameter is the path of a decoy file: a wrong name in the right folder, or the right name
// directly in the program's folder. An empty path stands for no decoy at all.
class MissingLanguageFile : public ::testing::TestWithParam<const char*> {};

// Without the file the table stays empty, the fixed message names the folder with this
// platform's separators, and the caller goes on with its own texts.
TEST_P(MissingLanguageFile, ReportedWithTheFolderItBelongsIn) {
  test::TempAppDir dir;
  if (*GetParam()) dir.Write(GetParam(), "x");
  test::RecordingMessages messages;
  LangTexts texts;
  // The installed location gets a folder without the file as well, so both places searched come up
  // empty.
  dir.Write("../share/kestrelion/LANGUAGE/other.txt", "no language file here either");
  EXPECT_EQ(texts.LoadLangTexts(dir.AppDir(), "en", messages), LangLoadStatus::FileMissing);
  EXPECT_EQ(texts.Count(), 0u);
  EXPECT_EQ(TextOrKey(&texts, "MainForm_btnSDomain"), "MainForm_btnSDomain");
  // Stops the test here if no message came, since shown[0] is read below.
  ASSERT_EQ(messages.shown.size(), 1u);
  Message expected;
  expected.text =
      "Cannot find the language file, LANGUAGE.INI; it should be located in "
      "sub-directory \"" +
      dir.AppDir() + "LANGUAGE\".";
  expected.title = "File not found";
  EXPECT_EQ(messages.shown[0], expected);
  // The expected text is built from AppDir itself, so a backslash in that path would pass the
  // comparison above; this check rules it out.
  EXPECT_EQ(dir.AppDir().find('\\'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingLanguageFile,
                         ::testing::Values("LANGUAGE/OTHER.INI", "LANGUAGE.INI", ""));

// The file is put in place by a function rather than given as bytes, because two of the cases need
// a FIFO or a folder under that name. The reason must match the reader's wording exactly, as it is
// compared inside the whole message.
struct UnusableCase {
  const char* name;
  std::function<void(const test::TempAppDir&)> make;  // puts the LANGUAGE.INI in place
  std::string reason;
};

void PrintTo(const UnusableCase& c, std::ostream* os) {
  *os << c.name;
}

void WriteIni(const test::TempAppDir& dir, const std::string& bytes) {
  dir.Write("LANGUAGE/LANGUAGE.INI", bytes);
}

class UnusableLanguageFile : public ::testing::TestWithParam<UnusableCase> {};

// Both readers name the file and the reason in one message each, read no line of it, and leave
// the program its built-in texts: an empty table, and the chooser offers the built-in language.
TEST_P(UnusableLanguageFile, ReportedOnceByEachReaderWithTheBuiltInTextsLeft) {
  // Opening a FIFO for reading would wait for a writer; this test must end either way.
  alarm(60);
  const UnusableCase& c = GetParam();
  test::TempAppDir dir;
  // Also creates the LANGUAGE folder, so it exists before the case puts its own LANGUAGE.INI
  // there.
  dir.Write("LANGUAGE/fr.png", "PNG");
  c.make(dir);
  const Message expected =
      LanguageFileUnreadableMessage(dir.AppDir() + "LANGUAGE/LANGUAGE.INI", c.reason);

  test::RecordingMessages messages;
  LangTexts texts;
  // A file that exists but is refused gives CannotOpen, which callers can tell apart from the
  // FileMissing of an absent one.
  EXPECT_EQ(texts.LoadLangTexts(dir.AppDir(), "en", messages), LangLoadStatus::CannotOpen);
  EXPECT_EQ(texts.Count(), 0u);
  EXPECT_EQ(messages.shown, std::vector<Message>{expected});

  // Emptied between the two readers, so that the comparison below counts the second reader's
  // message alone.
  messages.shown.clear();
  const LangList list = LoadLangList(dir.AppDir(), messages);
  EXPECT_EQ(list.Status, LangLoadStatus::CannotOpen);
  ASSERT_EQ(list.Items.size(), 1u);
  // Several of the refused files begin with valid lines that offer "en"; getting "fr" as the
  // single entry shows that none of those lines was used.
  EXPECT_EQ(list.Items[0].ID, "fr");
  EXPECT_EQ(list.Items[0].Name, BuiltInLanguage().Name);
  EXPECT_EQ(messages.shown, std::vector<Message>{expected});
  alarm(0);
}

// Four valid lines placed ahead of the defect in the oversized cases, and recoded in the UTF-16
// one. A reader that took in lines before refusing the file would then offer English in the
// chooser.
const std::string kGoodStart = "[language_selector]\nen=English\n[language_icons]\nen=fr.png\n";

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableLanguageFile,
    ::testing::Values(
        UnusableCase{"Fifo",
                     [](const test::TempAppDir& d) {
                       std::filesystem::create_directories(d.Root() / "bin/LANGUAGE");
                       // The reader must look at the kind of file before opening it: no process
                       // writes to this FIFO, so a plain blocking open would hang.
                       ASSERT_EQ(mkfifo((d.AppDir() + "LANGUAGE/LANGUAGE.INI").c_str(), 0600), 0);
                     },
                     "it is a FIFO (named pipe), not a regular file"},
        UnusableCase{"Folder",
                     [](const test::TempAppDir& d) {
                       // A folder bearing the file's own name, so matching the name is not enough
                       // to accept the entry.
                       std::filesystem::create_directories(d.Root() / "bin/LANGUAGE/LANGUAGE.INI");
                     },
                     "it is a folder, not a file"},
        UnusableCase{"LargerThanTheLimit",
                     [](const test::TempAppDir& d) {
                       std::string big = kGoodStart;
                       while (big.size() <= kMaxLangFileBytes) big += "% a comment line\n";
                       WriteIni(d, big);
                     },
                     "the file is larger than 4 MB"},
        UnusableCase{"LineLongerThanTheLimit",
                     [](const test::TempAppDir& d) {
                       WriteIni(d, kGoodStart +
                                       "[Title]\nen=" + std::string(kMaxLangLineBytes, 'a') + "\n");
                     },
                     "line 6 is longer than 64 KB"},
        UnusableCase{"Utf16",
                     [](const test::TempAppDir& d) {
                       // FF FE is the little-endian byte order mark, and a zero byte after each
                       // ASCII character completes the encoding. The text therefore holds NUL
                       // bytes too, and the mark must be examined first for this reason to be
                       // given instead of the one for binary data.
                       std::string utf16 = "\xFF\xFE";
                       for (char ch : kGoodStart) utf16 += std::string{ch, '\0'};
                       WriteIni(d, utf16);
                     },
                     "it is UTF-16 text; it must be saved as UTF-8 or Windows-1252 text"},
        UnusableCase{"Binary",
                     [](const test::TempAppDir& d) {
                       // The length is given because the data holds NUL bytes; built from the bare
                       // literal, the string would end after the first 8 of its 16 bytes.
                       WriteIni(d, std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
                     },
                     "it holds NUL bytes, so it is no text file (UTF-16 text or binary data)"},
        UnusableCase{"Empty", [](const test::TempAppDir& d) { WriteIni(d, ""); }, "it is empty"}),
    [](const ::testing::TestParamInfo<UnusableCase>& row) { return std::string(row.param.name); });

TEST(LangFileLocation, ALineAtTheLimitIsRead) {
  test::TempAppDir dir;
  // "en=" takes 3 bytes, so the line is exactly as long as the limit allows. The CR and LF that
  // end it must not count towards its length, or the file would be refused.
  const std::string text(kMaxLangLineBytes - 3, 'a');
  dir.Write("LANGUAGE/LANGUAGE.INI", "[Title]\r\nen=" + text + "\r\n");
  test::RecordingMessages messages;
  LangTexts texts;
  EXPECT_EQ(texts.LoadLangTexts(dir.AppDir(), "en", messages), LangLoadStatus::Loaded);
  EXPECT_EQ(texts.GetLangText("title"), text);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(LangFileLocation, AppDirIsTheExecutablesFolder) {
  const std::string dir = AppDir();
  ASSERT_FALSE(dir.empty());
  // Callers append names directly to this path, as the next check does, so the closing slash is
  // part of the contract.
  EXPECT_EQ(dir.back(), '/');
  // Ties the test to the name of the test executable: renaming that program means changing this
  // string too.
  EXPECT_TRUE(std::filesystem::exists(dir + "kestrelion_core_tests"));
}

}  // namespace
}  // namespace kes
