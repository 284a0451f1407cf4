/*
 * Composes each part's label from its class and stored values, measures it and writes it line by
 * line. The measured sizes are rounded into the part before the label is placed, because both the
 * position here and the extent that DrawParts counts afterwards rest on them. DrawPartLabels
 * therefore has to run before DrawParts in a redraw.
 */
#include "drawing/DrawPartLabels.h"

#include "base/Numbers.h"
#include "drawing/FormatSI.h"

namespace kes {

std::string PartLabelText(const SchematicScene& scene, const clsPart& part,
                          std::string_view decimalSeparator) {
  const OptionFlags& opt = scene.options;
  const std::string cr(1, kLineBreak);
  std::string text;
  if (opt.ShowPartNames) {
    text = part.Key;
    // A class that matches no case below keeps this break at the end, which gives its label an
    // empty second line.
    if (opt.ShowValues) text += cr;
  }
  if (!opt.ShowValues) return text;
  // FormatSI ends in a space and the prefix, so units are appended directly: 4700 gives "4.7 k"
  // and then the unit, 12 gives "12 V".
  auto si = [&](std::string_view key) {
    return FormatSI(part.Values.ValueOf(key), decimalSeparator);
  };
  if (part.IsClass("R")) {
    text += si("resistance") + scene.Text("ohms");
  } else if (part.IsClass("L")) {
    text += si("Inductance") + "H";
  } else if (part.IsClass("C")) {
    text += si("Capacitance") + "F";
  } else if (part.IsClass("D")) {
    text += "vk = " + si("VK") + "V" + cr + scene.Text(part.Values.ValueOf("Mode"));
  } else if (part.IsClass("VDC") || part.IsClass("VDIRAC")) {
    text += si("voltage") + "V";
  } else if (part.IsClass("IDC") || part.IsClass("IDIRAC")) {
    text += si("current") + "A";
  } else if (part.IsClass("VAC")) {
    text += si("voltage") + "V" + cr + si("frequency") + "Hz";
  } else if (part.IsClass("IAC")) {
    text += si("current") + "A" + cr + si("frequency") + "Hz";
  } else if (part.IsClass("DVS") || part.IsClass("DCS")) {
    text += part.Values.ValueOf("formula");
  } else if (part.IsClass("NPN") || part.IsClass("PNP")) {
    text += "\u03b2 = " + si("Beta") + cr + "VA = " + part.Values.ValueOf("VA") + cr +
            scene.Text(part.Values.ValueOf("Mode"));
  }
  return text;
}

void DrawPartLabels(const SchematicScene& scene, ICanvas& canvas, bool forScreen,
                    std::string_view decimalSeparator) {
  const bool hasSelection = scene.hasSelection;
  for (clsPart& part : scene.circuit.Parts) {
    if (part.IsClass("DOT") || part.IsClass("GND") || !part.Visible()) continue;
    if (hasSelection && !forScreen && !part.Selected) continue;

    const std::string text = PartLabelText(scene, part, decimalSeparator);
    part.TextHeight = std::int32_t(RoundHalfEven(canvas.TextHeight(text)));
    part.TextWidth = std::int32_t(RoundHalfEven(canvas.TextWidth(text)));

    const bool vertical = part.Rotation() % 180 != 0;
    double x0, y0;
    if (vertical) {
      x0 = part.Left + part.Width + 3;
      y0 = part.Top + (double(part.Height) - part.TextHeight) / 2;
    } else {
      // A label wider than its symbol starts left of it: width 39 and text 50 give -5.5, rounded
      // to -6.
      x0 = double(part.Left + RoundHalfEven((double(part.Width) - part.TextWidth) / 2));
      y0 = part.Top - part.TextHeight;
    }

    double y = y0;
    std::string_view rest = text;
    for (;;) {
      const size_t end = rest.find(kLineBreak);
      const std::string_view line = rest.substr(0, end);
      double x = x0;
      // Each line is centred on its own within the widest one, which MultiLineText would not do.
      // The difference is rounded before halving: 50 - 29.6 becomes 20, so the line moves 10
      // pixels.
      if (!vertical) x += double(RoundHalfEven(part.TextWidth - canvas.TextWidth(line)) / 2);
      canvas.Text(x, y, line, colours::Black);
      if (end == std::string_view::npos) break;
      y += canvas.TextHeight(line);
      rest.remove_prefix(end + 1);
    }
  }
}

}  // namespace kes
