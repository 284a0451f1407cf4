// Writes the part symbol bitmaps and the resource file that lists them.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTextStream>
#include <cstdio>

#include "drawing/SymbolRaster.h"

namespace {

// RGB32 has no alpha, so just the three colour channels reach the PNG.
QImage ToImage(const kes::SymbolPixels& art) {
  QImage image(art.Width(), art.Height(), QImage::Format_RGB32);
  for (int y = 0; y < art.Height(); ++y)
    for (int x = 0; x < art.Width(); ++x) {
      const kes::Rgb c = art.Get(x, y);
      image.setPixel(x, y, qRgb(c.r, c.g, c.b));
    }
  return image;
}

struct Symbol {
  QString name;
  QImage image;
};

// The order of SymbolNames carries through to the resource list and the review sheet. Every name
// must have a raster, since the result is dereferenced at once.
std::vector<Symbol> AllSymbols() {
  std::vector<Symbol> out;
  for (const std::string& name : kes::SymbolNames())
    out.push_back({QString::fromStdString(name), ToImage(*kes::RasteriseSymbol(name))});
  return out;
}

// All symbols enlarged side by side, for reviewing the art.
QImage ReviewSheet(const std::vector<Symbol>& symbols) {
  constexpr int kScale = 6, kCell = 40 * kScale, kColumns = 8;
  // Rounds up so that a part-filled last row still gets space: 17 symbols give 24 / 8 = 3 rows.
  const int rows = int(symbols.size() + kColumns - 1) / kColumns;
  QImage sheet(kColumns * kCell, rows * kCell, QImage::Format_RGB32);
  sheet.fill(Qt::lightGray);
  QPainter p(&sheet);
  for (size_t i = 0; i < symbols.size(); ++i) {
    const QImage& img = symbols[i].image;
    // Index 10 lands in column 2 of row 1, at (480, 240). A cell holds art of up to 40 pixels a
    // side before it runs into the next.
    p.drawImage(QRect(int(i % kColumns) * kCell, int(i / kColumns) * kCell, img.width() * kScale,
                      img.height() * kScale),
                img);
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: symbolgen <resources folder> [review sheet.png]\n");
    return 2;
  }
  const QDir resources(QString::fromLocal8Bit(argv[1]));
  // Also creates the resources folder if needed, which must happen before the list is opened
  // inside it. An existing folder counts as success.
  if (!resources.mkpath("symbols")) {
    std::fprintf(stderr, "symbolgen: cannot create %s/symbols\n", argv[1]);
    return 1;
  }
  QFile qrc(resources.filePath("symbols.qrc"));
  if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text)) {
    std::fprintf(stderr, "symbolgen: cannot write %s\n", qPrintable(qrc.fileName()));
    return 1;
  }
  QTextStream list(&qrc);
  list << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/symbols\">\n";
  const std::vector<Symbol> symbols = AllSymbols();
  for (const Symbol& s : symbols) {
    // Relative to the resources folder, where the .qrc also lies, so the same text serves for
    // saving and for the list entry. The alias drops the folder, which keeps "symbols" from
    // appearing twice in the resource path.
    const QString file = "symbols/" + s.name + ".png";
    if (!s.image.save(resources.filePath(file), "PNG")) {
      std::fprintf(stderr, "symbolgen: cannot write %s\n", qPrintable(file));
      return 1;
    }
    list << "    <file alias=\"" << s.name << ".png\">" << file << "</file>\n";
  }
  list << "  </qresource>\n</RCC>\n";
  // The sheet is built only when a second argument is given, and its file suffix picks the image
  // format.
  if (argc == 3 && !ReviewSheet(symbols).save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "symbolgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
