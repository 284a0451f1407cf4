/*
 * Draws equations to images and probes the pixels where a separately measured layout puts fraction
 * bars and exponents. The picture tests parse and measure the text on their own surface, let
 * TypesetEquationImage draw the same text, and compare the image size before looking at any pixel.
 * Layout and picture meet only in the text and the fonts, so a change in spacing or rounding on
 * one side shows as a missed bar.
 */
#include <QtTest>

#include <algorithm>
#include <string>

#include "platform/MessageService.h"
#include "typeset/EquationParser.h"
#include "typeset/EquationPicture.h"
#include "typeset/QtEqSurface.h"
#include "typeset/TypesetEquation.h"

namespace {

struct Recorder final : kes::IMessageService {
  kes::MsgAnswer Show(const kes::Message& m) override {
    shown.push_back(m.text);
    return kes::MsgAnswer::Ok;
  }
  std::vector<std::string> shown;
};

bool Dark(const QImage& image, int x, int y) {
  return qGray(image.pixel(x, y)) < 128;
}

bool AnyDark(const QImage& image, const QRect& rect) {
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (Dark(image, x, y)) return true;
  return false;
}

// Layout widths are floats but bars are probed at whole pixels; lrint goes to the nearest integer,
// where a plain cast would cut 7.9 to 7.
int Rounded(float v) {
  return static_cast<int>(std::lrint(v));
}

// What the layout says about an equation, measured with the same fonts as the picture.
struct Layout {
  kes::ParsedEquation eq;
  kes::EqPictureSize size;
  int baseline = 0;
};

Layout Measure(const std::string& text, const kes::gui::QtEqSurface& surface) {
  kes::SilentMessageService silent;
  Layout layout;
  layout.eq = kes::EquationParser(text, surface, silent).Parse();
  layout.size = kes::EquationPictureSize(layout.eq, surface);
  // Both sides of the equation share one baseline, so the taller top decides its row, counted from
  // the top of the image.
  layout.baseline = std::max(layout.eq.LeftSide->TopHeight(), layout.eq.RightSide->TopHeight());
  return layout;
}

}  // namespace

class TestTypeset : public QObject {
  Q_OBJECT
 private slots:
  void fontIsTwentyFourPixelsOfArialOrItsStandIn() {
    kes::gui::QtEqSurface surface;
    QFontInfo info(surface.Font());
    QCOMPARE(info.pixelSize(), 24);
    QVERIFY2(info.family() == "Arial" || info.family() == "Liberation Sans",
             qPrintable(info.family()));
    QVERIFY(surface.TextHeight("0") > 20 && surface.TextHeight("0") < 32);
    QVERIFY(surface.ExponentTextWidth("22") < surface.TextWidth("22"));
  }

  void nodeEquationHasBarsOnTheBaseline() {
    const std::string text = "(v0 - v1)/R0 - (v1 - 0)/R1 = 0";
    kes::gui::QtEqSurface surface;
    Layout layout = Measure(text, surface);
    Recorder messages;
    QImage image = kes::gui::TypesetEquationImage(text, messages);
    QVERIFY(messages.shown.empty());
    QCOMPARE(image.size(), QSize(layout.size.Width, layout.size.Height));
    // One text line above the bars and one below, with nothing added between them.
    QCOMPARE(layout.size.Height, 2 * layout.eq.EqLineHeight);

    const int y = layout.baseline;
    // Item counts from 1. The loops over a bar leave out its outermost pixel at each end.
    const kes::clsOperand& first = layout.eq.LeftSide->Item(1);
    for (int x = 1; x < first.Width() - 1; ++x)
      QVERIFY2(Dark(image, x, y - 1), qPrintable(QString::number(x)));
    const kes::clsOperand& second = layout.eq.LeftSide->Item(2);
    // The minus sign takes its width before the second fraction, so that bar starts past both.
    const int x2 = first.Width() + second.SignWidth;
    for (int x = x2 + 1; x < x2 + second.Width() - 1; ++x) QVERIFY(Dark(image, x, y));
    // Between the two bars the " - " lies on the baseline but is not a bar.
    QVERIFY(!Dark(image, first.Width() + 2, y - 1));

    // The top and bottom rows are margins inside the text lines' boxes.
    for (int x = 0; x < image.width(); ++x) {
      QVERIFY(!Dark(image, x, 0));
      QVERIFY(!Dark(image, x, image.height() - 1));
    }
  }

  void sineSourceDrawsRaisedExponents() {
    const std::string text = "v0 - 0 = (VAC0*s)/(s^2+(60*2*pi)^2)";
    kes::gui::QtEqSurface surface;
    Layout layout = Measure(text, surface);
    Recorder messages;
    QImage image = kes::gui::TypesetEquationImage(text, messages);
    QVERIFY(messages.shown.empty());
    QCOMPARE(image.size(), QSize(layout.size.Width, layout.size.Height));

    const int y = layout.baseline;
    const kes::clsOperand& fraction = layout.eq.RightSide->Item(1);
    const int x0 = layout.eq.LeftSide->Width() + Rounded(surface.TextWidth(" = "));
    for (int x = x0 + 1; x < x0 + fraction.Width() - 1; ++x) QVERIFY(Dark(image, x, y));
    // Half a line is the top height of plain text; more than that shows that the exponent pushes
    // the denominator down.
    QVERIFY(fraction.Denom.TopHeight() > layout.eq.EqLineHeight / 2);

    // The "2" after "s" stands above the top of the denominator's text line.
    const int xe = x0 + 8 + Rounded(surface.TextWidth("s"));
    // The denominator's own centre line lies TopHeight below the bar, and its text box starts half
    // a line above that. With a line height of 28 and a top height of 20, textTop would be y + 20
    // - 14 = y + 6.
    const int textTop = y + fraction.Denom.TopHeight() - layout.eq.EqLineHeight / 2;
    const int expWidth = Rounded(surface.ExponentTextWidth("2"));
    // Starts two rows down to miss the bar itself, and ends at textTop + 3.
    QVERIFY(AnyDark(image, QRect(xe, y + 2, expWidth, textTop + 4 - (y + 2))));
    // A "2" set at full size on the text line would leave ink in these six rows.
    QVERIFY(!AnyDark(image, QRect(xe, textTop + 14, expWidth, 6)));
  }

  // Two different failures: empty text gives a one-pixel image and a message, while text too wide
  // to draw gives a null image.
  void emptyAndHugeEquations() {
    Recorder messages;
    QImage empty = kes::gui::TypesetEquationImage("", messages);
    QCOMPARE(empty.size(), QSize(1, 1));
    QCOMPARE(messages.shown.size(), size_t(1));

    kes::SilentMessageService silent;
    QImage huge = kes::gui::TypesetEquationImage(std::string(40000, 'x'), silent);
    QVERIFY(huge.isNull());
  }
};

QTEST_MAIN(TestTypeset)
#include "tst_typeset.moc"
