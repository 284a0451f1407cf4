/*
 * Checks the widget that draws one component symbol. Class, rotation and mirroring together pick
 * the symbol name, and the bitmap of that name fixes the widget's size. The tests set these values
 * directly or take them from a schematic part, then compare name, size and painted pixels. Each
 * test builds its own Element, so their order does not matter.
 */
#include <QSignalSpy>
#include <QtTest>

#include "app/Session.h"
#include "drawing/Element.h"

using kes::gui::Element;

class TestElement : public QObject {
  Q_OBJECT
 private slots:
  void startsAsAResistor() {
    Element e;
    QCOMPARE(e.Class(), QStringLiteral("R"));
    QCOMPARE(e.Rotation(), 0);
    QCOMPARE(e.Flipped(), false);
    QCOMPARE(e.SymbolName(), QStringLiteral("R0"));
    QCOMPARE(e.size(), QSize(39, 25));
  }

  void showsTheBitmapOfItsProperties_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("flipped");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Opposite turns of a resistor share one bitmap: 270 - 180 = 90 gives R90, and the quarter
    // turn swaps 39x25 to 25x39.
    QTest::newRow("R at 270") << "R" << 270 << false << "R90" << QSize(25, 39);
    QTest::newRow("DOT at 90") << "DOT" << 90 << false << "DOT0" << QSize(25, 25);
    // The transistor's name keeps the mirroring as a trailing F; the mirrored VDC below gets none.
    QTest::newRow("NPN at 90 flipped") << "NPN" << 90 << true << "NPN90F" << QSize(25, 39);
    // 450 - 360 = 90, so a turn beyond the full circle still finds a bitmap.
    QTest::newRow("GND at 450") << "GND" << 450 << false << "GND90" << QSize(24, 25);
    QTest::newRow("VDC flipped") << "VDC" << 180 << true << "VDC180" << QSize(39, 25);
  }
  void showsTheBitmapOfItsProperties() {
    QFETCH(QString, cls);
    QFETCH(int, rotation);
    QFETCH(bool, flipped);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    Element e;
    e.SetClass(cls);
    e.SetRotation(rotation);
    e.SetFlipped(flipped);
    QCOMPARE(e.SymbolName(), name);
    QCOMPARE(e.size(), size);
    QCOMPARE(e.Symbol().size(), size);
  }

  void rotationIsStoredAsAQuarterTurn() {
    Element e;
    QSignalSpy changed(&e, &Element::RotationChanged);
    e.SetRotation(450);
    QCOMPARE(e.Rotation(), 90);
    // -90 + 360 = 270. C++'s % keeps the sign, so a bare % 360 would leave -90 here.
    e.SetRotation(-90);
    QCOMPARE(e.Rotation(), 270);
    QCOMPARE(changed.count(), 2);
  }

  void takesClassRotationMirroringAndKeyFromAPart() {
    kes::Session ctx;
    kes::clsPart* q = ctx.Parts().AddNew("PNP", false, 0, 0, 0);
    QVERIFY(q);
    q->FlipV();  // rotation 180, mirrored
    Element e;
    e.GetPartInfos(*q);
    QCOMPARE(e.Class(), QStringLiteral("PNP"));
    QCOMPARE(e.Rotation(), 180);
    QCOMPARE(e.Flipped(), true);
    QCOMPARE(e.Tag(), QStringLiteral("PNP0"));
    // Compared with the part's own picture name, so widget and schematic cannot drift apart.
    QCOMPARE(e.SymbolName(), QString::fromStdString(q->Picture));
    QCOMPARE(e.size(), QSize(q->Width, q->Height));
  }

  void keepsItsBitmapSizeWhenResized() {
    Element e;
    e.resize(100, 100);
    QCOMPARE(e.size(), QSize(39, 25));
  }

  void neverTakesTheMouseOrTheFocus() {
    QWidget window;
    window.resize(200, 200);
    auto* e = new Element(&window);
    e->move(10, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The point lies inside the element, which covers x 10 to 48 and y 10 to 34. childAt() passes
    // over children that are transparent for mouse events, hence the null.
    QCOMPARE(window.childAt(20, 20), nullptr);
    QCOMPARE(e->focusPolicy(), Qt::NoFocus);
  }

  void setParentMovesItIntoAnotherWindow() {
    QWidget first, second;
    auto* e = new Element(&first);
    e->SetParent(&second);
    QCOMPARE(e->parentWidget(), &second);
    // Deleting the child takes it off its new parent's list, so `second` does not delete it again.
    delete e;
  }

  void transparentPixelsAreNotPainted() {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette pal;
    pal.setColor(QPalette::Window, Qt::green);
    window.setPalette(pal);
    window.resize(60, 40);
    Element* e = new Element(&window);
    QImage shot = window.grab().toImage();
    QCOMPARE(shot.pixelColor(e->x(), e->y()), QColor(Qt::green));
    // Row 12 is the middle of the 25 rows, where the symbol has ink; the corner above has none and
    // shows the window's green.
    QCOMPARE(shot.pixelColor(e->x() + 3, e->y() + 12), QColor(0, 0, 255));
  }
};

QTEST_MAIN(TestElement)
#include "tst_element.moc"
