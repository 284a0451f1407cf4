#include <QDir>
#include <QImage>
#include <QtTest>

#include "app/Session.h"
#include "drawing/SymbolCache.h"
#include "drawing/SymbolName.h"
#include "drawing/SymbolRaster.h"

namespace {

const QRgb kPalette[] = {0xff800080, 0xff000000, 0xffffffff, 0xff0000ff, 0xff808080};
constexpr QRgb kTransparent = 0xff800080;
constexpr QRgb kBlue = 0xff0000ff;

struct SymbolClass {
  const char* cls;
  QList<int> rotations;
  bool mirrored;
  QSize size0;  // at rotations 0 and 180; turned at 90 and 270
};

const SymbolClass kClasses[] = {
    {"R", {0, 90}, false, {39, 25}},
    {"L", {0, 90}, false, {39, 25}},
    {"C", {0, 90}, false, {39, 25}},
    {"D", {0, 90, 180, 270}, false, {39, 25}},
    {"DCS", {0, 90, 180, 270}, false, {39, 25}},
    {"DVS", {0, 90, 180, 270}, false, {39, 25}},
    {"IAC", {0, 90, 180, 270}, false, {39, 25}},
    {"IDC", {0, 90, 180, 270}, false, {39, 25}},
    {"IDIRAC", {0, 90, 180, 270}, false, {39, 25}},
    {"VAC", {0, 90, 180, 270}, false, {39, 25}},
    {"VDC", {0, 90, 180, 270}, false, {39, 25}},
    {"VDIRAC", {0, 90, 180, 270}, false, {39, 25}},
    {"NPN", {0, 90, 180, 270}, true, {39, 25}},
    {"PNP", {0, 90, 180, 270}, true, {39, 25}},
    {"GND", {0, 90, 180, 270}, false, {25, 24}},
    {"DOT", {0}, false, {25, 25}},
};

QImage Load(const QString& name) {
  return QImage(QStringLiteral(":/symbols/%1.png").arg(name)).convertToFormat(QImage::Format_RGB32);
}

bool InPalette(QRgb c) {
  return std::find(std::begin(kPalette), std::end(kPalette), c) != std::end(kPalette);
}

}  // namespace

class TestSymbols : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { kes::gui::SymbolCache::Shared(); }

  void everyBitmap_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("flipped");
    QTest::addColumn<QSize>("size");
    for (const SymbolClass& c : kClasses)
      for (int r : c.rotations)
        for (bool f : c.mirrored ? QList<bool>{false, true} : QList<bool>{false}) {
          const QSize size = r % 180 == 0 ? c.size0 : c.size0.transposed();
          const QString name = QString::fromStdString(kes::ElementSymbolName(c.cls, r, f));
          QTest::newRow(qPrintable(name)) << QString(c.cls) << r << f << size;
        }
  }

  // Every bitmap exists at its size and holds only palette colours: a blended pixel beside the
  // transparent colour would show as a purple fringe on the canvas.
  void everyBitmap() {
    QFETCH(QString, cls);
    QFETCH(int, rotation);
    QFETCH(bool, flipped);
    QFETCH(QSize, size);
    const QImage img =
        Load(QString::fromStdString(kes::ElementSymbolName(cls.toStdString(), rotation, flipped)));
    QVERIFY(!img.isNull());
    QCOMPARE(img.size(), size);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (!InPalette(img.pixel(x, y)))
          QFAIL(qPrintable(
              QStringLiteral("colour %1 at (%2, %3)").arg(img.pixel(x, y), 8, 16).arg(x).arg(y)));
  }

  // A part made and turned by the model names this very bitmap, and every one of its pins sits
  // in the middle of a 3 x 3 blue mark; no other pixel is blue. Junction dots carry no marks.
  void pinMarksSitOnTheModelsPins_data() { everyBitmap_data(); }
  void pinMarksSitOnTheModelsPins() {
    QFETCH(QString, cls);
    QFETCH(int, rotation);
    QFETCH(bool, flipped);
    kes::Session ctx;
    kes::clsPart* part = ctx.Parts().AddNew(cls.toStdString(), flipped, rotation, 0, 0);
    QVERIFY(part);
    const QString name = QString::fromStdString(part->Picture);
    QCOMPARE(name,
             QString::fromStdString(kes::ElementSymbolName(cls.toStdString(), rotation, flipped)));
    const QImage img = Load(name);
    QCOMPARE(img.size(), QSize(part->Width, part->Height));
    int marked = 0;
    if (cls != "DOT") {
      for (const kes::clsPin& pin : part->Pins) {
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (img.pixel(pin.Center.X + dx, pin.Center.Y + dy) != kBlue)
              QFAIL(qPrintable(QStringLiteral("pin %1 at (%2, %3) not marked")
                                   .arg(QString::fromStdString(pin.Key))
                                   .arg(pin.Center.X)
                                   .arg(pin.Center.Y)));
        marked += 9;
      }
    }
    int blue = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) blue += img.pixel(x, y) == kBlue;
    QCOMPARE(blue, marked);
  }

  // The shipped bitmap is, pixel for pixel, what the symbol description draws: the vector
  // exports draw from that description, so a bitmap edited by hand would drift from them.
  void bitmapIsTheDescriptionDrawn_data() { everyBitmap_data(); }
  void bitmapIsTheDescriptionDrawn() {
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QImage img = Load(name);
    const std::optional<kes::SymbolPixels> art = kes::RasteriseSymbol(name.toStdString());
    QVERIFY(art);
    QCOMPARE(QSize(art->Width(), art->Height()), img.size());
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const kes::Rgb c = art->Get(x, y);
        if (img.pixel(x, y) != qRgb(c.r, c.g, c.b))
          QFAIL(qPrintable(QStringLiteral("differs at (%1, %2)").arg(x).arg(y)));
      }
  }

  // The resource holds exactly the 63 bitmaps the naming rule can ask for.
  void resourceHoldsExactlyTheNamedBitmaps() {
    QStringList expected;
    for (const SymbolClass& c : kClasses)
      for (int r : c.rotations) {
        expected << QStringLiteral("%1%2.png").arg(c.cls).arg(r);
        if (c.mirrored) expected << QStringLiteral("%1%2F.png").arg(c.cls).arg(r);
      }
    QStringList present = QDir(QStringLiteral(":/symbols")).entryList(QDir::Files);
    expected.sort();
    present.sort();
    QCOMPARE(expected.size(), 63);
    QCOMPARE(present, expected);
  }
};

QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
