#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "ShellTestSupport.h"
#include "app/MainForm.h"
#include "app/Session.h"
#include "drawing/CanvasWidget.h"
#include "drawing/Element.h"
#include "editor/EditorController.h"
#include "editor/ElementBox.h"

using kes::gui::ElementBox;
using kes::gui::MainForm;

// The editor inside the real main window: palette drops land where the pointer is over the
// canvas, whatever the window did to place and scroll it.
class TestEditorMainForm : public QObject {
  Q_OBJECT

  struct Bench {
    kes::Session ctx;
    kes::test::RecordingMessages messages;
    kes::test::MemorySettings settings;
    std::unique_ptr<MainForm> form;
  };

  static std::unique_ptr<Bench> Start() {
    auto b = std::make_unique<Bench>();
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
    QVERIFY(box);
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
  void dropAndWireInTheMainWindow() {
    auto b = Start();
    QVERIFY(b);
    b->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(b->form.get()));
    Drop(*b, 8, QPoint(100, 100));
    Drop(*b, 8, QPoint(200, 100));
    QCOMPARE(b->ctx.Parts().Count(), 2);
    QCOMPARE(b->ctx.Parts().Item(1).Left, 85);
    QCOMPARE(b->ctx.Parts().Item(1).Top, 92);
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
    if (h->maximum() < 2) QSKIP("the canvas fits the window horizontally");
    h->setValue(2);
    Drop(*b, 8, QPoint(100, 100));
    QCOMPARE(b->ctx.Parts().Count(), 1);
    QCOMPARE(b->ctx.Parts().Item(1).Left, 85);
  }
};

QTEST_MAIN(TestEditorMainForm)
#include "tst_editor_mainform.moc"
