// The analysis commands of the main window and their result view.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QThread>

#include "app/MainForm.h"
#include "app/ScriptChoice.h"
#include "app/ScriptView.h"
#include "app/Session.h"
#include "app/SessionAnalysis.h"
#include "app/SolutionView.h"
#include "platform/QtClipboard.h"
#include "platform/QtMessageService.h"
#include "typeset/EquationPicture.h"

namespace kes::gui {

void MainForm::ApplyButtons(const AnalysisButtons& buttons) {
  buttons_ = buttons;
  btnSDomain_->setEnabled(buttons.SDomain);
  btnDCAnalysis_->setEnabled(buttons.DCAnalysis);
  btnCopyEQ_->setEnabled(buttons.CopyEQ);
  btnCopyGraphEQ_->setEnabled(buttons.CopyGraphEQ);
}

void MainForm::ShowView(ResultView view) {
  formulaTxtBox_->setVisible(view == ResultView::Code);
  eqList_->setVisible(view == ResultView::EquationList);
  solutionView_->setVisible(view == ResultView::Solution);
  if (view == ResultView::Solution) solutionView_->Shown();
}

void MainForm::RunAnalysis(int mode) {
  formulaTxtBox_->clear();
  eqList_->clear();
  solutionView_->Reset();
  ApplyButtons(ButtonsDuringRun());
  // The cleared views and the disabled buttons are seen before the window stops responding.
  repaint();
  QThread::msleep(100);
  ctx_.Mode = static_cast<AnalysisMode>(mode);
  // The run's message or warnings are shown as it ends, before its results. The session keeps
  // the result, with each equation parsed, for whoever reads it next; the classic script is
  // written whatever the target, so that choosing classic later shows it.
  AnalysisOptions options;
  options.keepParsed = true;
  AnalysisResult result = ExtractEquations(ctx_, options);
  for (const EquationItem& item : result.equations)
    eqList_->addItem(QString::fromStdString(item.equation));
  const bool copyEnabled = result.copyEnabled;
  ctx_.SetLastResult(std::move(result));
  if (ctx_.Target != ScriptTarget::Classic) {
    ApplyButtons(ButtonsAfterRun(copyEnabled && ShowScript(*ctx_.LastResult())));
  } else {
    const AnalysisResult& kept = *ctx_.LastResult();
    const ScriptView script = ScriptViewFor(ctx_, kept);
    if (script.shown) formulaTxtBox_->setPlainText(DisplayText(kept.code));
    ApplyButtons(ButtonsAfterRun(copyEnabled && script.shown));
    if (script.message) ctx_.Show(script.message->Box());
  }
  // The solution tab, when open, solves the new result at once.
  if (ViewForTab(tabStrip_->currentIndex()) == ResultView::Solution) solutionView_->Shown();
}

bool MainForm::ShowScript(const AnalysisResult& result) {
  if (ctx_.Target == ScriptTarget::Classic) {
    const ScriptView script = ScriptViewFor(ctx_, result);
    if (script.shown) formulaTxtBox_->setPlainText(DisplayText(result.code));
    if (script.message) ctx_.Show(script.message->Box());
    return script.shown;
  }
  const std::string text = LastScript(ctx_);
  // A script this long is not held by the view; the equations stay in the list.
  if (text.size() > kScriptTextLimit) return false;
  formulaTxtBox_->setPlainText(DisplayText(text));
  return !text.empty();
}

void MainForm::CopyCode() {
  const std::optional<AnalysisResult>& result = ctx_.LastResult();
  if (!result) return;
  // The script goes out with the CR LF line ends it was written with, as the code view shows it.
  QString text = DisplayText(LastScript(ctx_));
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  clipboard_->Clear();
  clipboard_->SetText(text.toStdString());
}

void MainForm::CopyGraphicEquation() {
  QListWidgetItem* item = eqList_->currentItem();
  const std::optional<AnalysisResult>& result = ctx_.LastResult();
  if (!item || !item->isSelected() || !result) return;
  const int row = eqList_->row(item);
  if (row < 0 || static_cast<std::size_t>(row) >= result->equations.size()) return;
  const QImage picture = TypesetEquationImage(result->equations[row].equation, messages_);
  if (picture.isNull()) return;
  pictToCopy_ = picture;
  clipboard_->Clear();
  clipboard_->SetImage(pictToCopy_);
}

}  // namespace kes::gui
