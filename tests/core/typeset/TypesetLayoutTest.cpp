#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/RecordingMessages.h"
#include "typeset/EquationPainter.h"
#include "typeset/FakeEqSurface.h"
#include "typeset/TypesetEquation.h"

namespace kes {
namespace {

// With the fake measurer: 10 px per character, EqLineHeight 22 (half 11), " + ", " - ", " * " and
// " = " 30 px; exponents 7 px per character, 14 high, raised by 22 / 8 = 2 above the base's top.
struct LayoutCase {
  std::string text;
  std::vector<std::string> calls;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class LayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutCases, DrawsEveryItemWhereExpected) {
  const LayoutCase& c = GetParam();
  test::FakeEqSurface surface;
  test::RecordingMessages messages;
  TypesetEquation(c.text, surface, messages);
  EXPECT_EQ(surface.calls, c.calls);
  EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Equations, LayoutCases,
    ::testing::Values(
        // One line: the baseline at half the line height, every text's top at 0.
        LayoutCase{"v1 - v2 = 0",
                   {"reset 110 22", "text 'v1' 0 0", "text ' - ' 20 0", "text 'v2' 50 0",
                    "text ' = ' 70 0", "text '0' 100 0"}},
        // The bar spans "bb"; "a" is centred over it; the baseline is one line down.
        LayoutCase{"a/bb = c",
                   {"reset 60 44", "line 0 22 20 22", "text 'a' 5 0", "text 'bb' 0 22",
                    "text ' = ' 20 11", "text 'c' 50 11"}},
        // Parenthesis strokes on the numerator's left and right edges (0 and 66).
        LayoutCase{"(a+b)/c = d",
                   {"reset 106 44", "line 0 22 66 22", "line 0 12 0 10", "arc 9 12 9 1.9 3.2",
                    "arc 9 10 9 3.2 4.43", "text 'a' 8 0", "text ' + ' 18 0", "text 'b' 48 0",
                    "line 66 12 66 10", "arc 56 12 9 0 1.05", "arc 56 10 9 5.23 6.28",
                    "text 'c' 28 22", "text ' = ' 66 11", "text 'd' 96 11"}},
        // The parentheses of a group holding a fraction are as tall as the whole fraction.
        LayoutCase{
            "(a/b) = c",
            {"reset 66 44", "line 0 12 0 32", "arc 9 12 9 1.9 3.2", "arc 9 32 9 3.2 4.43",
             "line 8 22 18 22", "text 'a' 8 0", "text 'b' 8 22", "line 26 12 26 32",
             "arc 16 12 9 0 1.05", "arc 16 32 9 5.23 6.28", "text ' = ' 26 11", "text 'c' 56 11"}},
        // A product draws " * " between its factors only.
        LayoutCase{
            "-a*b",
            {"reset 80 22", "text ' - ' 0 0", "text 'a' 30 0", "text ' * ' 40 0", "text 'b' 70 0"}},
        // The exponent's box stands 2 px above the line, so the picture grows by 2 on top.
        LayoutCase{
            "s^2 = 0",
            {"reset 57 24", "text 's' 0 2", "exp '2' 10 0", "text ' = ' 17 2", "text '0' 47 2"}},
        // A group's exponent follows its right parenthesis; the parentheses keep their size.
        LayoutCase{"(a)^-2",
                   {"reset 40 24", "line 0 14 0 12", "arc 9 14 9 1.9 3.2", "arc 9 12 9 3.2 4.43",
                    "text 'a' 8 2", "line 26 14 26 12", "arc 16 14 9 0 1.05",
                    "arc 16 12 9 5.23 6.28", "exp '-2' 26 0"}}));

TEST(TypesetLayout, EmptyRightSideIsLeftOutOfThePicture) {
  test::FakeEqSurface surface;
  test::RecordingMessages messages;
  EXPECT_EQ(TypesetEquation("a = ", surface, messages), (EqPictureSize{10, 22}));
  EXPECT_EQ(surface.calls,
            (std::vector<std::string>{"reset 10 22", "text 'a' 0 0", "text ' = ' 10 0"}));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, kMsgIncomplete);
}

// Extents of every text printed, as the picture must hold them.
struct Box {
  int top = 0;
  int bottom = 0;
};

Box TextRows(const std::vector<std::string>& calls, int lineHeight) {
  Box box{1 << 30, -(1 << 30)};
  for (const std::string& call : calls) {
    if (call.rfind("text ", 0) != 0) continue;
    std::istringstream in(call.substr(call.rfind('\'') + 1));
    int x = 0, y = 0;
    in >> x >> y;
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y + lineHeight);
  }
  return box;
}

