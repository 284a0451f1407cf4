#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "app/AnalysisButtons.h"
#include "app/CanvasView.h"
#include "app/Layout.h"
#include "localisation/LangTexts.h"
#include "platform/ViewHooks.h"

class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTabBar;
class QFrame;
class QWheelEvent;

namespace kes {
class Session;
struct AnalysisResult;
class ISettingsStore;
class IMessageService;
}  // namespace kes

namespace kes::gui {

class CanvasWidget;
class EditorController;
class QtCanvas;
class SolutionView;
class QtClipboard;

// The program's single main window: the palette, the scrolling canvas, the analysis commands with
// their result view, and the copy, erase, options and help buttons. Controls are placed by the
// layout arithmetic, not by Qt layouts, so that they sit exactly where the layout rules say.
class MainForm : public QWidget, private IViewHooks {
  Q_OBJECT
 public:
  // `appDir` is the folder that holds LANGUAGE/LANGUAGE.INI.
  MainForm(Session& ctx, IMessageService& messages, ISettingsStore& settings, std::string appDir,
           QWidget* parent = nullptr);
  ~MainForm() override;

  // The start-up: the language first (false when the user cancelled the chooser of a first
  // start, and the program must end), then the window is shown and the canvas prepared.
  bool Start();

  bool StartLanguage();
  // Applies the texts of the language in use, fits the buttons to them and lays the window out.
  void ApplyMainTexts();
  // The code tab's caption names the chosen script target.
  void ApplyCodeTabCaption();
  void LayoutMainWindow();
  void LayoutViewport();
  void CopySchematic();
  // Opens the language chooser, as a click on the flag does.
  void ChooseLanguage();
  void ShowOptions();
  void ShowHelp();
  // Runs the analysis as the two analysis buttons do: 0 for the S domain, 1 for DC.
  void RunAnalysis(int mode);
  // Puts the script of the last result, in the chosen target, on the clipboard.
  void CopyCode();
  void CopyGraphicEquation();
  // The selected equation as LaTeX math or as a MathML element, from the equation list's
  // context menu ("actCopyLatex", "actCopyMathMl" on EqList()).
  void CopyEquationAsLatex();
  void CopyEquationAsMathMl();

  Session& Ctx() { return ctx_; }
  LangTexts& Texts() { return texts_; }

  // The widgets the editor drives.
  CanvasWidget* Picture1() const { return picture1_; }
  QtCanvas& Canvas() const { return *canvas_; }
  QWidget* FixedPicture1() const { return fixedPicture1_; }
  QScrollBar* HScroll() const { return hScroll_; }
  QScrollBar* VScroll() const { return vScroll_; }
  QWidget* Corner() const { return corner_; }
  EditorController* Editor() const { return editor_; }
  QStatusBar* StatusBar() const { return statusBar_; }
  // Panels 1 and 2 of the status bar.
  QLabel* StatusPanel(int panel) const;
  QMenu* Menu() const;
  // An entry of the context menu by name: "mnuRotate", "mnuFlipH", "mnuFlipV", "mnuDelete",
  // "mnuProp".
  QAction* MenuAction(const char* name) const;

  QPushButton* btnSDomain() const { return btnSDomain_; }
  QPushButton* btnDCAnalysis() const { return btnDCAnalysis_; }
  QPushButton* btnCopyEQ() const { return btnCopyEQ_; }
  QPushButton* btnCopyGraphEQ() const { return btnCopyGraphEQ_; }
  QPushButton* btnScreenShot() const { return btnScreenShot_; }
  QPushButton* btnDelete() const { return btnDelete_; }
  QPushButton* btnOptions() const { return btnOptions_; }
  QPushButton* btnHelp() const { return btnHelp_; }
  QTabBar* TabStrip() const { return tabStrip_; }
  QListWidget* EqList() const { return eqList_; }
  QPlainTextEdit* FormulaTxtBox() const { return formulaTxtBox_; }
  SolutionView* Solution() const { return solutionView_; }
  QLabel* FlagBox() const { return flagBox_; }
  // The hidden surface of copied pictures: the last schematic or equation put on the clipboard.
  const QImage& PictToCopy() const { return pictToCopy_; }

