#pragma once

#include <QObject>
#include <QPoint>
#include <QRegion>
#include <QVector>
#include <array>
#include <memory>

#include "editor/EditorView.h"

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QStatusBar;
class QWidget;

namespace kes {
class Session;
class SchematicEditor;
}  // namespace kes

namespace kes::gui {

class CanvasWidget;
class Element;
class ElementBox;

// Connects the editor's state machine to the main window's widgets and implements its view.
//
// The main window hands over, all owned by the window:
//   canvas        the CanvasWidget showing Picture1 at its zoom (it hands on canvas pixels);
//   viewport      FixedPicture1, the widget the canvas scrolls in; its visible area is its
//                 inner size less the scroll bars when these lie inside it;
//   hScroll/vScroll HScroll and VScroll, one step = 8 canvas pixels at every zoom; the window
//                 moves the canvas when their values change;
//   statusBar     StatusBar; the controller adds its two panels;
//   btnScreenShot/btnDelete  captions follow the selection; btnDelete runs Erase, Ctrl+C on the
//                 canvas clicks btnScreenShot (the window copies the schematic);
//   mainWindow    the window: the palette boxes, the drag image and the Escape key live there.
// It creates the sixteen palette boxes (children of mainWindow at their fixed places), the drag
// image and the context menu mnu.
class EditorController final : public QObject, public IEditorView {
  Q_OBJECT
 public:
  EditorController(Session& ctx, CanvasWidget* canvas, QWidget* viewport, QScrollBar* hScroll,
                   QScrollBar* vScroll, QStatusBar* statusBar, QAbstractButton* btnScreenShot,
                   QAbstractButton* btnDelete, QWidget* mainWindow);
  ~EditorController() override;

  SchematicEditor& Editor() { return *editor_; }
  const QVector<ElementBox*>& PaletteBoxes() const { return boxes_; }
  Element* DragImage() const { return dragImage_; }
  QMenu* Menu() const { return menu_; }
  QLabel* StatusPanel(int panel) const { return panel == 1 ? panel1_ : panel2_; }
  // The texts the editor holds in the window, after a change of language: the palette's tool
  // tips, the copy and erase captions for the present selection, and a status panel 1 that
  // would still speak the old language is emptied.
  void ApplyTexts();
  // While set, the context menu does not open and answers with this entry (for tests).
  void SetMenuAnswer(std::optional<MenuCommand> answer, bool scripted = true);

  // IEditorView
  void SetOverlay(Overlay which, const OverlayShape& shape) override;
  void SetPointer(PointerShape shape) override;
  void ShowDragImage(const DragImageInfo& info) override;
  void HideDragImage() override;
  void MoveDragImage(int windowLeft, int windowTop) override;
  double Zoom() const override;
  int ScrollValue(ScrollBar bar) const override;
  int ScrollMax(ScrollBar bar) const override;
  void SetScrollValue(ScrollBar bar, int value) override;
  int VisibleWidth() const override;
  int VisibleHeight() const override;
  int ViewportWindowLeft() const override;
  int ViewportWindowTop() const override;
  int CanvasWindowLeft() const override;
  int CanvasWindowTop() const override;
  int CanvasWidth() const override;
  int CanvasHeight() const override;
  void RepaintViewport() override;
  void Pause(int milliseconds) override;
  std::optional<MenuCommand> PopupMenu(const MenuEnabled& enabled) override;
  void SetButtonCaptions(const std::string& screenShot, const std::string& erase) override;
  void SetStatusText(int panel, const std::string& text) override;
  void CopySchematic() override;
  void RunPropertiesDialog(PropertiesModel& model) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPalette();
  void ApplyPaletteTips();
  void BuildMenu();
  void HoverAfterDrop(QPoint global);
  void PushOverlay();
  QScrollBar* Bar(ScrollBar bar) const;

  Session& ctx_;
  CanvasWidget* canvas_;
  QWidget* viewport_;
  QScrollBar* hScroll_;
  QScrollBar* vScroll_;
  QStatusBar* statusBar_;
  QAbstractButton* btnScreenShot_;
  QAbstractButton* btnDelete_;
  QWidget* mainWindow_;
  std::unique_ptr<SchematicEditor> editor_;
  QVector<ElementBox*> boxes_;
  Element* dragImage_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* mnuRotate_ = nullptr;
  QAction* mnuFlipH_ = nullptr;
  QAction* mnuFlipV_ = nullptr;
  QAction* mnuDelete_ = nullptr;
  QAction* mnuProp_ = nullptr;
  QLabel* panel1_ = nullptr;
  QLabel* panel2_ = nullptr;
  std::array<OverlayShape, 5> shapes_{};
  QRegion moved_;  // of the viewport, where the drag image was and went since the last repaint
  bool menuScripted_ = false;
  std::optional<MenuCommand> menuAnswer_;
};

}  // namespace kes::gui
