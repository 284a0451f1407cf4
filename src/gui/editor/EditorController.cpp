/*
 * Connects the schematic editor to the Qt widgets, in both directions. Signals of the canvas, the
 * palette boxes and the delete button are translated into the editor's own button, modifier and
 * key codes and passed on; the editor answers through the view methods, which move the drag image,
 * set overlays and scroll bars, and run the menu and the dialog. Positions occur in canvas,
 * viewport and main window coordinates, and the methods here convert between them. Moves of the
 * drag image inside the viewport collect in moved_ until RepaintViewport paints and empties it.
 */
#include "editor/EditorController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QThread>
#include <cmath>

#include "app/Session.h"
#include "drawing/CanvasWidget.h"
#include "drawing/Element.h"
#include "editor/ElementBox.h"
#include "editor/PropForm.h"
#include "editor/SchematicEditor.h"

namespace kes::gui {

namespace {

// For a press or release, which concerns one button; a button the editor has no code for becomes
// 0.
int ButtonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return kLeftButton;
    case Qt::RightButton:
      return kRightButton;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

// For a move, where several buttons may be held: left and middle together give kLeftButton | 4.
int ButtonsCode(Qt::MouseButtons b) {
  int code = 0;
  if (b & Qt::LeftButton) code |= kLeftButton;
  if (b & Qt::RightButton) code |= kRightButton;
  if (b & Qt::MiddleButton) code |= 4;
  return code;
}

int ShiftCode(Qt::KeyboardModifiers m) {
  int code = 0;
  if (m & Qt::ShiftModifier) code |= kShiftMask;
  if (m & Qt::ControlModifier) code |= kCtrlMask;
  if (m & Qt::AltModifier) code |= kAltMask;
  return code;
}

// The key codes the editor knows, from Qt's.
int KeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Escape:
      return kKeyEscape;
    case Qt::Key_Delete:
      return kKeyDelete;
    default:
      // Qt numbers the letter keys as their ASCII capitals, with or without Shift, so R arrives as
      // 82; a key that is not known becomes -1.
      return (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) ? qtKey : -1;
  }
}

}  // namespace

// The editor receives this object as its view in the initialiser list, before the menu, the
// palette and the drag image are built in the body. Its constructor therefore must not call view
// methods that use them.
EditorController::EditorController(Session& ctx, CanvasWidget* canvas, QWidget* viewport,
                                   QScrollBar* hScroll, QScrollBar* vScroll, QStatusBar* statusBar,
                                   QAbstractButton* btnScreenShot, QAbstractButton* btnDelete,
                                   QWidget* mainWindow)
    : QObject(mainWindow),
      ctx_(ctx),
      canvas_(canvas),
      viewport_(viewport),
      hScroll_(hScroll),
      vScroll_(vScroll),
      statusBar_(statusBar),
      btnScreenShot_(btnScreenShot),
      btnDelete_(btnDelete),
      mainWindow_(mainWindow),
      editor_(std::make_unique<SchematicEditor>(ctx.Editing(), *this)) {
  BuildPalette();
  BuildMenu();
  dragImage_ = new Element(mainWindow_);
  dragImage_->setObjectName(QStringLiteral("DragImage"));
  dragImage_->hide();

  if (statusBar_) {
    panel1_ = new QLabel(statusBar_);
    panel1_->setObjectName(QStringLiteral("StatusPanel1"));
    panel2_ = new QLabel(statusBar_);
    panel2_->setObjectName(QStringLiteral("StatusPanel2"));
    statusBar_->addWidget(panel1_, 1);
    statusBar_->addWidget(panel2_, 1);
    panel2_->setText(QString::fromStdString(ctx_.Text("MainForm_StatusAuthors")));
  }

  // The connections below keep this bare pointer, so editor_ must stay the same object for as long
  // as they exist.
  SchematicEditor* ed = editor_.get();
  if (canvas_) {
    // Without tracking, Qt reports moves only while a button is held, and the editor would not
    // learn what the pointer hovers over.
    canvas_->setMouseTracking(true);
    connect(canvas_, &CanvasWidget::MousePressed, this,
            [ed](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
              ed->MouseDown(ButtonCode(b), ShiftCode(m), p.x(), p.y());
            });
    connect(canvas_, &CanvasWidget::MouseMoved, this,
            [ed](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPoint p) {
              ed->MouseMove(ButtonsCode(b), ShiftCode(m), p.x(), p.y());
            });
    connect(canvas_, &CanvasWidget::MouseReleased, this,
            [ed](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
              ed->MouseUp(ButtonCode(b), ShiftCode(m), p.x(), p.y());
            });
    connect(canvas_, &CanvasWidget::MouseDoubleClicked, this,
            [ed](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { ed->DoubleClick(); });
    connect(canvas_, &CanvasWidget::KeyPressed, this, [ed](int key, Qt::KeyboardModifiers m) {
      ed->CanvasKeyDown(KeyCode(key), ShiftCode(m));
    });
  }
  if (btnDelete_) connect(btnDelete_, &QAbstractButton::clicked, this, [ed] { ed->Erase(); });
  // The main window sees Escape before any of its controls.
  if (mainWindow_) qApp->installEventFilter(this);
}

EditorController::~EditorController() {
  // qApp is null once the application object is gone, which can happen before this destructor
  // runs.
  if (qApp) qApp->removeEventFilter(this);
}

// Installed on the application, this sees the events of other windows too. The comparison with
// mainWindow_ leaves a dialog its own Escape, and the cast leaves out receivers that are not
// widgets. A key the editor takes stops here; one it declines goes on to the control that was to
// have it.
bool EditorController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && mainWindow_) {
    auto* w = qobject_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    // Escape, and while a part is dragged from the palette R, X and Y, whatever has the focus.
    const bool windowKey =
        key->key() == Qt::Key_Escape ||
        (editor_->PaletteDragging() &&
         (key->key() == Qt::Key_R || key->key() == Qt::Key_X || key->key() == Qt::Key_Y));
    if (w && w->window() == mainWindow_ && windowKey &&
        editor_->WindowKeyDown(KeyCode(key->key()), ShiftCode(key->modifiers())))
      return true;
  }
  return QObject::eventFilter(watched, event);
}