  // Full redraws of the canvas (the copy one draws on white, without grid or selection colours).
  void RedrawForScreen();

  // The canvas view's zoom, in window pixels per canvas pixel (see app/ViewZoom.h).
  double Zoom() const;
  // Zooms within the limits, keeping the canvas point under `anchor` (a position in the
  // viewport; its visible centre when none) where it is, to within a scroll step.
  void SetZoom(double zoom, std::optional<QPoint> anchor = std::nullopt);
  void ZoomIn();
  void ZoomOut();
  void ZoomActual();
  // Shows the whole drawing, as large as the viewport allows.
  void ZoomFit();
  // The wheel over the viewport: it scrolls vertically, with Shift horizontally, and zooms
  // around the pointer with Ctrl. `pos` is in the viewport.
  void WheelOnViewport(QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPoint pos);
  // The smallest size at which every control is whole, for the captions in use.
  QSize MinimumFormSize() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateEquationCopyActions();
  // IViewHooks, after the canvas view: the drawing is the canvas view's, the buttons are ours.
  void MainButtonsChanged(bool deleteEnabled, bool screenShotEnabled) override;

  void CreateControls();
  void ApplyButtons(const AnalysisButtons& buttons);
  void ShowView(ResultView view);
  // The code view shows the last result's script in the chosen target; false when it is not
  // shown (a refusal, or a script too long to hold as text).
  bool ShowScript(const AnalysisResult& result);
  ViewportMetrics CurrentViewportMetrics() const;
  void OnScrollChanged(bool horizontal, int value);
  void OnScrollDragged(bool horizontal, int value);
  Extent RedrawForCopy();
  bool ApplyLanguageChoice(bool atStart);
  // The session took a new document: the canvas shows it, the results of the old one go.
  void FollowNewDocument();
  void ShowZoomStatus();
  // The wheel's turn not yet taken as whole steps, per axis (high-resolution wheels).
  QPoint wheelRest_;

  Session& ctx_;
  IMessageService& messages_;
  ISettingsStore& settings_;
  std::string appDir_;
  LangTexts texts_;
  std::unique_ptr<QtClipboard> clipboard_;
  std::unique_ptr<QtCanvas> canvas_;
  std::unique_ptr<CanvasView> canvasView_;
  std::size_t documentConnection_ = 0;
  std::size_t resultConnection_ = 0;

  QWidget* fixedPicture1_ = nullptr;
  CanvasWidget* picture1_ = nullptr;
  QScrollBar* hScroll_ = nullptr;
  QScrollBar* vScroll_ = nullptr;
  QWidget* corner_ = nullptr;
  QPushButton* btnSDomain_ = nullptr;
  QPushButton* btnDCAnalysis_ = nullptr;
  QPushButton* btnCopyEQ_ = nullptr;
  QPushButton* btnCopyGraphEQ_ = nullptr;
  QPushButton* btnScreenShot_ = nullptr;
  QPushButton* btnDelete_ = nullptr;
  QPushButton* btnOptions_ = nullptr;
  QPushButton* btnHelp_ = nullptr;
  QTabBar* tabStrip_ = nullptr;
  QFrame* tabPage_ = nullptr;
  QListWidget* eqList_ = nullptr;
  QPlainTextEdit* formulaTxtBox_ = nullptr;
  SolutionView* solutionView_ = nullptr;
  QLabel* flagBox_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  EditorController* editor_ = nullptr;
  QImage pictToCopy_;
  AnalysisButtons buttons_;
  // The tab strip's height at design time; the tab strip control itself is only the tabs.
  int tabStripHeight_ = 153;
};

}  // namespace kes::gui
