/*
 * Gives the buttons of each of two groups one shared width, fitted to the widest caption as
 * measured by the caller's textWidth.
 */
#include "app/ButtonWidths.h"

#include <algorithm>

namespace kes {

// The maximum starts at 0, so an empty span returns 0.
int EqualizeWidths(std::span<int> widths) {
  int widest = 0;
  for (int w : widths) widest = std::max(widest, w);
  std::fill(widths.begin(), widths.end(), widest);
  return widest;
}

MainButtonWidths ComputeMainButtonWidths(const MainButtonCaptions& c,
                                         const std::function<int(const std::string&)>& textWidth) {
  auto fit = [&](const std::string& caption, const std::optional<std::string>& alternative) {
    int w = textWidth(caption);
    // A button with two captions is sized for the wider one: 40 and 70 give 70 + 16 = 86.
    if (alternative) w = std::max(w, textWidth(*alternative));
    return w + 16;
  };
  int left[] = {fit(c.SDomain, {}), fit(c.DCAnalysis, {}), fit(c.CopyEQ, {}),
                fit(c.CopyGraphEQ, {})};
  int right[] = {fit(c.ScreenShot, c.CopySelected), fit(c.Delete, c.EraseSelected),
                 fit(c.Options, {}), fit(c.Help, {})};
  return {EqualizeWidths(left), EqualizeWidths(right)};
}

}  // namespace kes
