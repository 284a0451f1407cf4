#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kes {

// Every width of the list becomes the largest among them (0 for an empty list), which is returned.
int EqualizeWidths(std::span<int> widths);

// The captions of the main window's buttons, as they stand after the language's texts.
struct MainButtonCaptions {
  std::string SDomain, DCAnalysis, CopyEQ, CopyGraphEQ;
  std::string ScreenShot, Delete, Options, Help;
  // The texts the two schematic buttons switch to while objects are selected, when the language
  // has them.
  std::optional<std::string> CopySelected, EraseSelected;
};

struct MainButtonWidths {
  int LeftColumn = 0;
  int RightColumn = 0;
  bool operator==(const MainButtonWidths&) const = default;
};

// A caption's width plus a margin of 8 pixels on each side; each column takes its widest button,
// and the schematic buttons are wide enough for their selection texts as well.
MainButtonWidths ComputeMainButtonWidths(const MainButtonCaptions& captions,
                                         const std::function<int(const std::string&)>& textWidth);

}  // namespace kes
