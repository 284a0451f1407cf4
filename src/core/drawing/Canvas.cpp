/*
 * Cuts the text at each kLineBreak and hands the pieces to Text; an empty text still makes one
 * call.
 */
#include "drawing/Canvas.h"

namespace kes {

void ICanvas::MultiLineText(double x, double y, std::string_view text, Rgb colour) {
  for (;;) {
    const size_t end = text.find(kLineBreak);
    const std::string_view line = text.substr(0, end);
    Text(x, y, line, colour);
    if (end == std::string_view::npos) return;
    y += TextHeight(line);
    text.remove_prefix(end + 1);
  }
}

}  // namespace kes
