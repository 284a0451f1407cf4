#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>
#include <variant>

#include "drawing/SchematicExport.h"
#include "drawing/SymbolGeometry.h"
#include "drawing/SymbolRaster.h"
#include "export/SvgWriter.h"
#include "fileformat/CircuitSource.h"
#include "typeset/EquationExport.h"

namespace {

// A pixel that shows ink: clearly darker than the white page.
bool Ink(QRgb c, int threshold) {
  return qGray(c) < threshold;
}

// Every clearly dark pixel of one picture has some ink within `reach` pixels in the other, both
// ways: the two pictures show the same drawing, however each smooths its edges. Names the first
// pixel that has none.
QString SameDrawing(const QImage& a, const QImage& b, int reach) {
  if (a.size() != b.size())
    return QStringLiteral("sizes %1x%2 and %3x%4")
        .arg(a.width())
        .arg(a.height())
        .arg(b.width())
        .arg(b.height());
  const auto covered = [&](const QImage& in, int x, int y) {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < in.width() && py < in.height() && Ink(in.pixel(px, py), 230))
          return true;
      }
    return false;
  };
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (Ink(a.pixel(x, y), 128) && !covered(b, x, y))
        return QStringLiteral("ink at (%1, %2) only in the first").arg(x).arg(y);
      if (Ink(b.pixel(x, y), 128) && !covered(a, x, y))
        return QStringLiteral("ink at (%1, %2) only in the second").arg(x).arg(y);
    }
  return {};
}

QImage RenderSvg(const std::string& svg, QSize size) {
  QSvgRenderer renderer(QByteArray::fromStdString(svg));
  if (!renderer.isValid()) return {};
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

// xmllint's verdict on the document, or a null string when xmllint is missing.
QString XmlLint(const std::string& text, const QString& suffix) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  if (tool.isEmpty()) return QString();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("doc.") + suffix);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + path;
  file.write(QByteArray::fromStdString(text));
  file.close();
  QProcess lint;
  lint.start(tool, {QStringLiteral("--noout"), path});
  lint.waitForFinished();
  return lint.exitCode() == 0 ? QStringLiteral("") : QString::fromUtf8(lint.readAllStandardError());
}

struct Loaded {
  std::unique_ptr<kes::Circuit> circuit;
  kes::OptionFlags options;
};

}  // namespace

class TestExport : public QObject {
  Q_OBJECT
 private slots:
  // Every symbol's vector drawing covers the pixels its bitmap sets, and no others: the two
  // come from one description, and this is where a wrong turn or mirror would show.
  void symbolVectorsMatchTheirBitmaps_data() {
    QTest::addColumn<QString>("name");
    for (const std::string& name : kes::SymbolNames())
      QTest::newRow(name.c_str()) << QString::fromStdString(name);
  }
  void symbolVectorsMatchTheirBitmaps() {
    QFETCH(QString, name);
    const auto art = kes::SymbolArtFor(name.toStdString());
    const auto pixels = kes::RasteriseSymbol(name.toStdString());
    QVERIFY(art && pixels);
    QCOMPARE(QSize(art->width, art->height), QSize(pixels->Width(), pixels->Height()));
    QImage bitmap(pixels->Width(), pixels->Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y)
      for (int x = 0; x < bitmap.width(); ++x) {
        const kes::Rgb c = pixels->Get(x, y);
        bitmap.setPixel(x, y,
                        c == kes::colours::Transparent ? qRgb(255, 255, 255) : qRgb(c.r, c.g, c.b));
      }
    kes::VectorDrawing drawing;
    kes::AppendSymbolShapes(*art, 0, 0, drawing.shapes);
    const std::string svg =
        kes::VectorDrawingSvg(drawing, {0, 0, double(art->width), double(art->height)});
    const QString verdict = SameDrawing(bitmap, RenderSvg(svg, bitmap.size()), 1);
    QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
  }

