/*
 * Runs palette drops, wiring and key handling through a complete MainForm, with messages and
 * settings replaced by in-memory helpers. Every test gets a fresh form from Start, then Drop and
 * Click turn canvas points into events on the palette boxes and on Picture1. The expected
 * positions are canvas coordinates, so they hold wherever the window's layout and scrolling have
 * put the canvas.
 */
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QtTest>
#include <memory>

#include "ShellTestSupport.h"
#include "app/MainForm.h"
#include "app/Session.h"
#include "drawing/CanvasWidget.h"
#include "drawing/Element.h"
#include "editor/EditorController.h"
#include "editor/ElementBox.h"
#include "editor/SchematicEditor.h"

using kes::gui::ElementBox;
using kes::gui::MainForm;

// The editor inside the real main window: palette drops land where the pointer is over the
// canvas, whatever the window did to place and scroll it.
class TestEditorMainForm : public QObject {
  Q_OBJECT

  struct Bench {
    // The form is given references to the three objects above it, so it is declared last and
    // destroyed first.
    kes::Session ctx;
    kes::test::RecordingMessages messages;
    kes::test::MemorySettings settings;
    std::unique_ptr<MainForm> form;
  };

  // Returns null when the form does not start, and callers check for it: QVERIFY cannot be used
  // here because it returns without a value. The bench lives on the heap, so the addresses given
  // to the form stay valid when it is handed over.
  static std::unique_ptr<Bench> Start() {
    auto b = std::make_unique<Bench>();
    // The language is stored before the form is made, so that it is there when the form starts.
    b->settings.Set("KESTRELION", "Language", "LanguageID", "en");
    b->form =
        std::make_unique<MainForm>(b->ctx, b->messages, b->settings, kes::test::BuiltAppDir());
    if (!b->form->Start()) return nullptr;
    return b;
  }

