#pragma once

namespace kes {

class clsPart;
struct FlatPart;

// The sixteen classes, told apart once instead of comparing class names over and over.
enum class PartKind : unsigned char {
  VDC,
  IDC,
  VAC,
  IAC,
  VDIRAC,
  IDIRAC,
  DVS,
  DCS,
  R,
  L,
  C,
  D,
  NPN,
  PNP,
  GND,
  DOT,
  Other
};

// The kind of a part's class, compared without regard to case.
PartKind KindOf(const clsPart& part);
PartKind KindOf(const FlatPart& part);

inline bool IsVoltageSourceKind(PartKind k) {
  return k == PartKind::VAC || k == PartKind::VDC || k == PartKind::DVS || k == PartKind::VDIRAC;
}
inline bool IsCurrentSourceKind(PartKind k) {
  return k == PartKind::IDC || k == PartKind::IAC || k == PartKind::DCS || k == PartKind::IDIRAC;
}
inline bool IsTransistorKind(PartKind k) {
  return k == PartKind::NPN || k == PartKind::PNP;
}

}  // namespace kes
