/*
 * Checks the real language file against the keys the program uses, in both directions. The
 * languages come from the chooser's list, and each one is then loaded to look up the full set of
 * keys; the raw lines are parsed separately to find sections that match no key. A last test
 * compares a few French texts literally, accents included.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "localisation/LangKeys.h"
#include "localisation/LangLine.h"
#include "localisation/LangList.h"
#include "localisation/LangText.h"
#include "localisation/LangTexts.h"
#include "support/RecordingMessages.h"

namespace kes {
namespace {

// The shipped file lies in resources/LANGUAGE, which serves as the program's folder here.
const std::string kResources = std::string(KES_SOURCE_DIR) + "/resources/";

TEST(ShippedLanguageFile, ListsFourLanguagesWithFlags) {
  test::RecordingMessages messages;
  const LangList list = LoadLangList(kResources, messages);
  ASSERT_EQ(list.Status, LangLoadStatus::Loaded);
  EXPECT_TRUE(messages.shown.empty());
  // Joined as "id=name" and compared as a vector, so the order in which the chooser shows the
  // languages is checked along with the names.
  std::vector<std::string> ids;
  for (const LangListItem& item : list.Items) {
    ids.push_back(item.ID + "=" + item.Name);
    EXPECT_FALSE(item.FlagPath.empty()) << item.ID << " has no flag picture";
  }
  EXPECT_EQ(ids,
            (std::vector<std::string>{"fr=Français", "en=English", "de=Deutsch", "es=Español"}));
}

// A key added to the program without a text in every language fails here.
TEST(ShippedLanguageFile, EveryLanguageHasATextForEveryKey) {
  test::RecordingMessages messages;
  const LangList list = LoadLangList(kResources, messages);
  // With an empty list the loops below would run zero times and the test would pass without
  // checking a single text.
  ASSERT_FALSE(list.Items.empty());
  for (const LangListItem& language : list.Items) {
    LangTexts texts;
    ASSERT_EQ(texts.LoadLangTexts(kResources, language.ID, messages), LangLoadStatus::Loaded);
    for (std::string_view key : AllLangKeys()) {
      const auto text = texts.GetLangText(key);
      // A key whose line has an empty value counts as lacking a text, although the table itself
      // would store it.
      EXPECT_TRUE(text && !text->empty()) << language.ID << " lacks a text for " << key;
    }
  }
}

// A section that no code asks for is a misspelt key or a leftover.
TEST(ShippedLanguageFile, EverySectionIsAKeyOfTheProgram) {
  // The selector section holds language names rather than a text, so it is allowed here by hand
  // instead of through the key list.
  std::set<std::string> known = {"language_selector"};
  for (std::string_view key : AllLangKeys()) {
    // insert reports false for a key already in the set. Keys are compared in folded form, so two
    // that differ in letter case alone count as listed twice.
    EXPECT_TRUE(known.insert(NormaliseLangKey(key)).second) << key << " listed twice";
  }
  test::RecordingMessages messages;
  const LangFileContents file = ReadLanguageFile(kResources, messages);
  ASSERT_EQ(file.Status, LangLoadStatus::Loaded);
  // Works on the raw lines rather than on a loaded table, so a header is checked even when no text
  // follows it.
  for (const std::string& raw : file.Lines) {
    const LangLine line = ParseLangLine(raw);
    if (line.Kind == LangLineKind::Header) {
      EXPECT_TRUE(known.contains(NormaliseLangKey(line.Section))) << "[" << line.Section << "]";
    }
  }
}

TEST(ShippedLanguageFile, FrenchKeepsTheBuiltInCaptions) {
  test::RecordingMessages messages;
  LangTexts fr;
  fr.LoadLangTexts(kResources, "fr", messages);
  EXPECT_EQ(fr.Find("Mainform_Title"), "Kestrelion, V. bêta 0.9");
  EXPECT_EQ(fr.Find("MainForm_btnSDomain"), "Équations domaine S");
  EXPECT_EQ(fr.Find("MainForm_BtnCopyFullCircuit"), "Copier le schéma complet");
  EXPECT_EQ(fr.Find("MainForm_mnuRotate"), "Rotation de 90°");
  EXPECT_EQ(fr.Find("PropForm_Title"), "Édition des propriétés de la pièce");
  EXPECT_EQ(fr.Find("OptionsForm_optNumeric"), "Trouver les valeurs numériques ( Ex.: v1 = 3/s² )");
  const auto help = fr.Find("HelpMsgBox_Prompt");
  ASSERT_TRUE(help);
  // The pair shows that the break marks were really converted: a carriage return is present and no
  // "/n" is left over.
  EXPECT_NE(help->find('\r'), std::string::npos);
  EXPECT_EQ(help->find("/n"), std::string::npos);
}

}  // namespace
}  // namespace kes
