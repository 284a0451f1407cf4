#include <QSignalSpy>
#include <QtTest>

#include "drawing/CanvasWidget.h"

using kes::gui::CanvasWidget;
using kes::gui::OverlayItem;
using kes::gui::QtCanvas;

namespace {

// The areas the widget was asked to paint.
struct PaintedRegion : QObject {
  QRegion painted;
  // QRegion::contains only asks for an overlap.
  bool Covers(const QRect& r) const { return (QRegion(r) - painted).isEmpty(); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

}  // namespace

class TestCanvasWidget : public QObject {
  Q_OBJECT
 private slots:
  void showsTheCanvasAtOneToOneWithTheOverlayAbove() {
    QtCanvas canvas(80, 60);
    CanvasWidget w(canvas);
    QCOMPARE(w.size(), QSize(80, 60));
    canvas.FillRect(10, 10, 12, 12, kes::colours::Blue);
    OverlayItem line;
    line.kind = OverlayItem::Kind::Line;
    line.line = QLine(0, 30, 79, 30);
    line.colour = QColor(255, 0, 0);
    w.SetOverlay({line});
    // A redraw of the canvas does not erase the overlay.
    canvas.Clear();
    canvas.FillRect(11, 11, 11, 11, kes::colours::Blue);
    canvas.Refresh();
    const QImage shot = w.grab().toImage();
    QCOMPARE(shot.pixelColor(11, 11), QColor(0, 0, 255));
    QCOMPARE(shot.pixelColor(10, 10), QColor(255, 255, 255));
    QCOMPARE(shot.pixelColor(40, 30), QColor(255, 0, 0));
  }

  // An overlay that moves repaints where it was and where it is, pen and all, and nothing
  // else; one set again as it was repaints nothing.
  void aMovedOverlayRepaintsWhereItWasAndIs() {
    QtCanvas canvas(200, 120);
    CanvasWidget w(canvas);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    OverlayItem border;
    border.rect = QRect(10, 10, 40, 20);
    border.width = 2;
    OverlayItem wire;
    wire.kind = OverlayItem::Kind::Line;
    wire.line = QLine(100, 90, 60, 90);
    w.SetOverlay({border, wire});
    QCoreApplication::processEvents();
    PaintedRegion spy;
    w.installEventFilter(&spy);
    OverlayItem moved = border;
    moved.rect.translate(80, 40);
    w.SetOverlay({moved, wire});
    QCoreApplication::processEvents();
    QVERIFY(spy.Covers(border.rect.adjusted(-2, -2, 2, 2)));
    QVERIFY(spy.Covers(moved.rect.adjusted(-2, -2, 2, 2)));
    QVERIFY(!spy.painted.contains(QPoint(150, 5)));
    spy.painted = QRegion();
    w.SetOverlay({moved, wire});
    QCoreApplication::processEvents();
    QVERIFY(spy.painted.isEmpty());
    w.SetOverlay({moved});
    QCoreApplication::processEvents();
    QVERIFY(spy.Covers(QRect(60, 89, 41, 3)));
  }

  // A refresh repaints where the canvas changed: what was drawn, and what a clear took away.
  void aRefreshRepaintsWhereTheCanvasChanged() {
    QtCanvas canvas(200, 120);
    CanvasWidget w(canvas);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    canvas.Refresh();  // a new canvas has changed everywhere
    QCoreApplication::processEvents();
    PaintedRegion spy;
    w.installEventFilter(&spy);
    canvas.FillRect(5, 5, 14, 14, kes::colours::Blue);
    canvas.Refresh();
    QCoreApplication::processEvents();
    QVERIFY(spy.Covers(QRect(5, 5, 10, 10)));
    QVERIFY(!spy.painted.contains(QPoint(150, 100)));
    spy.painted = QRegion();
    canvas.Clear();
    canvas.Line(150, 100, 190, 100, kes::colours::Blue);
    canvas.Refresh();
    QCoreApplication::processEvents();
    QVERIFY(spy.Covers(QRect(5, 5, 10, 10)));
    QVERIFY(spy.Covers(QRect(150, 100, 40, 1)));
    QVERIFY(!spy.painted.contains(QPoint(100, 5)));
  }

  void followsTheCanvasSize() {
    QtCanvas canvas(80, 60);
    CanvasWidget w(canvas);
    canvas.Resize(1153, 865);
    w.SyncSize();
    QCOMPARE(w.size(), QSize(1153, 865));
  }

