// The analysis commands of the main window and their result view.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

#include "app/MainForm.h"
#include "app/ScriptView.h"
#include "app/Session.h"
#include "app/SessionAnalysis.h"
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
  const bool code = view == ResultView::Code;
  formulaTxtBox_->setVisible(code);
  eqList_->setVisible(!code);
}

void MainForm::RunAnalysis(int mode) {
  formulaTxtBox_->clear();
  eqList_->clear();
  ApplyButtons(ButtonsDuringRun());
  // The cleared views and the disabled buttons are seen before the window stops responding.
  repaint();
  QThread::msleep(100);
  ctx_.Mode = static_cast<AnalysisMode>(mode);
  // The run's message or warnings are shown as it ends, before its results.
  const AnalysisResult result = ExtractEquations(ctx_);
  const ScriptView script = ScriptViewFor(ctx_, result);
  if (script.shown) formulaTxtBox_->setPlainText(DisplayText(result.code));
  for (const EquationItem& item : result.equations)
    eqList_->addItem(QString::fromStdString(item.equation));
  ApplyButtons(ButtonsAfterRun(result.copyEnabled && script.shown));
  if (script.message) ctx_.Show(script.message->Box());
}

void MainForm::CopyCode() {
  // The script goes out with the CR LF line ends it was written with.
  QString text = formulaTxtBox_->toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  clipboard_->Clear();
  clipboard_->SetText(text.toStdString());
}

void MainForm::CopyGraphicEquation() {
  QListWidgetItem* item = eqList_->currentItem();
  if (!item || !item->isSelected()) return;
  const QImage picture = TypesetEquationImage(item->text().toStdString(), messages_);
  if (picture.isNull()) return;
  pictToCopy_ = picture;
  clipboard_->Clear();
  clipboard_->SetImage(pictToCopy_);
}

}  // namespace kes::gui
