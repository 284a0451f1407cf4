#include "analysis/PartKind.h"

#include <cstdint>
#include <string_view>

#include "model/TextCase.h"
#include "model/clsPart.h"

namespace kes {

namespace {

// The length and folded characters of a short class name packed into one number.
constexpr std::uint64_t Pack(std::string_view text) {
  std::uint64_t key = text.size();
  for (char c : text) {
    key = (key << 8) | static_cast<unsigned char>(FoldChar(c));
  }
  return key;
}

}  // namespace

PartKind KindOf(const clsPart& part) {
  const std::string& cls = part.Class();
  if (cls.empty() || cls.size() > 6) return PartKind::Other;
  switch (Pack(cls)) {
    case Pack("vdc"):
      return PartKind::VDC;
    case Pack("idc"):
      return PartKind::IDC;
    case Pack("vac"):
      return PartKind::VAC;
    case Pack("iac"):
      return PartKind::IAC;
    case Pack("vdirac"):
      return PartKind::VDIRAC;
    case Pack("idirac"):
      return PartKind::IDIRAC;
    case Pack("dvs"):
      return PartKind::DVS;
    case Pack("dcs"):
      return PartKind::DCS;
    case Pack("r"):
      return PartKind::R;
    case Pack("l"):
      return PartKind::L;
    case Pack("c"):
      return PartKind::C;
    case Pack("d"):
      return PartKind::D;
    case Pack("npn"):
      return PartKind::NPN;
    case Pack("pnp"):
      return PartKind::PNP;
    case Pack("gnd"):
      return PartKind::GND;
    case Pack("dot"):
      return PartKind::DOT;
    default:
      return PartKind::Other;
  }
}

}  // namespace kes
