#include "export/SvgWriter.h"

#include <cstdio>

#include "export/XmlText.h"

namespace kes {
namespace {

// Short and exact enough: a hundredth of a pixel, trailing zeros dropped.
std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string Colour(Rgb c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

std::string Paint(const VectorShape& s) {
  std::string out = " fill=\"" + (s.fill ? Colour(*s.fill) : std::string("none")) + "\"";
  if (s.stroke) out += " stroke=\"" + Colour(*s.stroke) + "\"";
  return out;
}

}  // namespace

std::string VectorDrawingSvg(const VectorDrawing& drawing, const PictureView& view) {
  const std::string w = Num(view.width), h = Num(view.height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" +
         h + "\" viewBox=\"" + Num(view.left) + " " + Num(view.top) + " " + w + " " + h + "\">\n";
  out += "<rect x=\"" + Num(view.left) + "\" y=\"" + Num(view.top) + "\" width=\"" + w +
         "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
  out += "<g stroke-width=\"1\" stroke-linecap=\"square\" stroke-linejoin=\"miter\"";
  if (drawing.font.pixelSize > 0)
    out += " font-family=\"" + XmlEscaped(drawing.font.family) + "\" font-size=\"" +
           Num(drawing.font.pixelSize) + "\"";
  out += ">\n";
  for (const VectorShape& s : drawing.shapes) {
    const VectorPoint p = s.points.empty() ? VectorPoint{} : s.points[0];
    switch (s.kind) {
      case VectorShape::Kind::Path: {
        std::string d;
        for (size_t i = 0; i < s.points.size(); ++i)
          d += (i == 0 ? "M" : " L") + Num(s.points[i].x) + " " + Num(s.points[i].y);
        if (s.closed) d += " Z";
        out += "<path d=\"" + d + "\"" + Paint(s) + "/>\n";
        break;
      }
      case VectorShape::Kind::Circle:
        out += "<circle cx=\"" + Num(p.x) + "\" cy=\"" + Num(p.y) + "\" r=\"" + Num(s.radius) +
               "\"" + Paint(s) + "/>\n";
        break;
      case VectorShape::Kind::Text:
        out += "<text x=\"" + Num(p.x) + "\" y=\"" + Num(p.y + drawing.font.ascent) + "\" fill=\"" +
               Colour(s.fill.value_or(colours::Black)) + "\" xml:space=\"preserve\">" +
               XmlEscaped(s.text) + "</text>\n";
        break;
    }
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace kes
