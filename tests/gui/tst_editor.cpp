/*
 * Drives the schematic editor with synthetic mouse and key events and checks the parts, nodes,
 * overlay and status text that result. Every test builds its own Window, so no parts or wires
 * carry over from one to the next. Most start by dropping a part from the palette, then click,
 * drag or open a menu on the canvas at points worked out from where that part landed. Events are
 * delivered synchronously, so a check can follow the event directly without running the event
 * loop.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include "app/CanvasView.h"
#include "app/Session.h"
#include "drawing/CanvasWidget.h"
#include "drawing/Element.h"
#include "editor/EditorController.h"
#include "editor/ElementBox.h"
#include "editor/PropForm.h"
#include "editor/SchematicEditor.h"

using namespace kes;
using namespace kes::gui;

namespace {

// A stand-in main window with the widgets the controller is given: a viewport at (0, 64)
// holding the canvas and both scroll bars, a status bar and the two buttons.
struct Window {
  // Declaration order matters: view takes ctx and canvas, and the widgets below take canvas and
  // main, so what is used must be declared first. Destruction runs backwards, so main deletes its
  // child widgets while the canvas and session they refer to still exist.
  Session ctx;
  QtCanvas canvas{1153, 865};
  CanvasView view{ctx, canvas};
  QWidget main;
  QWidget* viewport = new QWidget(&main);
  CanvasWidget* canvasWidget = new CanvasWidget(canvas, viewport);
  QScrollBar* hScroll = new QScrollBar(Qt::Horizontal, viewport);
  QScrollBar* vScroll = new QScrollBar(Qt::Vertical, viewport);
  QStatusBar* status = new QStatusBar(&main);
  QPushButton* btnScreenShot = new QPushButton(&main);
  QPushButton* btnDelete = new QPushButton(&main);
  EditorController* controller = nullptr;

  Window() {
    ctx.SetViewHooks(&view);
    main.resize(1000, 760);
    viewport->setGeometry(0, 64, 716, 616);
    hScroll->setGeometry(0, 600, 700, 16);
    vScroll->setGeometry(700, 0, 16, 600);
    status->setGeometry(0, 700, 1000, 24);
    btnScreenShot->setGeometry(600, 8, 120, 30);
    btnDelete->setGeometry(740, 8, 120, 30);
    controller = new EditorController(ctx, canvasWidget, viewport, hScroll, vScroll, status,
                                      btnScreenShot, btnDelete, &main);
    main.show();
  }
  // view is destroyed before ctx, so the hook is taken out first and the session is not left with
  // a dangling pointer.
  ~Window() { ctx.SetViewHooks(nullptr); }

  // Looks a box up by its own Index(), not by its position in the list; an unknown index gives
  // null.
  ElementBox* Box(int index) {
    for (ElementBox* b : controller->PaletteBoxes()) {
      if (b->Index() == index) return b;
    }
    return nullptr;
  }

  // button is the one that changed and buttons is what is held afterwards, so a drag move passes
  // NoButton with LeftButton held. The event goes straight to w without hit testing, so pos may
  // lie outside it, just as for a widget that has grabbed the mouse.
  static void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                   Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  // Drags from palette box `index` to a canvas point, as the mouse does while the button is held
  // on the box.
  void DropFromPalette(int index, QPoint canvasPoint) {
    ElementBox* box = Box(index);
    // Going through the window takes in the viewport's offset and any scrolling. With the canvas
    // unscrolled, (100, 100) is (100, 164) in the window, and for box 8 at (296, 8) that is (-196,
    // 156) on the box. The subtraction relies on box positions being in window coordinates.
    QPoint inWindow = canvasWidget->mapTo(&main, canvasPoint);
    QPoint onBox = inWindow - box->pos();
    Send(box, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    Send(box, QEvent::MouseMove, onBox, Qt::NoButton, Qt::LeftButton);
    Send(box, QEvent::MouseButtonRelease, onBox, Qt::LeftButton, Qt::NoButton);
  }

  void Click(QPoint p) {
    Send(canvasWidget, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    Send(canvasWidget, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Send(canvasWidget, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  }
};

}  // namespace

class TestEditor : public QObject {
  Q_OBJECT
 private slots:
  void paletteHasSixteenBoxesAtTheirPlaces() {
    Window w;
    QCOMPARE(w.controller->PaletteBoxes().size(), 16);
    ElementBox* r = w.Box(8);
    QCOMPARE(r->geometry(), QRect(296, 8, 45, 23));
    QCOMPARE(r->Symbol()->Class(), QStringLiteral("R"));
    QCOMPARE(w.Box(12)->Symbol()->Rotation(), 90);
  }

  void dropsAResistorFromThePalette() {
    Window w;
    w.DropFromPalette(8, QPoint(100, 100));
    QCOMPARE(w.ctx.Parts().Count(), 1);
    clsPart& r = w.ctx.Parts().Item(1);
    QCOMPARE(r.Key, std::string("R0"));
    // The pointer's 100 goes to the grid line at 104, and the symbol of 39 x 25 is centred there:
    // 104 - 19 = 85 and 104 - 12 = 92.
    QCOMPARE(r.Left, 85);
    QCOMPARE(r.Top, 92);
    QVERIFY(!w.controller->DragImage()->isVisible());
    QVERIFY(w.btnDelete->isEnabled());
  }

  void dropsWhereThePointerIsOnAScrolledCanvas() {
    Window w;
    w.hScroll->setRange(0, 10);
    w.hScroll->setValue(1);
    // Only the widget's position shifts the picture here; mapTo picks it up, so the same canvas
    // point must give the same 85 and 92 as without scrolling.
    w.canvasWidget->move(-9, -1);  // one step scrolled, and the canvas's border
    w.DropFromPalette(8, QPoint(100, 100));
    QCOMPARE(w.ctx.Parts().Count(), 1);
    QCOMPARE(w.ctx.Parts().Item(1).Left, 85);
    QCOMPARE(w.ctx.Parts().Item(1).Top, 92);
  }

  void drawsAWireBetweenTwoPins() {
    Window w;
    w.DropFromPalette(8, QPoint(100, 100));
    w.DropFromPalette(8, QPoint(200, 100));
    // The clicks must hit pins. R0 lies at 85, 92 and its "+" is 35 right and 12 down, at (120,
    // 104). R1 is centred on 200, so its left edge is 181 and its "-", 3 right and 12 down, is at
    // (184, 104).
    w.Click(QPoint(120, 104));
    QVERIFY(w.ctx.Editor().DrawingWire);
    QVERIFY(!w.canvasWidget->Overlay().isEmpty());
    w.Click(QPoint(184, 104));
    QVERIFY(!w.ctx.Editor().DrawingWire);
    QCOMPARE(w.ctx.Nodes().Count(), 1);
    // The wire is on the canvas picture in blue.
    QCOMPARE(w.canvas.Image().pixelColor(150, 104), QColor(0, 0, 255));
    Window::Send(w.canvasWidget, QEvent::MouseMove, QPoint(150, 104), Qt::NoButton, Qt::NoButton);
    QCOMPARE(w.controller->StatusPanel(2)->text(),
             QStringLiteral("StartPin: R0.+; EndPin: R1.-; Segment 1"));
  }

  void escapeOnTheWindowCancelsTheWire() {
    Window w;
    w.DropFromPalette(8, QPoint(100, 100));
    w.Click(QPoint(120, 104));
    QVERIFY(w.ctx.Editor().DrawingWire);
    // The key goes to a button rather than the canvas, so the cancel has to work whichever widget
    // of the window receives it. The pin where the wire began must end up free again.
    QTest::keyClick(w.btnDelete, Qt::Key_Escape);
    QVERIFY(!w.ctx.Editor().DrawingWire);
    QVERIFY(!w.ctx.Parts().Item(1).Pins.Item("+").Connected());
  }

  void doubleClickOpensAndConfirmsTheProperties() {
    Window w;
    w.DropFromPalette(8, QPoint(100, 100));
    bool seen = false;
    // The dialog blocks inside the double click's sendEvent, so its answers are queued beforehand
    // and run in the dialog's own event loop. A failed QVERIFY in the lambda leaves just the
    // lambda; seen stays false and the test then fails below.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<PropForm*>(QApplication::activeModalWidget());
      QVERIFY(form);
      seen = true;
      form->PropertyValue(0)->setText(QStringLiteral(" Rin "));
      form->PropertyValue(1)->setText(QStringLiteral("2200"));
      QTest::mouseClick(form->BtnOK(), Qt::LeftButton);
    });
    Window::Send(w.canvasWidget, QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(100, 100),
                    w.canvasWidget->mapToGlobal(QPointF(100, 100)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w.canvasWidget, &dbl);
    QVERIFY(seen);
    // The name was typed as " Rin " and is found as "Rin", so the surrounding blanks must be
    // trimmed on confirming.
    QVERIFY(w.ctx.Parts().Find("Rin"));
    QCOMPARE(w.ctx.Parts().Find("Rin")->Values.Item("resistance").Value, std::string("2200"));
  }

  void movesAFreePartThroughTheViewport() {
    Window w;
    w.DropFromPalette(8, QPoint(100, 100));
    Window::Send(w.canvasWidget, QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton);
    Window::Send(w.canvasWidget, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton,
                 Qt::LeftButton);
    QVERIFY(w.controller->DragImage()->isVisible());
    QCOMPARE(w.controller->DragImage()->parentWidget(), w.viewport);
    // The drag image is a child of the viewport, and the canvas sits at the viewport's origin
    // here, so both use the same coordinates.
    QCOMPARE(w.controller->DragImage()->pos(), QPoint(85, 92));
    Window::Send(w.canvasWidget, QEvent::MouseMove, QPoint(150, 130), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(w.controller->DragImage()->pos(), QPoint(152 - 19, 136 - 12));
    Window::Send(w.canvasWidget, QEvent::MouseButtonRelease, QPoint(150, 130), Qt::LeftButton,
                 Qt::NoButton);
    QVERIFY(!w.controller->DragImage()->isVisible());
    QCOMPARE(w.ctx.Parts().Item(1).Left, 152 - 19);
    QCOMPARE(w.ctx.Parts().Item(1).Top, 136 - 12);
  }

  void menuRotatesAFreePart() {
    Window w;
    w.DropFromPalette(12, QPoint(200, 200));
    // The answer has to be in place before the right press, which handles the menu before it
    // returns. Box 12 supplies a part at 90 degrees, so one rotation gives 180.
    w.controller->SetMenuAnswer(MenuCommand::Rotate);
    Window::Send(w.canvasWidget, QEvent::MouseMove, QPoint(200, 200), Qt::NoButton, Qt::NoButton);
    Window::Send(w.canvasWidget, QEvent::MouseButtonPress, QPoint(200, 200), Qt::RightButton,
                 Qt::RightButton);
    QCOMPARE(w.ctx.Parts().Item(1).Rotation(), 180);
  }
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
