/*
 * Decides whether the open document may be given up, asking the user when it has unsaved changes.
 */
#include "app/UnsavedChanges.h"

#include "app/DocumentFiles.h"

namespace kes {

bool MayDropDocument(Session& session, const std::function<bool()>& save) {
  const SchematicDocument& document = session.Document();
  if (!document.IsModified()) return true;
  Message question;
  const std::string name =
      document.Path().empty() ? session.Text("File_Untitled") : document.Path().filename().string();
  question.text = FillText(session.Text("UnsavedChanges_MsgBox_Prompt"), {name});
  question.title = session.Text("UnsavedChanges_MsgBox_Title");
  question.icon = MsgIcon::Exclamation;
  question.buttons = MsgButtons::SaveDiscardCancel;
  switch (session.Show(question)) {
    case MsgAnswer::Save:
      // The answer is the save's own: one that failed or was called off keeps the document open.
      return save();
    case MsgAnswer::Discard:
      return true;
    // Cancel, like any answer not handled above, keeps the document.
    default:
      return false;
  }
}

}  // namespace kes
