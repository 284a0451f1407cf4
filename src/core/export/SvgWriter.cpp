/*
 * Writes a VectorDrawing as an SVG document, one element per shape and in the order of the shapes,
 * so later ones cover earlier ones. The view sets the viewBox; shapes outside it are written all
 * the same and left to the viewer to clip.
 */
#include "export/SvgWriter.h"

#include <cstdio>

#include "export/XmlText.h"

namespace kes {
namespace {

std::string Colour(Rgb c) {
  // Holds "#", six hex digits and the closing zero.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

std::string Paint(const VectorShape& s) {
  // A missing fill is written as "none" because SVG would otherwise fill the shape black. A
  // missing stroke can be left out, as SVG draws none by default.
  std::string out = " fill=\"" + (s.fill ? Colour(*s.fill) : std::string("none")) + "\"";
  if (s.stroke) out += " stroke=\"" + Colour(*s.stroke) + "\"";
  return out;
}

}  // namespace

std::string VectorDrawingSvg(const VectorDrawing& drawing, const PictureView& view) {
  const std::string w = SvgNumber(view.width), h = SvgNumber(view.height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" +
         h + "\" viewBox=\"" + SvgNumber(view.left) + " " + SvgNumber(view.top) + " " + w + " " +
         h + "\">\n";
  // The background starts at the view's corner: with a viewBox that begins at 100, a rectangle at
  // 0 would leave part of the picture uncovered.
  out += "<rect x=\"" + SvgNumber(view.left) + "\" y=\"" + SvgNumber(view.top) + "\" width=\"" + w +
         "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
  // Square caps reach half a pixel past both ends, so a stroke between two pixel centres covers
  // the end pixels whole.
  out += "<g stroke-width=\"1\" stroke-linecap=\"square\" stroke-linejoin=\"miter\"";
  if (drawing.font.pixelSize > 0)
    out += " font-family=\"" + XmlEscaped(drawing.font.family) + "\" font-size=\"" +
           SvgNumber(drawing.font.pixelSize) + "\"";
  out += ">\n";
  for (const VectorShape& s : drawing.shapes) {
    // A shape without points falls back to a default point, so reading the first one is never out
    // of range.
    const VectorPoint p = s.points.empty() ? VectorPoint{} : s.points[0];
    switch (s.kind) {
      case VectorShape::Kind::Path: {
        std::string d;
        for (size_t i = 0; i < s.points.size(); ++i)
          d += (i == 0 ? "M" : " L") + SvgNumber(s.points[i].x) + " " + SvgNumber(s.points[i].y);
        if (s.closed) d += " Z";
        out += "<path d=\"" + d + "\"" + Paint(s) + "/>\n";
        break;
      }
      case VectorShape::Kind::Circle:
        out += "<circle cx=\"" + SvgNumber(p.x) + "\" cy=\"" + SvgNumber(p.y) + "\" r=\"" +
               SvgNumber(s.radius) + "\"" + Paint(s) + "/>\n";
        break;
      case VectorShape::Kind::Text:
        // The point is the top of the text, and the ascent takes it down to the baseline that SVG
        // expects.
        out += "<text x=\"" + SvgNumber(p.x) + "\" y=\"" + SvgNumber(p.y + drawing.font.ascent) +
               "\" fill=\"" + Colour(s.fill.value_or(colours::Black)) +
               "\" xml:space=\"preserve\">" + XmlEscaped(s.text) + "</text>\n";
        break;
    }
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace kes
