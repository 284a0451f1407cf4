// flaggen: draws the small flag pictures shown with the languages of LANGUAGE.INI.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The main window's flag box is 32 x 20 pixels; the chooser shows the same pictures.
constexpr int kWidth = 32;
constexpr int kHeight = 20;

// A grey rim keeps a flag with white in it visible on the white flag box.
const QColor kRim(150, 150, 150);

void Stripes(QPainter& p, const std::vector<QColor>& colours, const std::vector<int>& sizes,
             bool vertical) {
  int at = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (vertical) {
      p.fillRect(at, 0, sizes[i], kHeight, colours[i]);
    } else {
      p.fillRect(0, at, kWidth, sizes[i], colours[i]);
    }
    at += sizes[i];
  }
}

void France(QPainter& p) {
  Stripes(p, {QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)}, {11, 10, 11}, true);
}

void Germany(QPainter& p) {
  Stripes(p, {Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}, {7, 6, 7}, false);
}

void Spain(QPainter& p) {
  Stripes(p, {QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27)}, {5, 10, 5}, false);
}

// A simplified Union flag: the saltires without their counterchange, then the cross.
void UnitedKingdom(QPainter& p) {
  const QColor blue(1, 33, 105);
  const QColor red(200, 16, 46);
  p.fillRect(0, 0, kWidth, kHeight, blue);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QLineF d1(0, 0, kWidth, kHeight);
  const QLineF d2(0, kHeight, kWidth, 0);
  p.setPen(QPen(Qt::white, 4.0));
  p.drawLine(d1);
  p.drawLine(d2);
  p.setPen(QPen(red, 1.4));
  p.drawLine(d1);
  p.drawLine(d2);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(0, (kHeight - 6) / 2, kWidth, 6, Qt::white);
  p.fillRect((kWidth - 6) / 2, 0, 6, kHeight, Qt::white);
  p.fillRect(0, (kHeight - 4) / 2, kWidth, 4, red);
  p.fillRect((kWidth - 4) / 2, 0, 4, kHeight, red);
}

bool Write(const QDir& dir, const QString& name, const std::function<void(QPainter&)>& draw) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    draw(p);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(kRim);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, kWidth - 1, kHeight - 1);
  }
  const QString path = dir.filePath(name);
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "flaggen: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: flaggen OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.exists()) {
    std::fprintf(stderr, "flaggen: no folder %s\n", argv[1]);
    return 1;
  }
  bool ok = Write(dir, "fr.png", France);
  ok = Write(dir, "en.png", UnitedKingdom) && ok;
  ok = Write(dir, "de.png", Germany) && ok;
  ok = Write(dir, "es.png", Spain) && ok;
  return ok ? 0 : 1;
}
