#include "analysis/PartKind.h"

#include <array>
#include <string_view>

#include "model/TextCase.h"
#include "model/clsPart.h"

namespace kes {

PartKind KindOf(const clsPart& part) {
  static constexpr std::array<std::string_view, 16> kNames = {
      "VDC", "IDC", "VAC", "IAC", "VDIRAC", "IDIRAC", "DVS", "DCS",
      "R",   "L",   "C",   "D",   "NPN",    "PNP",    "GND", "DOT"};
  const std::string& cls = part.Class();
  for (std::size_t k = 0; k < kNames.size(); ++k) {
    if (kNames[k].size() == cls.size() && FoldChar(kNames[k][0]) == FoldChar(cls[0]) &&
        EqualsNoCase(kNames[k], cls)) {
      return static_cast<PartKind>(k);
    }
  }
  return PartKind::Other;
}

}  // namespace kes
