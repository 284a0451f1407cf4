/*
 * Turns the equation list into a picture of drawing calls and writes that picture as SVG.
 * LayOutEquationList has TypesetEquation draw each equation on an EqRecordingSurface, which stores
 * the calls, and then places the rows under each other. The stored calls keep the coordinates of
 * their own equation, and EquationListSvg moves them into place with one translated group per row.
 * Texts are positioned by their top left corner until SVG needs a baseline, which is when the
 * ascents from EqFonts are added.
 */
#include "export/EquationSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "export/XmlText.h"
#include "typeset/TypesetEquation.h"

namespace kes {
namespace {

constexpr int kRowGap = 12;     // between two equations of the list
constexpr int kColumnGap = 24;  // between the unknowns and the equations
constexpr int kMargin = 6;

// Here y is the baseline. Fill and stroke are set again because the surrounding group has no fill
// and a black stroke, which would draw the letters as outlines.
std::string SvgText(std::string_view text, double x, double y, double pixels) {
  return "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\" font-size=\"" +
         SvgNumber(pixels) + "\" fill=\"#000000\" stroke=\"none\" xml:space=\"preserve\">" +
         XmlEscaped(text) + "</text>\n";
}

std::string SvgOp(const EqOp& op, const EqFonts& fonts) {
  switch (op.kind) {
    case EqOp::Kind::Text:
      return SvgText(op.text, op.x0, op.y0 + fonts.textAscent, fonts.textPixels);
    case EqOp::Kind::ExponentText:
      return SvgText(op.text, op.x0, op.y0 + fonts.exponentAscent, fonts.exponentPixels);
    case EqOp::Kind::Line:
      return "<path d=\"M" + SvgNumber(op.x0) + " " + SvgNumber(op.y0) + " L" + SvgNumber(op.x1) +
             " " + SvgNumber(op.y1) + "\"/>\n";
    case EqOp::Kind::Arc: {
      // Counter-clockwise on screen, y pointing down: SVG's sweep flag 0. More than half a
      // turn is drawn as two arcs, each less than half a turn.
      const auto at = [&](double a) {
        // The sine is subtracted because y points down: an angle of pi/2 gives the point above the
        // centre.
        return SvgNumber(op.x0 + op.r * std::cos(a)) + " " + SvgNumber(op.y0 - op.r * std::sin(a));
      };
      std::string d = "M" + at(op.a0);
      // The span is capped at one turn. An arc from 0 to 3*pi/2 is split into two of 3*pi/4. A
      // full turn needs the split as well, since SVG draws nothing for an arc that ends where it
      // starts.
      const double span = std::min(op.a1 - op.a0, 2 * std::numbers::pi);
      const int parts = span > std::numbers::pi ? 2 : 1;
      for (int k = 1; k <= parts; ++k)
        d += " A" + SvgNumber(op.r) + " " + SvgNumber(op.r) + " 0 0 0 " +
             at(op.a0 + span * k / parts);
      return "<path d=\"" + d + "\" stroke-linecap=\"round\"/>\n";
    }
  }
  return {};
}

}  // namespace

// Drops what was recorded so far, so the calls kept are those made after the latest Reset. The
// size is at least one pixel each way.
void EqRecordingSurface::Reset(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  ops_.clear();
}

void EqRecordingSurface::PrintText(std::string_view text, int x, int y) {
  ops_.push_back({EqOp::Kind::Text, std::string(text), double(x), double(y)});
}

void EqRecordingSurface::PrintExponentText(std::string_view text, int x, int y) {
  ops_.push_back({EqOp::Kind::ExponentText, std::string(text), double(x), double(y)});
}

void EqRecordingSurface::Line(double x1, double y1, double x2, double y2) {
  ops_.push_back({EqOp::Kind::Line, {}, x1, y1, x2, y2});
}

void EqRecordingSurface::Arc(double cx, double cy, double radius, double from, double to) {
  // The two zeros fill x1 and y1, which an arc does not use, so that the radius and angles land in
  // r, a0 and a1.
  ops_.push_back({EqOp::Kind::Arc, {}, cx, cy, 0, 0, radius, from, to});
}

EquationListPicture LayOutEquationList(const std::vector<EquationItem>& items,
                                       const IEqMeasurer& measurer, const EqFonts& fonts,
                                       bool showUnknowns) {
  EquationListPicture picture;
  picture.fonts = fonts;
  // Runs parallel to picture.rows: the first pass fills both, the second reads them by the same
  // index.
  std::vector<int> heights;
  int unknownWidth = 0, equationWidth = 0;
  // The equations come from the analysis, which the typesetter reads without fault.
  SilentMessageService silent;
  for (const EquationItem& item : items) {
    EqRecordingSurface surface(measurer);
    TypesetEquation(item.equation, surface, silent);
    // Positions stay zero for now, because the left edge depends on the widest unknown of the
    // whole list. The calls are copied, as the surface ends with this round of the loop.
    picture.rows.push_back({item.unknown, 0, 0, 0, 0, surface.Ops()});
    heights.push_back(surface.Height());
    if (showUnknowns)
      unknownWidth = std::max(unknownWidth, int(std::ceil(measurer.TextWidth(item.unknown))));
    equationWidth = std::max(equationWidth, surface.Width());
  }
  // With a widest unknown of 30 pixels the equations start at 6 + 30 + 24 = 60, and without
  // unknowns at 6.
  const int left = kMargin + (showUnknowns ? unknownWidth + kColumnGap : 0);
  int top = kMargin;
  for (size_t i = 0; i < picture.rows.size(); ++i) {
    EquationListPicture::Row& row = picture.rows[i];
    // The empty text also tells EquationListSvg to write no unknown for this row.
    if (!showUnknowns) row.unknown.clear();
    row.left = left;
    row.top = top;
    // The unknown on the equation's middle, as the list shows them side by side.
    row.unknownX = kMargin;
    row.unknownY = top + (heights[i] - measurer.TextHeight(row.unknown)) / 2;
    top += heights[i] + kRowGap;
  }
  picture.width = left + equationWidth + kMargin;
  // The loop adds a gap after the last row too, which is taken off here. Heights of 40 and 50
  // bring top to 6 + 52 + 62 = 120, and the picture is 120 - 12 + 6 = 114 high. An empty list has
  // no gap to take off.
  picture.height = top - (picture.rows.empty() ? 0 : kRowGap) + kMargin;
  return picture;
}

std::string EquationListSvg(const EquationListPicture& picture) {
  const std::string w = std::to_string(picture.width), h = std::to_string(picture.height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" +
         h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
  out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
  out += "<g font-family=\"" + XmlEscaped(picture.fonts.family) +
         "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" "
         "stroke-linejoin=\"round\">\n";
  for (const EquationListPicture::Row& row : picture.rows) {
    // The unknown is placed in the picture's coordinates, so it must be written outside the row's
    // translated group.
    if (!row.unknown.empty())
      out += SvgText(row.unknown, row.unknownX, row.unknownY + picture.fonts.textAscent,
                     picture.fonts.textPixels);
    out += "<g transform=\"translate(" + std::to_string(row.left) + " " + std::to_string(row.top) +
           ")\">\n";
    for (const EqOp& op : row.ops) out += SvgOp(op, picture.fonts);
    out += "</g>\n";
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace kes