  void forwardsMouseAndKeysInCanvasPixels() {
    QtCanvas canvas(80, 60);
    CanvasWidget w(canvas);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy pressed(&w, &CanvasWidget::MousePressed);
    QSignalSpy released(&w, &CanvasWidget::MouseReleased);
    QSignalSpy doubled(&w, &CanvasWidget::MouseDoubleClicked);
    QSignalSpy keys(&w, &CanvasWidget::KeyPressed);
    QTest::mousePress(&w, Qt::RightButton, Qt::ShiftModifier, QPoint(17, 23));
    QTest::mouseRelease(&w, Qt::RightButton, Qt::ShiftModifier, QPoint(18, 24));
    QTest::mouseDClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    QTest::keyClick(&w, Qt::Key_Delete);
    QVERIFY(pressed.count() >= 1);
    QCOMPARE(pressed.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(pressed.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    QCOMPARE(pressed.at(0).at(2).toPoint(), QPoint(17, 23));
    QCOMPARE(released.at(0).at(2).toPoint(), QPoint(18, 24));
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(doubled.at(0).at(2).toPoint(), QPoint(5, 6));
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Delete));
  }

  // Zoomed, the widget is the canvas times the zoom, hands on the canvas pixel under the
  // pointer, and draws the canvas again at its scale: a one-pixel wire is a band of whole
  // pixels of its colour, and a text is drawn at the larger size rather than its pixels
  // stretched.
  void zoomedDrawsAtItsScaleAndHandsOnCanvasPixels() {
    QtCanvas canvas(80, 60);
    CanvasWidget w(canvas);
    QSignalSpy redraw(&w, &CanvasWidget::RedrawWanted);
    w.SetZoom(2.0);
    QCOMPARE(w.size(), QSize(160, 120));
    QVERIFY(redraw.wait(1000));
    QVERIFY(canvas.Recording());
    canvas.Clear();
    canvas.Line(10, 20, 40, 20, kes::colours::Blue);
    canvas.Text(5, 30, "kΩ 47", kes::colours::Black);
    canvas.Refresh();
    const QImage shot = w.grab().toImage();
    for (QPoint at : {QPoint(20, 40), QPoint(21, 41), QPoint(78, 40)})
      QCOMPARE(shot.pixelColor(at), QColor(0, 0, 255));
    for (QPoint at : {QPoint(20, 39), QPoint(20, 42), QPoint(80, 40)})
      QCOMPARE(shot.pixelColor(at), QColor(255, 255, 255));
    const QRect text(0, 56, 160, 50);
    const QImage stretched = canvas.Image().scaled(160, 120).copy(text);
    QVERIFY(shot.copy(text).convertToFormat(stretched.format()) != stretched);

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy pressed(&w, &CanvasWidget::MousePressed);
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(35, 47));
    QCOMPARE(pressed.at(0).at(2).toPoint(), QPoint(17, 23));
    QCOMPARE(w.FromCanvas(QPoint(17, 23)), QPoint(34, 46));

    // Back at 100 % the widget shows the canvas image itself.
    w.SetZoom(1.0);
    QCOMPARE(w.size(), QSize(80, 60));
    QCOMPARE(w.grab().toImage().convertToFormat(canvas.Image().format()), canvas.Image());
  }

  // On a display of density 2 the canvas is drawn at that density: a wire is two device
  // pixels wide, and texts are drawn with twice the pixels rather than stretched.
  void drawsAtTheDensityOfWhatItPaintsOn() {
    QtCanvas canvas(80, 60);
    CanvasWidget w(canvas);
    QImage dense(160, 120, QImage::Format_RGB32);
    dense.setDevicePixelRatio(2.0);
    QSignalSpy redraw(&w, &CanvasWidget::RedrawWanted);
    w.render(&dense);
    QVERIFY(redraw.wait(1000));
    canvas.Clear();
    canvas.Line(10, 20, 40, 20, kes::colours::Blue);
    canvas.Text(5, 30, "kΩ 47", kes::colours::Black);
    canvas.Refresh();
    w.render(&dense);
    for (QPoint at : {QPoint(20, 40), QPoint(20, 41)})
      QCOMPARE(dense.pixelColor(at), QColor(0, 0, 255));
    for (QPoint at : {QPoint(20, 39), QPoint(20, 42)})
      QCOMPARE(dense.pixelColor(at), QColor(255, 255, 255));
    const QRect text(0, 56, 160, 50);
    QImage stretched = canvas.Image().scaled(160, 120).copy(text);
    QVERIFY(dense.copy(text).convertToFormat(stretched.format()) != stretched);
  }
};

QTEST_MAIN(TestCanvasWidget)
#include "tst_canvaswidget.moc"
