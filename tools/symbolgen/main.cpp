// Writes the part symbol bitmaps and the resource file that lists them.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTextStream>
#include <cstdio>

#include "SymbolArt.h"

namespace {

// All symbols enlarged side by side, for reviewing the art.
QImage ReviewSheet(const std::vector<kes::symbolgen::Symbol>& symbols) {
  constexpr int kScale = 6, kCell = 40 * kScale, kColumns = 8;
  const int rows = int(symbols.size() + kColumns - 1) / kColumns;
  QImage sheet(kColumns * kCell, rows * kCell, QImage::Format_RGB32);
  sheet.fill(Qt::lightGray);
  QPainter p(&sheet);
  for (size_t i = 0; i < symbols.size(); ++i) {
    const QImage& img = symbols[i].art.Image();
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
  for (const kes::symbolgen::Symbol& s : kes::symbolgen::AllSymbols()) {
    const QString file = "symbols/" + s.name + ".png";
    if (!s.art.Image().save(resources.filePath(file), "PNG")) {
      std::fprintf(stderr, "symbolgen: cannot write %s\n", qPrintable(file));
      return 1;
    }
    list << "    <file alias=\"" << s.name << ".png\">" << file << "</file>\n";
  }
  list << "  </qresource>\n</RCC>\n";
  if (argc == 3 &&
      !ReviewSheet(kes::symbolgen::AllSymbols()).save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "symbolgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