  static void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                   Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  static void Drop(Bench& b, int boxIndex, QPoint canvasPoint) {
    ElementBox* box = nullptr;
    for (ElementBox* e : b.form->Editor()->PaletteBoxes()) {
      if (e->Index() == boxIndex) box = e;
    }
    // A failure here is recorded but leaves just this helper; the calling test runs on.
    QVERIFY(box);
    // The result is relative to the box and usually far outside it. Mapping from Picture1 to the
    // form includes the present scroll offset, so any scrolling must be done before the drop.
    QPoint onBox = b.form->Picture1()->mapTo(b.form.get(), canvasPoint) - box->pos();
    Send(box, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    Send(box, QEvent::MouseMove, onBox, Qt::NoButton, Qt::LeftButton);
    Send(box, QEvent::MouseButtonRelease, onBox, Qt::LeftButton, Qt::NoButton);
  }

  static void Click(Bench& b, QPoint p) {
    QWidget* c = b.form->Picture1();
    Send(c, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    Send(c, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Send(c, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  }

 private slots:
  // Every palette box names its part in a tool tip and, when the pointer comes over it, in the
  // status bar; R rotates the part being dragged from the palette, whichever control has focus.
  void paletteNamesItsPartsAndTurnsTheDraggedOne() {
    auto b = Start();
    QVERIFY(b);
    QSet<QString> names;
    for (ElementBox* box : b->form->Editor()->PaletteBoxes()) {
      const kes::PaletteEntry* e = kes::PaletteBox(box->Index());
      QVERIFY(e);
      const auto text = b->form->Texts().GetLangText(std::string("Palette_") + e->partClass);
      QVERIFY(text);
      QCOMPARE(box->toolTip(), QString::fromStdString(*text));
      names.insert(box->toolTip());
      // No real pointer moves over the box, so the enter event is made by hand.
      QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), box->mapToGlobal(QPointF(3, 3)));
      QApplication::sendEvent(box, &enter);
      QCOMPARE(b->form->Editor()->StatusPanel(1)->text(), box->toolTip());
    }
    // The set drops duplicates, so 16 entries mean that no two boxes share a name.
    QCOMPARE(names.size(), 16);

    ElementBox* resistor = nullptr;
    for (ElementBox* e : b->form->Editor()->PaletteBoxes()) {
      if (e->Index() == 8) resistor = e;
    }
    QVERIFY(resistor);
    Send(resistor, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    // The key falls between press and move, while the drag is under way, and goes to a button that
    // has nothing to do with it.
    QTest::keyClick(b->form->btnSDomain(), Qt::Key_R);
    const QPoint onBox =
        b->form->Picture1()->mapTo(b->form.get(), QPoint(200, 200)) - resistor->pos();
    Send(resistor, QEvent::MouseMove, onBox, Qt::NoButton, Qt::LeftButton);
    Send(resistor, QEvent::MouseButtonRelease, onBox, Qt::LeftButton, Qt::NoButton);
    kes::clsPart* r = b->ctx.Parts().Find("R0");
    QVERIFY(r);
    QCOMPARE(r->Rotation(), 90);
  }

  void dropAndWireInTheMainWindow() {
    auto b = Start();
    QVERIFY(b);
    b->form->show();
    // Waiting until the window is exposed lets its layout settle before canvas points are mapped
    // to it.
    QVERIFY(QTest::qWaitForWindowExposed(b->form.get()));
    Drop(*b, 8, QPoint(100, 100));
    Drop(*b, 8, QPoint(200, 100));
    QCOMPARE(b->ctx.Parts().Count(), 2);
    QCOMPARE(b->ctx.Parts().Item(1).Left, 85);
    QCOMPARE(b->ctx.Parts().Item(1).Top, 92);
    // R0's "+" is at 85 + 35 = 120 and R1's "-" at 181 + 3 = 184, both at 92 + 12 = 104, so the
    // two clicks join the pins and make one node.
    Click(*b, QPoint(120, 104));
    Click(*b, QPoint(184, 104));
    QCOMPARE(b->ctx.Nodes().Count(), 1);
    Send(b->form->Picture1(), QEvent::MouseMove, QPoint(150, 104), Qt::NoButton, Qt::NoButton);
    QVERIFY(b->form->StatusPanel(2)->text().contains(QStringLiteral("Segment 1")));
  }

  // The pointer rests on the part it has just dropped: a right press there, without a move,
  // opens the part's menu.
  void droppedPartIsUnderThePointerAtOnce() {
    auto b = Start();
    QVERIFY(b);
    b->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(b->form.get()));
    Drop(*b, 8, QPoint(100, 100));
    QCOMPARE(b->ctx.Parts().Count(), 1);
    // No move is sent after the drop, so the release itself must have updated this. get_if gives
    // null when something other than a part is held, hence the check before comparing.
    auto* under = std::get_if<kes::clsPart*>(&b->ctx.Editor().ObjUnderMouse);
    QVERIFY(under && *under == &b->ctx.Parts().Item(1));
    const QString status = b->form->StatusPanel(1)->text() + b->form->StatusPanel(2)->text();
    QVERIFY(status.contains(QString::fromStdString(b->ctx.Parts().Item(1).Key)));
  }

  void dropOnAScrolledCanvas() {
    auto b = Start();
    QVERIFY(b);
    b->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(b->form.get()));
    QScrollBar* h = b->form->HScroll();
    // The scroll range depends on the window's size. Without two steps to scroll there is nothing
    // to test, so it is reported as skipped rather than failed.
    if (h->maximum() < 2) QSKIP("the canvas fits the window horizontally");
    h->setValue(2);
    Drop(*b, 8, QPoint(100, 100));
    QCOMPARE(b->ctx.Parts().Count(), 1);
    // Still 104 - 19, as on an unscrolled canvas; a drop that ignored the scrolling would land
    // elsewhere.
    QCOMPARE(b->ctx.Parts().Item(1).Left, 85);
  }
};

// The test class is declared in this source file, so the moc output for it is included after it.
QTEST_MAIN(TestEditorMainForm)
#include "tst_editor_mainform.moc"
