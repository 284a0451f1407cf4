/*
 * Checks the question put before a document is dropped: whether it is asked at all, how it names
 * the document, and what each answer leads to. The message service and texts are fakes held by the
 * fixture, with the answer set in advance and the shown messages kept. Saving is a callback that
 * counts its calls and returns a chosen outcome.
 */
#include "app/UnsavedChanges.h"

#include <gtest/gtest.h>

#include "support/RecordingMessages.h"

namespace kes::test {
namespace {

class UnsavedChangesTest : public ::testing::Test {
 protected:
  UnsavedChangesTest() {
    session.SetMessageService(&messages);
    session.SetTextSource(&texts);
    // The %1 is where the document's name goes, so the tests can compare the complete question.
    texts.texts["UnsavedChanges_MsgBox_Prompt"] = "Save \"%1\"?";
  }
  void Modify() {
    ASSERT_TRUE(session.Parts().AddNew("R", false, 0, 200, 200));
    ASSERT_TRUE(session.Document().Commit("Add R0"));
  }
  bool Ask(bool saveSucceeds) {
    return MayDropDocument(session, [&] {
      ++saves;
      return saveSucceeds;
    });
  }

  RecordingMessages messages;
  FakeTexts texts;
  Session session;
  int saves = 0;
};

TEST_F(UnsavedChangesTest, AnUnmodifiedDocumentGoesWithoutAQuestion) {
  EXPECT_TRUE(Ask(true));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(saves, 0);
}

TEST_F(UnsavedChangesTest, EachAnswerDecidesWhetherTheDocumentMayGo) {
  struct Case {
    MsgAnswer answer;
    bool saveSucceeds;
    bool mayGo;
    int saves;
  };
  const Case cases[] = {
      {MsgAnswer::Save, true, true, 1},
      // A failed save (already told to the user) keeps the document.
      {MsgAnswer::Save, false, false, 1},
      {MsgAnswer::Discard, true, true, 0},
      {MsgAnswer::Cancel, true, false, 0},
  };
  // One modification serves all the cases: the callback only counts and never marks the document
  // clean, so each round must ask again.
  Modify();
  // Only the last part of the path, divider.kcir, is expected in the question.
  session.Document().SetPath("/work/divider.kcir");
  for (const Case& c : cases) {
    messages.shown.clear();
    messages.answers = {c.answer};
    saves = 0;
    EXPECT_EQ(Ask(c.saveSucceeds), c.mayGo) << static_cast<int>(c.answer);
    EXPECT_EQ(saves, c.saves);
    ASSERT_EQ(messages.shown.size(), 1u);
    const Message& asked = messages.shown[0];
    EXPECT_EQ(asked.buttons, MsgButtons::SaveDiscardCancel);
    EXPECT_EQ(asked.text, "Save \"divider.kcir\"?");
  }
}

TEST_F(UnsavedChangesTest, AnUntitledDocumentIsNamedByTheLanguage) {
  Modify();
  messages.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(Ask(true));
  // No text is set for File_Untitled; the expected name is that key in angle brackets.
  EXPECT_EQ(messages.shown.at(0).text, "Save \"<File_Untitled>\"?");
}

}  // namespace
}  // namespace kes::test
