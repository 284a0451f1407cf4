/*
 * Checks how a part's class name is turned into its kind: the sixteen known names match in any mix
 * of cases, and everything else gives Other. Each name is set on a fresh part.
 */
#include <gtest/gtest.h>

#include "analysis/PartKind.h"
#include "model/clsPart.h"

namespace kes {
namespace {

TEST(PartKind, TellsTheSixteenClassesApartWithoutRegardToCase) {
  struct Case {
    const char* cls;
    PartKind kind;
  };
  // The names expected as Other are near misses: empty, cut short (vdira), one letter too long
  // (vdiracs), or of a valid length with a wrong letter (dog, xdirac). They catch a match on
  // length, first letter or prefix alone.
  const Case cases[] = {
      {"vdc", PartKind::VDC},       {"Idc", PartKind::IDC},       {"vAC", PartKind::VAC},
      {"IAC", PartKind::IAC},       {"VDirac", PartKind::VDIRAC}, {"idirac", PartKind::IDIRAC},
      {"dvs", PartKind::DVS},       {"DCS", PartKind::DCS},       {"r", PartKind::R},
      {"L", PartKind::L},           {"c", PartKind::C},           {"D", PartKind::D},
      {"npn", PartKind::NPN},       {"PnP", PartKind::PNP},       {"gnd", PartKind::GND},
      {"Dot", PartKind::DOT},       {"", PartKind::Other},        {"V", PartKind::Other},
      {"VD", PartKind::Other},      {"VDCX", PartKind::Other},    {"vdira", PartKind::Other},
      {"vdiracs", PartKind::Other}, {"RR", PartKind::Other},      {"dog", PartKind::Other},
      {"nnp", PartKind::Other},     {"xdirac", PartKind::Other},  {"G", PartKind::Other},
  };
  for (const auto& c : cases) {
    clsPart part;
    part.Class(c.cls);
    EXPECT_EQ(KindOf(part), c.kind) << '"' << c.cls << '"';
  }
}

}  // namespace
}  // namespace kes