  // Each example as SVG: well formed for xmllint, and rendered back by Qt's SVG module it shows
  // what the PNG export shows at the same scale, within a pixel or two.
  void examplesAsSvgMatchTheirPictures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("scale");
    for (const char* file :
         {"divider.kcir", "npn.kcir", "diode.kcir", "amplifier.cir", "impulse.cir", "sources.cir"})
      for (int scale : {1, 2})
        QTest::newRow(qPrintable(QStringLiteral("%1@%2x").arg(file).arg(scale)))
            << QString::fromLatin1(file) << scale;
  }
  void examplesAsSvgMatchTheirPictures() {
    QFETCH(QString, file);
    QFETCH(int, scale);
    auto loaded = kes::LoadCircuitFile(KES_SOURCE_DIR "/examples/" + file.toStdString());
    auto* circuit = std::get_if<kes::LoadedCircuit>(&loaded);
    QVERIFY(circuit);
    const kes::OptionFlags options;
    const kes::SchematicScene scene{*circuit->circuit, options};
    const auto vector = kes::gui::DrawSchematicVector(scene);
    QVERIFY(vector);
    const std::string svg = kes::VectorDrawingSvg(vector->drawing, vector->view);
    const QString lint = XmlLint(svg, QStringLiteral("svg"));
    if (lint.isNull()) qWarning("xmllint is missing: the SVG is checked by Qt's SVG module only");
    QVERIFY2(lint.isNull() || lint.isEmpty(), qPrintable(lint));

    const QImage png = kes::gui::SchematicPicture(scene, scale);
    QCOMPARE(png.size(), QSize(int(vector->view.width), int(vector->view.height)) * scale);
    const QString verdict = SameDrawing(png, RenderSvg(svg, png.size()), 2 * scale);
    QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
  }

  // The equation list as SVG shows what its PNG shows: texts, fraction bars and the arcs of the
  // parentheses land in the same places.
  void equationListSvgMatchesItsPicture() {
    const std::vector<kes::EquationItem> items{{"v0", "v0 - 0 = VDC0/s"},
                                               {"v2", "(v0 - v2)/R1 - (v2 - 0)/(1/(s*C1)) = 0"},
                                               {"IB_Q1", "IB_Q1*(R1 + R2)^2 = (v1 - v2)/R3"}};
    const kes::EquationListPicture picture = kes::gui::EquationList(items, true);
    const std::string svg = kes::EquationListSvg(picture);
    const QString lint = XmlLint(svg, QStringLiteral("svg"));
    QVERIFY2(lint.isNull() || lint.isEmpty(), qPrintable(lint));
    const QImage png = kes::gui::EquationListImage(picture, 1);
    const QString verdict = SameDrawing(png, RenderSvg(svg, png.size()), 2);
    QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
    QVERIFY(kes::gui::EquationListPdf(picture).startsWith("%PDF-"));
  }

  // A PDF is written, one page, and names its creator; a label full of XML's special
  // characters and bytes that are no UTF-8 still gives a well-formed SVG.
  void pdfAndHostileLabels() {
    kes::VectorCanvas canvas(200, 100, kes::gui::CanvasTextMetrics(QFont()));
    canvas.Text(10, 10, "a<b & \"c\" \x01 \xff\xfe", kes::colours::Black);
    canvas.Line(10, 50, 100, 50, kes::colours::Blue);
    const kes::PictureView view{0, 0, 200, 100};
    const std::string svg = kes::VectorDrawingSvg(canvas.Drawing(), view);
    const QString lint = XmlLint(svg, QStringLiteral("svg"));
    QVERIFY2(lint.isNull() || lint.isEmpty(), qPrintable(lint));
    QVERIFY(QSvgRenderer(QByteArray::fromStdString(svg)).isValid());
    const QByteArray pdf = kes::gui::VectorPdf(canvas.Drawing(), view);
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), 1);
  }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
