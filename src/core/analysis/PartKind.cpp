/*
 * Sorts a part's class name into a PartKind by its length, then mostly by its folded first letter,
 * so that a name meets at most three whole comparisons. Both KindOf overloads share one lookup, so
 * the two part types cannot classify the same name differently.
 */
#include "analysis/PartKind.h"

#include <string_view>

#include "base/TextCase.h"
#include "model/FlatCircuit.h"
#include "model/clsPart.h"

namespace kes {

namespace {

// The class name folded is `name` (given in lower case).
bool Is(std::string_view cls, std::string_view name) {
  return EqualsNoCase(cls, name);
}

// Reads cls[0] unchecked, so the name must not be empty; KindOfClass passes only names of three
// characters. "VAC" goes to 'v', fails against vdc and matches vac.
PartKind OfThree(std::string_view cls) {
  switch (FoldChar(cls[0])) {
    case 'v':
      return Is(cls, "vdc") ? PartKind::VDC : Is(cls, "vac") ? PartKind::VAC : PartKind::Other;
    case 'i':
      return Is(cls, "idc") ? PartKind::IDC : Is(cls, "iac") ? PartKind::IAC : PartKind::Other;
    case 'd':
      return Is(cls, "dvs")   ? PartKind::DVS
             : Is(cls, "dcs") ? PartKind::DCS
             : Is(cls, "dot") ? PartKind::DOT
                              : PartKind::Other;
    case 'n':
      return Is(cls, "npn") ? PartKind::NPN : PartKind::Other;
    case 'p':
      return Is(cls, "pnp") ? PartKind::PNP : PartKind::Other;
    case 'g':
      return Is(cls, "gnd") ? PartKind::GND : PartKind::Other;
    default:
      return PartKind::Other;
  }
}

PartKind KindOfClass(std::string_view cls) {
  switch (cls.size()) {
    case 1:
      // The one letter is the whole name, so no further comparison is needed.
      switch (FoldChar(cls[0])) {
        case 'r':
          return PartKind::R;
        case 'l':
          return PartKind::L;
        case 'c':
          return PartKind::C;
        case 'd':
          return PartKind::D;
        default:
          return PartKind::Other;
      }
    case 3:
      return OfThree(cls);
    case 6:
      return Is(cls, "vdirac")   ? PartKind::VDIRAC
             : Is(cls, "idirac") ? PartKind::IDIRAC
                                 : PartKind::Other;
    default:
      // An empty name ends here too, before any character is read.
      return PartKind::Other;
  }
}

}  // namespace

PartKind KindOf(const clsPart& part) {
  return KindOfClass(part.Class());
}

PartKind KindOf(const FlatPart& part) {
  return KindOfClass(part.Class());
}

}  // namespace kes
