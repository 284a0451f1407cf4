#include <QtTest>

#include "app/Session.h"
#include "drawing/DrawGrid.h"
#include "drawing/QtCanvas.h"
#include "drawing/RedrawSchematic.h"

using kes::gui::QtCanvas;
namespace colours = kes::colours;

namespace {

constexpr QRgb kWhite = 0xffffffff, kGrey = 0xff808080, kBlue = 0xff0000ff, kRed = 0xffff0000;

QRgb At(const QtCanvas& c, int x, int y) {
  return c.Image().pixel(x, y);
}

// The line as the canvas has always stepped it, one checked pixel at a time.
void ReferenceLine(QImage& image, int x1, int y1, int x2, int y2, QRgb colour) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  while (x1 != x2 || y1 != y2) {
    if (image.valid(x1, y1)) image.setPixel(x1, y1, colour);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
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

  // Level and upright lines are filled as runs, clipped once: the same pixels as the stepping,
  // at the edges and beyond them too.
  void linesMatchTheSteppedLineAtAndBeyondTheEdges() {
    const struct {
      int x1, y1, x2, y2;
    } lines[] = {{2, 5, 10, 5},   {10, 6, 2, 6},    {3, 1, 3, 12},  {4, 12, 4, 1},
                 {-5, 7, 8, 7},   {15, 8, 40, 8},   {5, -9, 5, 9},  {6, 30, 6, 10},
                 {-9, 3, -2, 3},  {2, 25, 9, 25},   {25, 2, 25, 9}, {0, 0, 19, 19},
                 {19, 2, -4, 14}, {-3, -3, 30, 25}, {7, 7, 7, 7},   {0, 19, 19, 19}};
    for (const auto& l : lines) {
      QtCanvas canvas(20, 20);
      QImage expected = canvas.Image().copy();
      canvas.Line(l.x1, l.y1, l.x2, l.y2, colours::Blue);
      ReferenceLine(expected, l.x1, l.y1, l.x2, l.y2, kBlue);
      QVERIFY2(
          canvas.Image() == expected,
          qPrintable(QStringLiteral("%1,%2 to %3,%4").arg(l.x1).arg(l.y1).arg(l.x2).arg(l.y2)));
    }
  }

  // Texts are laid out once and kept: drawn again, in other colours, over what is already
  // there and across the image's edges, they give the pixels of the painter's own drawText.
  void keptTextsDrawAsThePainterDoes() {
    const char* texts[] = {"R1",
                           "1 k\xce\xa9",
                           "2,2 \xc2\xb5"
                           "F",
                           "vk = 0,7V",
                           "  n12  ",
                           "Wy.,;AV"};
    QtCanvas canvas(160, 140);
    QImage expected = canvas.Image().copy();
    QPainter p(&expected);
    p.setFont(canvas.Font());
    const int ascent = QFontMetrics(canvas.Font()).ascent();
    struct Round {
      int x, y;
      kes::Rgb colour;
    };
    const Round rounds[] = {{4, 0, colours::Black},
                            {5, 3, colours::Red},
                            {-5, -8, kes::Rgb{30, 140, 60}},
                            {135, 9, kes::Rgb{200, 40, 120}}};
    for (const Round& round : rounds) {
      int y = round.y;
      for (const char* t : texts) {
        const kes::Rgb c = round.colour;
        canvas.Line(0, y + 6, 150, y + 6, colours::Blue);
        p.fillRect(0, y + 6, 150, 1, QColor(kBlue));
        canvas.Text(round.x, y, t, c);
        p.setPen(QColor(qRgb(c.r, c.g, c.b)));
        p.drawText(QPoint(round.x, y + ascent), QString::fromUtf8(t));
        y += 24;
      }
    }
    p.end();
    QVERIFY(canvas.Image() == expected);
  }

  // An image handed out keeps what it showed: the drawing after it goes on in a copy.
  void anImageHandedOutKeepsWhatItShowed() {
    QtCanvas canvas(60, 40);
    canvas.Text(2, 2, "R1", colours::Black);
    const QImage shown = canvas.Image();
    const QImage before = shown.copy();
    canvas.Text(2, 20, "C2", colours::Black);
    canvas.Symbol("R0", 10, 10);
    canvas.Line(0, 30, 50, 30, colours::Blue);
    canvas.Clear();
    QVERIFY(shown == before);
    QCOMPARE(At(canvas, 0, 30), kWhite);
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

  // A redraw restores only what the last one drew on: after parts with their labels and wires
  // moved, it shows what a fresh canvas does, over the grid and without it.
  void aRedrawLeavesNothingOfTheLastOne() {
    for (bool grid : {true, false}) {
      kes::Session ctx;
      kes::clsPart* r = ctx.Parts().AddNew("R", false, 0, 29, 28);
      kes::clsPart* c = ctx.Parts().AddNew("C", false, 90, 120, 60);
      kes::clsPart* v = ctx.Parts().AddNew("VDC", false, 0, 180, 20);
      QVERIFY(r && c && v);
      kes::clsNode* node = ctx.Nodes().Add(std::make_unique<kes::clsNode>());
      node->Branches.AddNew().Wires.Add(10, 100, 150, 100);
      QtCanvas used(240, 140);
      kes::DrawGrid(used, grid);
      kes::RedrawSchematic(ctx.Scene(), used, true);
      r->Left += 64;
      c->Top -= 40;
      ctx.Parts().Remove(v);
      node->Branches.Item(1).Wires.Item(1).Y1 = 90;
      kes::RedrawSchematic(ctx.Scene(), used, true);
      QtCanvas fresh(240, 140);
      kes::DrawGrid(fresh, grid);
      kes::RedrawSchematic(ctx.Scene(), fresh, true);
      QVERIFY(used.Image() == fresh.Image());
    }
  }

  // Wherever a text lies against the tiles, those it is drawn on are marked: all of them are
  // repainted, and a clear restores them, above its baseline as well as below.
  void aTextMarksEveryTileItIsDrawnOn() {
    QtCanvas canvas(96, 96);
    for (int y = 20; y <= 44; ++y) {
      canvas.Clear();
      canvas.TakeChanged();
      canvas.Text(30, y, "R2 kΩ", kes::colours::Black);
      const QImage& image = canvas.Image();
      const QRegion changed = canvas.TakeChanged();
      for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
          if (image.pixel(px, py) != qRgb(255, 255, 255))
            QVERIFY2(changed.contains(QPoint(px, py)), qPrintable(QStringLiteral("%1").arg(y)));
      canvas.Clear();
      QVERIFY2(canvas.Image() == QtCanvas(96, 96).Image(), qPrintable(QString::number(y)));
    }
  }

  // A rendered schematic: R0 with free pins, R1 selected, and one loose wire in each direction.
  void rendersACircuit() {
    kes::Session ctx;
    ctx.Options.ShowPartNames = ctx.Options.ShowValues = ctx.Options.ShowNodeNames = false;
    QtCanvas canvas(200, 120);
    kes::DrawGrid(canvas, true);
    kes::clsPart* r0 = ctx.Parts().AddNew("R", false, 0, 29, 28);   // "-" at (32, 40)
    kes::clsPart* r1 = ctx.Parts().AddNew("R", false, 0, 117, 28);  // 39 x 25
    QVERIFY(r0 && r1);
    kes::clsNode* node = ctx.Nodes().Add(std::make_unique<kes::clsNode>());
    kes::clsBranch& branch = node->Branches.AddNew();
    branch.Wires.Add(10, 100, 50, 100);
    branch.Wires.Add(90, 100, 60, 100);
    r1->Selected = true;
    ctx.Editor().HasSelection = true;

    kes::RedrawSchematic(ctx.Scene(), canvas, true);
    QCOMPARE(At(canvas, 8, 8), kGrey);
    QCOMPARE(At(canvas, 192, 112), kGrey);
    QCOMPARE(At(canvas, 9, 8), kWhite);
    // Left to right: both ends drawn. Right to left: the last pixel stays out.
    QCOMPARE(At(canvas, 10, 100), kBlue);
    QCOMPARE(At(canvas, 50, 100), kBlue);
    QCOMPARE(At(canvas, 51, 100), kWhite);
    QCOMPARE(At(canvas, 90, 100), kBlue);
    QCOMPARE(At(canvas, 61, 100), kBlue);
    QCOMPARE(At(canvas, 60, 100), kWhite);
    // R0's free "-" pin: a blue disc of radius 3 over the symbol's lead.
    QCOMPARE(At(canvas, 29, 40), kBlue);
    QCOMPARE(At(canvas, 32, 37), kBlue);
    QCOMPARE(At(canvas, 28, 40), kWhite);
    // R1 selected: red frame one pixel beyond the symbol's right and bottom edges, red pin discs.
    QCOMPARE(At(canvas, 117, 28), kRed);
    QCOMPARE(At(canvas, 156, 53), kRed);
    QCOMPARE(At(canvas, 140, 53), kRed);
    QCOMPARE(At(canvas, 157, 53), kWhite);
    QCOMPARE(At(canvas, 120 + 3, 40), kRed);

    // The copy: white, no grid, only the selection.
    kes::RedrawSchematic(ctx.Scene(), canvas, false);
    QCOMPARE(At(canvas, 8, 8), kWhite);
    QCOMPARE(At(canvas, 29, 40), kWhite);
    QCOMPARE(At(canvas, 10, 100), kWhite);
    QCOMPARE(At(canvas, 32, 37), kWhite);
    QCOMPARE(At(canvas, 123, 40), kBlue);
    QCOMPARE(At(canvas, 156, 53), kWhite);
  }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
