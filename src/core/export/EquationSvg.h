#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/AnalysisResult.h"
#include "typeset/EqSurface.h"

namespace kes {

// The fonts the typesetter measures with, as a vector picture names them.
struct EqFonts {
  std::string family;  // the family the measures come from, as asked for
  double textPixels = 24, exponentPixels = 16;
  double textAscent = 0, exponentAscent = 0;
};

// One drawing call of the typesetter: a text (top-left x0, y0), an exponent text, a line from
// (x0, y0) to (x1, y1), or an arc around (x0, y0) of radius r from angle a0 to a1.
struct EqOp {
  enum class Kind { Text, ExponentText, Line, Arc } kind = Kind::Text;
  std::string text;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r = 0, a0 = 0, a1 = 0;
};

// An equation surface that keeps the typesetter's calls, measuring with the given measurer so
// that the layout is the pixel picture's.
class EqRecordingSurface final : public IEqSurface {
 public:
  explicit EqRecordingSurface(const IEqMeasurer& measurer) : measurer_(measurer) {}

  float TextWidth(std::string_view text) const override { return measurer_.TextWidth(text); }
  float TextHeight(std::string_view text) const override { return measurer_.TextHeight(text); }
  float ExponentTextWidth(std::string_view text) const override {
    return measurer_.ExponentTextWidth(text);
  }
  float ExponentTextHeight(std::string_view text) const override {
    return measurer_.ExponentTextHeight(text);
  }

  void Reset(int width, int height) override;
  void PrintText(std::string_view text, int x, int y) override;
  void PrintExponentText(std::string_view text, int x, int y) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Arc(double cx, double cy, double radius, double from, double to) override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<EqOp>& Ops() const { return ops_; }

 private:
  const IEqMeasurer& measurer_;
  int width_ = 0, height_ = 0;
  std::vector<EqOp> ops_;
};

// The equation list as one picture: each equation typeset on its own line, the unknown it
// solves to its left (when shown), on white with a margin.
struct EquationListPicture {
  int width = 0, height = 0;
  EqFonts fonts;
  struct Row {
    std::string unknown;
    double unknownX = 0, unknownY = 0;  // the unknown's top left
    int left = 0, top = 0;              // of the equation's picture
    std::vector<EqOp> ops;              // in the equation picture's pixels
  };
  std::vector<Row> rows;
};

EquationListPicture LayOutEquationList(const std::vector<EquationItem>& items,
                                       const IEqMeasurer& measurer, const EqFonts& fonts,
                                       bool showUnknowns);

// The picture as a standalone SVG document: texts as <text>, fraction bars and parentheses as
// strokes 2 pixels wide, as the pixel surface draws them.
std::string EquationListSvg(const EquationListPicture& picture);

}  // namespace kes