TEST(TypesetLayout, OppositeTallPartsOnBothSidesAreNotCut) {
  test::FakeEqSurface surface;
  SilentMessageService messages;
  // Left: tall numerator over a flat denominator; right: flat numerator over a tall denominator.
  EXPECT_EQ(TypesetEquation("(a/b)/c = d/(e/f)", surface, messages), (EqPictureSize{82, 88}));
  const std::vector<std::string>& calls = surface.calls;
  // Both bars lie on the shared baseline, the larger top extent (44) down.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "line 0 44 26 44"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "line 56 44 82 44"), 1);
  Box rows = TextRows(calls, 22);
  EXPECT_EQ(rows.top, 0);
  EXPECT_EQ(rows.bottom, 88);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "text 'f' 64 66"), 1);
}

TEST(TypesetLayout, FractionsOfSineSourceLeaveRoomForExponents) {
  test::FakeEqSurface surface;
  test::RecordingMessages messages;
  const EqPictureSize size =
      TypesetEquation("v0 - 0 = (VAC0*s)/(s^2+(60*2*pi)^2)", surface, messages);
  EXPECT_TRUE(messages.shown.empty());
  // The denominator's top extent is 13 (11 + the raise 2), so its baseline is 13 below the bar.
  EXPECT_EQ(size.Height, 22 + 11 + 13);
  const auto& calls = surface.calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "exp '2' 108 22"), calls.end());
  for (const std::string& call : calls) {
    if (call.rfind("exp ", 0) == 0) {
      std::istringstream in(call.substr(call.rfind('\'') + 1));
      int x = 0, y = 0;
      in >> x >> y;
      EXPECT_GE(y, 22) << call << " reaches above the bar";
    }
  }
}

TEST(TypesetLayout, PenEndsAtTheRightEndOfASum) {
  test::FakeEqSurface surface;
  SilentMessageService messages;
  ParsedEquation eq = EquationParser("a/bbb + (c/d)", surface, messages).Parse();
  EquationPainter painter(surface, eq.EqLineHeight);
  painter.EqPen = {5, 40};
  painter.DrawOperands(*eq.LeftSide);
  EXPECT_EQ(painter.EqPen, (EqPoint{5 + eq.LeftSide->Width(), 40}));
}

}  // namespace
}  // namespace kes

namespace kes {
namespace {

// Found by fuzzing: a "*" with no factor after it (a bad operator follows) counted a separator that
// is never drawn, and the denominator, placed back by the numerator's measured width, fell off the
// left.
TEST(TypesetLayout, DenominatorIsPlacedFromTheTermsLeftEdge) {
  test::FakeEqSurface surface;
  SilentMessageService messages;
  TypesetEquation("(a/z**", surface, messages);
  const auto& calls = surface.calls;
  // Numerator "a" + the separator room: 40 wide; "z" centred under it: (40 - 10) / 2 = 15.
  EXPECT_EQ(calls[0], "reset 56 44");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "line 8 22 48 22"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "text 'a' 8 0"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "text 'z' 23 22"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "line 56 12 56 32"), calls.end());
}

// Kerning makes a name narrower than the sum of its letters; names are measured whole, as they
// are printed, so what follows a name starts where the name ends.
TEST(TypesetLayout, NamesAreMeasuredAsPrinted) {
  struct KerningSurface final : IEqSurface {
    float TextWidth(std::string_view text) const override {
      return text.empty() ? 0.0f : 10.0f * text.size() - 2.5f * (text.size() - 1);
    }
    float TextHeight(std::string_view) const override { return 21; }
    float ExponentTextWidth(std::string_view) const override { return 7; }
    float ExponentTextHeight(std::string_view) const override { return 14; }
    void Reset(int w, int h) override { size = {w, h}; }
    void PrintText(std::string_view text, int x, int) override {
      printed.push_back(std::string(text) + "@" + std::to_string(x));
    }
    void PrintExponentText(std::string_view, int, int) override {}
    void Line(double, double, double, double) override {}
    void Arc(double, double, double, double, double) override {}
    EqPictureSize size;
    std::vector<std::string> printed;
  } surface;
  SilentMessageService messages;
  TypesetEquation("WAVE*AV = 0", surface, messages);
  // WAVE: 32.5 -> 32 (halves to even); " * ": 25; AV: 17.5 -> 18; " = ": 25; 0: 10.
  EXPECT_EQ(surface.printed,
            (std::vector<std::string>{"WAVE@0", " * @32", "AV@57", " = @75", "0@100"}));
  EXPECT_EQ(surface.size, (EqPictureSize{110, 22}));
}

}  // namespace
}  // namespace kes