// Needs editor_ to exist already, since the boxes' signals go straight to it. Each box reports its
// palette index, by which the editor knows the part.
void EditorController::BuildPalette() {
  if (!mainWindow_) return;
  SchematicEditor* ed = editor_.get();
  for (const PaletteEntry& e : Palette()) {
    auto* box = new ElementBox(e.index, QString::fromLatin1(e.partClass), e.rotation, mainWindow_);
    box->setGeometry(e.left, e.top, e.width, e.height);
    connect(box, &ElementBox::Pressed, this, [ed](int i, Qt::MouseButton b, QPoint p) {
      ed->PalettePress(i, ButtonCode(b), p.x(), p.y());
    });
    connect(box, &ElementBox::Moved, this, [ed](int i, Qt::MouseButtons b, QPoint p) {
      ed->PaletteMove(i, ButtonsCode(b), p.x(), p.y());
    });
    // Copied into the handler, as the loop's string is gone by then. The text itself is looked up
    // at each entry, so it follows a change of language; during a drag the status text is left
    // alone.
    const std::string nameKey = std::string("Palette_") + e.partClass;
    connect(box, &ElementBox::Entered, this, [this, nameKey](int) {
      if (!editor_->PaletteDragging()) SetStatusText(1, ctx_.Editing().Text(nameKey));
    });
    // The release goes first, so that a part it places is already there when the canvas is told of
    // the pointer.
    connect(box, &ElementBox::Released, this, [this, ed, box](int i, Qt::MouseButton b, QPoint p) {
      ed->PaletteRelease(i, ButtonCode(b), p.x(), p.y());
      HoverAfterDrop(box->mapToGlobal(p));
    });
    box->show();
    boxes_.push_back(box);
  }
  ApplyPaletteTips();
}

void EditorController::ApplyPaletteTips() {
  for (ElementBox* box : boxes_) {
    const PaletteEntry* e = PaletteBox(box->Index());
    // A box whose index has no palette entry keeps the tip it has.
    if (!e) continue;
    box->setToolTip(
        QString::fromStdString(ctx_.Editing().Text(std::string("Palette_") + e->partClass)));
  }
}

void EditorController::ApplyTexts() {
  ApplyPaletteTips();
  // The label keeps only the finished text, not its key, so it cannot be translated in place; it
  // stays empty until the next text is set.
  if (panel1_) panel1_->clear();
  editor_->RefreshCaptions();
}

