// The full redraws of the canvas and the copy of the schematic.
#include <QAction>
#include <QListWidget>

#include "app/MainForm.h"
#include "app/Session.h"
#include "drawing/CanvasWidget.h"
#include "drawing/QtCanvas.h"
#include "drawing/SchematicCopyImage.h"
#include "export/EquationMath.h"
#include "platform/QtClipboard.h"

namespace kes::gui {

// Puts the canvas back to its on-screen look; CopySchematic needs it because the copy is drawn on
// the same canvas.
void MainForm::RedrawForScreen() {
  canvasView_->Redraw(true);
}

Extent MainForm::RedrawForCopy() {
  const DrawingExtent& drawn = canvasView_->Redraw(false);
  return {drawn.MinX, drawn.MinY, drawn.MaxX, drawn.MaxY};
}

void MainForm::CopySchematic() {
  // The copy look must be drawn before the image is taken from the canvas. The returned extent is
  // not used here; the next line asks the canvas view for it.
  RedrawForCopy();
  QImage picture = SchematicCopyImage(canvas_->Image(), canvasView_->Extent());
  if (!picture.isNull()) {
    // A null picture skips this block, so the clipboard and the last copied picture stay as they
    // were.
    pictToCopy_ = std::move(picture);
    clipboard_->Clear();
    clipboard_->SetImage(pictToCopy_);
  }
  RedrawForScreen();
}

void MainForm::CreateEquationCopyActions() {
  const std::pair<const char*, void (MainForm::*)()> entries[] = {
      {"actCopyLatex", &MainForm::CopyEquationAsLatex},
      {"actCopyMathMl", &MainForm::CopyEquationAsMathMl}};
  for (auto [name, slot] : entries) {
    // The object name is the key by which ApplyMainTexts finds the action among the list's
    // children, so the list must be its parent. Until then the name also serves as its text.
    auto* action = new QAction(QString::fromLatin1(name), eqList_);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    eqList_->addAction(action);
  }
  eqList_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

namespace {

// The equation of the list's selected row in the last result, or nothing.
const EquationItem* SelectedEquation(const QListWidget& list, const Session& session) {
  const QListWidgetItem* item = list.currentItem();
  const std::optional<AnalysisResult>& result = session.LastResult();
  // A current item can remain after it is deselected, so both states are checked.
  if (!item || !item->isSelected() || !result) return nullptr;
  const int row = list.row(item);
  // RunAnalysis adds one row per equation in order, so row 2 is equations[2]; with only two
  // equations it is refused.
  if (row < 0 || static_cast<std::size_t>(row) >= result->equations.size()) return nullptr;
  return &result->equations[static_cast<std::size_t>(row)];
}

}  // namespace

void MainForm::CopyEquationAsLatex() {
  if (const EquationItem* item = SelectedEquation(*eqList_, ctx_)) {
    const ExportText latex = EquationLatex(item->equation);
    // This comes before Clear, so a failed conversion leaves the clipboard untouched.
    if (!latex.error.empty()) return;
    clipboard_->Clear();
    clipboard_->SetText(latex.text);
  }
}

void MainForm::CopyEquationAsMathMl() {
  if (const EquationItem* item = SelectedEquation(*eqList_, ctx_)) {
    const ExportText mathMl = EquationMathMlElement(item->equation);
    if (!mathMl.error.empty()) return;
    clipboard_->Clear();
    clipboard_->SetText(mathMl.text);
  }
}

}  // namespace kes::gui
