#include <QtTest>

#include "drawing/DrawGrid.h"
#include "drawing/QtCanvas.h"

using kes::gui::QtCanvas;
namespace colours = kes::colours;

namespace {

constexpr QRgb kWhite = 0xffffffff, kGrey = 0xff808080, kBlue = 0xff0000ff, kRed = 0xffff0000;

QRgb At(const QtCanvas& c, int x, int y) {
  return c.Image().pixel(x, y);
}

}  // namespace

class TestCanvas : public QObject {
  Q_OBJECT
 private slots:
  void gridDotsEveryEightPixelsSurviveClearing() {
    QtCanvas canvas(100, 60);
    kes::DrawGrid(canvas, true);
    canvas.FillRect(0, 0, 99, 59, colours::Blue);
    canvas.Clear();
    for (int y = 0; y < 56; ++y)
      for (int x = 0; x < 96; ++x)
        QCOMPARE(At(canvas, x, y), (x % 8 == 0 && y % 8 == 0) ? kGrey : kWhite);
  }

  void gridOffLeavesTheBackgroundAlone() {
    QtCanvas canvas(40, 40);
    kes::DrawGrid(canvas, false);
    canvas.SetPixel(16, 16, colours::Blue);
    canvas.Clear();
    QCOMPARE(At(canvas, 0, 0), kWhite);
    QCOMPARE(At(canvas, 16, 16), kWhite);
  }

  void removedBackgroundClearsToTheBackgroundColour() {
    QtCanvas canvas(40, 40, QColor(10, 20, 30));
    kes::DrawGrid(canvas, true);
    canvas.RemoveBackground();
    canvas.Clear();
    QCOMPARE(At(canvas, 8, 8), qRgb(10, 20, 30));
  }

  void lineLeavesOutItsLastPixel() {
    QtCanvas canvas(20, 20);
    canvas.Line(2, 5, 10, 5, colours::Blue);
    QCOMPARE(At(canvas, 2, 5), kBlue);
    QCOMPARE(At(canvas, 9, 5), kBlue);
    QCOMPARE(At(canvas, 10, 5), kWhite);
    canvas.Line(10, 5, 10, 5, colours::Red);
    QCOMPARE(At(canvas, 10, 5), kWhite);
  }

  void discHasItsRimColourOnTheEdge() {
    QtCanvas canvas(20, 20);
    canvas.Disc(10, 10, 4, colours::Blue, colours::Red);
    QCOMPARE(At(canvas, 10, 10), kBlue);
    QCOMPARE(At(canvas, 14, 10), kRed);
    QCOMPARE(At(canvas, 15, 10), kWhite);
    QCOMPARE(At(canvas, 10, 6), kRed);
  }

  void symbolLeavesItsTransparentPixelsOut() {
    QtCanvas canvas(60, 40);
    canvas.FillRect(0, 0, 59, 39, colours::Grey);
    canvas.Symbol("R0", 10, 10);
    QCOMPARE(At(canvas, 10, 10), kGrey);           // a transparent corner of the bitmap
    QCOMPARE(At(canvas, 10 + 3, 10 + 12), kBlue);  // the pin mark of "-"
  }

  void textIsMeasuredLineByLine() {
    QtCanvas canvas(20, 20);
    const double one = canvas.TextHeight("Ag");
    QVERIFY(one > 0);
    QCOMPARE(canvas.TextHeight("Ag\rB\rC"), 3 * one);
    QCOMPARE(canvas.TextWidth("i\rwwww\rii"), canvas.TextWidth("wwww"));
  }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