void EditorController::HoverAfterDrop(QPoint global) {
  // The press that began the drag holds the pointer on the palette box, so the canvas hears of
  // no move until the pointer moves again; a right press on the new part would find nothing.
  // As the system does when a window changes under a resting pointer, the canvas is told where
  // the pointer rests.
  if (!canvas_ || !viewport_) return;
  const QPoint inViewport = viewport_->mapFromGlobal(global);
  if (!viewport_->rect().contains(inViewport)) return;
  // childAt gives the innermost widget there, or null. Anything but the canvas or a widget inside
  // it means that the pointer does not rest on the canvas, and no move is sent.
  QWidget* hit = viewport_->childAt(inViewport);
  if (hit != canvas_ && !canvas_->isAncestorOf(hit)) return;
  const QPoint onCanvas = canvas_->ToCanvas(canvas_->mapFromGlobal(QPointF(global)));
  // No button and no modifier, so the editor takes this as a plain hover and not as part of a
  // drag.
  editor_->MouseMove(0, 0, onCanvas.x(), onCanvas.y());
}

// The actions are kept in members because PopupMenu enables them before each showing and
// recognises the choice by comparing pointers.
void EditorController::BuildMenu() {
  menu_ = new QMenu(mainWindow_);
  menu_->setObjectName(QStringLiteral("mnu"));
  auto add = [this](const char* name, const QString& caption) {
    QAction* a = menu_->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  mnuRotate_ = add("mnuRotate", QStringLiteral("Rotation de 90°"));
  mnuFlipH_ = add("mnuFlipH", QStringLiteral("Retourner horizontalement"));
  mnuFlipV_ = add("mnuFlipV", QStringLiteral("Retourner verticalement"));
  menu_->addSeparator();
  mnuDelete_ = add("mnuDelete", QStringLiteral("Supprimer"));
  menu_->addSeparator();
  mnuProp_ = add("mnuProp", QStringLiteral("Propriétés ..."));
}

// With scripted true, PopupMenu returns this answer without opening the menu; an empty answer then
// stands for a menu closed without a choice.
void EditorController::SetMenuAnswer(std::optional<MenuCommand> answer, bool scripted) {
  menuScripted_ = scripted;
  menuAnswer_ = answer;
}

// ---- IEditorView ----

void EditorController::SetOverlay(Overlay which, const OverlayShape& shape) {
  // The shape is stored even when there is no canvas to show it on.
  shapes_[static_cast<int>(which)] = shape;
  PushOverlay();
}

// The canvas is given the whole list each time, so an overlay disappears simply by being left out
// when its shape is not visible.
void EditorController::PushOverlay() {
  if (!canvas_) return;
  QVector<OverlayItem> items;
  auto shape = [this](Overlay o) -> const OverlayShape& { return shapes_[static_cast<int>(o)]; };
  if (const OverlayShape& s = shape(Overlay::SelectBorder); s.visible) {
    items.push_back({OverlayItem::Kind::Rectangle, QRect(s.left, s.top, s.width, s.height), QLine(),
                     QColor(255, 128, 128), 2, false});
  }
  if (const OverlayShape& s = shape(Overlay::PartBorder); s.visible) {
    items.push_back({OverlayItem::Kind::Rectangle, QRect(s.left, s.top, s.width, s.height), QLine(),
                     QColor(128, 128, 128), 1, true});
  }
  // The dots take only their corner from the shape, as their size is fixed: a pin dot at left 10
  // covers x = 10 to 16.
  if (const OverlayShape& s = shape(Overlay::PinDot); s.visible) {
    items.push_back({OverlayItem::Kind::FilledCircle, QRect(s.left, s.top, 7, 7), QLine(),
                     QColor(0, 0, 255), 1, false});
  }
  if (const OverlayShape& s = shape(Overlay::TempDot); s.visible) {
    items.push_back({OverlayItem::Kind::FilledCircle, QRect(s.left, s.top, 9, 9), QLine(),
                     QColor(255, 0, 0), 1, false});
  }
  if (const OverlayShape& s = shape(Overlay::TempWire); s.visible) {
    items.push_back({OverlayItem::Kind::Line, QRect(), QLine(s.x1, s.y1, s.x2, s.y2),
                     QColor(255, 0, 0), 1, false});
  }
  canvas_->SetOverlay(items);
}

// A Qt widget with a cursor of its own ignores its parent's, so the window, the canvas and each
// palette box are set one by one.
void EditorController::SetPointer(PointerShape shape) {
  Qt::CursorShape c = shape == PointerShape::NoDrop ? Qt::ForbiddenCursor : Qt::ArrowCursor;
  if (mainWindow_) mainWindow_->setCursor(c);
  if (canvas_) canvas_->setCursor(c);
  for (ElementBox* b : boxes_) b->setCursor(c);
}

// An empty tag marks a palette drag. The parent chosen here also decides how MoveDragImage
// converts positions and whether it records them for repainting.
void EditorController::ShowDragImage(const DragImageInfo& info) {
  // A part moved on the canvas is seen through the viewport; a palette drag floats above the
  // whole window.
  QWidget* parent = !info.tag.empty() && viewport_ ? viewport_ : mainWindow_;
  if (dragImage_->parentWidget() != parent) dragImage_->SetParent(parent);
  dragImage_->SetClass(QString::fromStdString(info.partClass));
  dragImage_->SetRotation(info.rotation);
  dragImage_->SetFlipped(info.flipped);
  dragImage_->SetTag(QString::fromStdString(info.tag));
  // Drawn at the canvas's zoom, so that the image is as large as the part will be.
  dragImage_->SetScale(Zoom());
  dragImage_->raise();
  dragImage_->show();
}

void EditorController::HideDragImage() {
  dragImage_->hide();
}

// The editor gives window coordinates, but a child is placed in its parent's: with the viewport at
// (120, 80) in the window, (300, 200) becomes (180, 120).
void EditorController::MoveDragImage(int windowLeft, int windowTop) {
  QPoint at(windowLeft, windowTop);
  QWidget* parent = dragImage_->parentWidget();
  if (parent && mainWindow_ && parent != mainWindow_)
    at -= parent->mapTo(mainWindow_, QPoint(0, 0));
  // Both the old and the new place are recorded, and before the move, because geometry() gives the
  // new place afterwards. Without the old one, RepaintViewport could leave a trace of the image
  // behind.
  if (parent == viewport_ && dragImage_->isVisible()) {
    moved_ += dragImage_->geometry();
    moved_ += QRect(at, dragImage_->size());
  }
  dragImage_->move(at);
  dragImage_->raise();
}

QScrollBar* EditorController::Bar(ScrollBar bar) const {
  return bar == ScrollBar::Horizontal ? hScroll_ : vScroll_;
}

// A missing bar reads as 0 here and in ScrollMax, which amounts to a view that cannot scroll.
int EditorController::ScrollValue(ScrollBar bar) const {
  QScrollBar* b = Bar(bar);
  return b ? b->value() : 0;
}

int EditorController::ScrollMax(ScrollBar bar) const {
  QScrollBar* b = Bar(bar);
  return b ? b->maximum() : 0;
}

void EditorController::SetScrollValue(ScrollBar bar, int value) {
  if (QScrollBar* b = Bar(bar)) b->setValue(value);
}

double EditorController::Zoom() const {
  return canvas_ ? canvas_->Zoom() : 1.0;
}

// Until the window lays out a viewport, the canvas counts as unscrolled and wholly visible.
// The viewport's pixels are counted in canvas pixels, whole ones only.
int EditorController::VisibleWidth() const {
  if (!viewport_) return CanvasWidth();
  int w = viewport_->contentsRect().width();
  // Only a bar lying inside the viewport takes width from the view. isVisibleTo also answers
  // correctly while the window itself is not shown yet.
  if (vScroll_ && vScroll_->isVisibleTo(viewport_) && viewport_->isAncestorOf(vScroll_))
    w -= vScroll_->width();
  const double zoom = Zoom();
  // A view 500 pixels wide at zoom 1.5 shows 333 whole canvas pixels.
  return zoom == 1.0 ? w : int(std::floor(w / zoom));
}

int EditorController::VisibleHeight() const {
  if (!viewport_) return CanvasHeight();
  int h = viewport_->contentsRect().height();
  if (hScroll_ && hScroll_->isVisibleTo(viewport_) && viewport_->isAncestorOf(hScroll_))
    h -= hScroll_->height();
  const double zoom = Zoom();
  return zoom == 1.0 ? h : int(std::floor(h / zoom));
}

// Measured from inside the viewport's frame. mapTo requires the main window to be an ancestor of
// the widget; without a viewport the canvas's own corner serves instead.
int EditorController::ViewportWindowLeft() const {
  if (viewport_ && mainWindow_) {
    return viewport_->mapTo(mainWindow_, viewport_->contentsRect().topLeft()).x();
  }
  return canvas_ && mainWindow_ ? canvas_->mapTo(mainWindow_, QPoint(0, 0)).x() : 0;
}

int EditorController::ViewportWindowTop() const {
  if (viewport_ && mainWindow_) {
    return viewport_->mapTo(mainWindow_, viewport_->contentsRect().topLeft()).y();
  }
  return canvas_ && mainWindow_ ? canvas_->mapTo(mainWindow_, QPoint(0, 0)).y() : 0;
}

int EditorController::CanvasWindowLeft() const {
  return canvas_ && mainWindow_ ? canvas_->mapTo(mainWindow_, QPoint(0, 0)).x() : 0;
}

int EditorController::CanvasWindowTop() const {
  return canvas_ && mainWindow_ ? canvas_->mapTo(mainWindow_, QPoint(0, 0)).y() : 0;
}

int EditorController::CanvasWidth() const {
  return canvas_ ? canvas_->Canvas().Width() : 0;
}
int EditorController::CanvasHeight() const {
  return canvas_ ? canvas_->Canvas().Height() : 0;
}

void EditorController::RepaintViewport() {
  // A drag step changes only where its image was and now is (a scroll repaints the canvas by
  // itself): that much is painted now, not the whole view.
  if (viewport_ && !moved_.isEmpty()) {
    viewport_->repaint(moved_);
  } else if (viewport_) {
    viewport_->repaint();
  } else if (canvas_) {
    canvas_->repaint();
  }
  // Emptied whichever branch ran, so that the next step starts afresh; an empty region makes the
  // next call paint the whole view.
  moved_ = QRegion();
}

// Blocks the GUI thread, and no events are handled meanwhile. What should be seen during the pause
// must be painted beforehand, as RepaintViewport does with repaint() rather than update().
void EditorController::Pause(int milliseconds) {
  QThread::msleep(milliseconds);
}

// The one menu is used again each time, so every action's state is set anew. That happens before
// the scripted return, so the states are up to date in both cases.
std::optional<MenuCommand> EditorController::PopupMenu(const MenuEnabled& enabled) {
  mnuRotate_->setEnabled(enabled.rotate);
  mnuFlipH_->setEnabled(enabled.flipH);
  mnuFlipV_->setEnabled(enabled.flipV);
  mnuProp_->setEnabled(enabled.properties);
  mnuDelete_->setEnabled(true);
  if (menuScripted_) return menuAnswer_;
  // Waits until the menu closes; the result is null when nothing was chosen, which matches no
  // action and gives an empty answer.
  QAction* chosen = menu_->exec(QCursor::pos());
  if (chosen == mnuRotate_) return MenuCommand::Rotate;
  if (chosen == mnuFlipH_) return MenuCommand::FlipH;
  if (chosen == mnuFlipV_) return MenuCommand::FlipV;
  if (chosen == mnuDelete_) return MenuCommand::Delete;
  if (chosen == mnuProp_) return MenuCommand::Properties;
  return std::nullopt;
}

void EditorController::SetButtonCaptions(const std::string& screenShot, const std::string& erase) {
  if (btnScreenShot_) btnScreenShot_->setText(QString::fromStdString(screenShot));
  if (btnDelete_) btnDelete_->setText(QString::fromStdString(erase));
}

void EditorController::SetStatusText(int panel, const std::string& text) {
  if (QLabel* l = StatusPanel(panel)) l->setText(QString::fromStdString(text));
}

// Goes through the button, so the copy runs whatever is connected to its click; a disabled button
// does nothing.
void EditorController::CopySchematic() {
  if (btnScreenShot_) btnScreenShot_->click();
}

// Returns only when the dialog is closed. It is centred before it shows, within the part of the
// screen that task bars leave free: a 400 x 300 form on a free area of 1920 x 1080 at the origin
// goes to (760, 390).
void EditorController::RunPropertiesDialog(PropertiesModel& model) {
  PropForm form(model, mainWindow_);
  // The dialog opens in the middle of the screen.
  if (QScreen* screen = mainWindow_ ? mainWindow_->screen() : QGuiApplication::primaryScreen())
    form.move(screen->availableGeometry().center() - form.rect().center());
  form.exec();
}

}  // namespace kes::gui
