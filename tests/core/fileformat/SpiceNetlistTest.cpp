#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>

#include "fileformat/SpiceNetlist.h"

namespace kes {
namespace {

// ADD_FAILURE does not stop the test, and the empty netlist returned after it has no elements.
// Callers therefore assert the number of elements before they index into them.
SpiceNetlist Parsed(const std::string& text) {
  auto result = ParseSpiceNetlist(text);
  if (auto* error = std::get_if<SpiceError>(&result)) {
    ADD_FAILURE() << error->Describe();
    return {};
  }
  return std::get<SpiceNetlist>(result);
}

// Net names come out in lower case and GND as "0", while numbers are rewritten without their
// suffix: 4.7k becomes "4700" and 22n becomes "2.2e-08". The text after .END is no valid resistor,
// so reading on would show up as an error as well.
TEST(SpiceNetlist, ReadsTitleCommentsContinuationsAndStopsAtEnd) {
  SpiceNetlist n = Parsed(
      "Divider\r\n"
      "* a comment\r\n"
      "V1 IN 0 DC 5 ; trailing comment\r\n"
      "R1 in\r\n"
      "* comment between continuations\r\n"
      "+ Out 4.7k\r\n"
      "r2 out GND 22n\r\n"
      ".op\r\n"
      ".END\r\n"
      "R9 this is not read\r\n");
  EXPECT_EQ(n.title, "Divider");
  ASSERT_EQ(n.elements.size(), 3u);
  EXPECT_EQ(n.elements[0].kind, 'V');
  EXPECT_EQ(n.elements[0].nets, (std::vector<std::string>{"in", "0"}));
  EXPECT_EQ(n.elements[0].value, "5");
  EXPECT_EQ(n.elements[1].name, "R1");
  EXPECT_EQ(n.elements[1].line, 4);
  EXPECT_EQ(n.elements[1].nets, (std::vector<std::string>{"in", "out"}));
  EXPECT_EQ(n.elements[1].value, "4700");
  EXPECT_EQ(n.elements[2].kind, 'R');
  EXPECT_EQ(n.elements[2].nets, (std::vector<std::string>{"out", "0"}));
  EXPECT_EQ(n.elements[2].value, "2.2e-08");
}

// Elements keep the order of the file, so index 0 is V1 and index 8 is Q1. The models stand after
// the elements that use them, and QP is found for qp, so the lookup can neither depend on order
// nor on case.
TEST(SpiceNetlist, ReadsSourcesControlledSourcesAndSemiconductors) {
  SpiceNetlist n = Parsed(
      "t\n"
      "V1 a 0 5\n"
      "V2 b 0 SIN(0 2 1k)\n"
      "I1 c 0 DC 1m AC 1 90\n"
      "I2 d 0 sin(0, 3m, 50, 0)\n"
      "V3 e 0\n"
      "E1 f 0 a b 10\n"
      "G1 0 g a 0 2m\n"
      "D1 a b dmod mode=cutoff vk = 0.6\n"
      "Q1 c b e qp beta=50 VBE=0.65 va=1meg mode=Saturated\n"
      ".model dmod D(IS=1e-14)\n"
      ".MODEL QP pnp\n");
  ASSERT_EQ(n.elements.size(), 9u);
  EXPECT_EQ(n.elements[0].value, "5");
  EXPECT_FALSE(n.elements[0].sine);
  EXPECT_TRUE(n.elements[1].sine);
  EXPECT_EQ(n.elements[1].amplitude, "2");
  EXPECT_EQ(n.elements[1].frequency, "1000");
  EXPECT_EQ(n.elements[2].value, "0.001");
  // Commas separate the values as blanks do. The fourth value, a delay, is accepted here because
  // it is 0; the refusal table has one of 1m that is not.
  EXPECT_TRUE(n.elements[3].sine);
  EXPECT_EQ(n.elements[3].amplitude, "0.003");
  // A source with nets and no value reads as 0.
  EXPECT_EQ(n.elements[4].value, "0");
  EXPECT_EQ(n.elements[5].nets, (std::vector<std::string>{"f", "0", "a", "b"}));
  EXPECT_EQ(n.elements[5].value, "10");
  EXPECT_EQ(n.elements[6].value, "0.002");
  using Params = std::vector<std::pair<std::string, std::string>>;
  // Blanks around the equals sign do not split a parameter, and the pairs keep the order in which
  // they were written.
  EXPECT_EQ(n.elements[7].params, (Params{{"mode", "cutoff"}, {"vk", "0.6"}}));
  EXPECT_FALSE(n.elements[8].npn);
  // Keys and modes are put in lower case. The suffix meg is told apart from m: 1meg gives 1e+06,
  // whereas 1m elsewhere gives 0.001.
  EXPECT_EQ(n.elements[8].params,
            (Params{{"beta", "50"}, {"vbe", "0.65"}, {"va", "1e+06"}, {"mode", "saturated"}}));
  // The AC part of I1 and the parameters of dmod are reported as left out.
  ASSERT_EQ(n.notes.size(), 2u);
  // The note on the model comes first although I1 stands earlier in the file, so notes do not
  // simply follow line order.
  EXPECT_NE(n.notes[0].find("dmod"), std::string::npos);
  EXPECT_NE(n.notes[1].find("AC value of I1"), std::string::npos);
}

// The position on the line decides what a word is. E1 takes its first four words as nets, whatever
// they spell, and only then looks for the gain; V1 and R1 do the same with two.
TEST(SpiceNetlist, NetsMayBeNamedLikeKeywords) {
  SpiceNetlist n = Parsed("t\nE1 value poly value sin 2\nV1 ac 0 1\nR1 sin value 1\n");
  ASSERT_EQ(n.elements.size(), 3u);
  EXPECT_EQ(n.elements[0].nets, (std::vector<std::string>{"value", "poly", "value", "sin"}));
  EXPECT_EQ(n.elements[1].nets, (std::vector<std::string>{"ac", "0"}));
}

TEST(SpiceNetlist, RepeatedValuesJoinedLinesAndLineEndsReadAlike) {
  // A value written again, in another case, or on a joined line reads as the first; the line text
  // of a joined element is the whole joined line.
  SpiceNetlist n = Parsed(
      "t\r\n"
      "R1 a 0 1k\r\n"
      "R2 a 0 1K\r\n"
      "R3 a\n"
      "+ 0\r\n"
      "+ 1k\n"
      "C1 a 0 1k\r");
  // The text mixes CRLF and LF line ends and finishes with a lone CR, which is accepted at the
  // very end of the text.
  ASSERT_EQ(n.elements.size(), 4u);
  for (const auto& e : n.elements) EXPECT_EQ(e.value, "1000") << e.name;
  // An error shows the line so: a name given twice names the second element's line.
  for (const auto& [text, described] :
       {std::pair{"t\nR3 b 0 2\nR3 a\n+ 0\r\n+ 1k\n",
                  "line 3: the name R3 is used twice: R3 a  0  1k"},
        std::pair{"t\nC1 b 0 2\r\nC1 a 0 1k\r", "line 3: the name C1 is used twice: C1 a 0 1k"}}) {
    const auto parsed = ParseSpiceNetlist(text);
    ASSERT_TRUE(std::holds_alternative<SpiceError>(parsed)) << text;
    EXPECT_EQ(std::get<SpiceError>(parsed).Describe(), described);
  }
  // A comma counts as a blank before ".end" too.
  EXPECT_EQ(Parsed("t\nR1 a 0 1\n,.end\nR9 not read\n").elements.size(), 1u);
}

// An impulse source is written as the source function DIRAC(weight), read like SIN's values.
struct ImpulseCase {
  const char* line;    // the element line, after the title line
  const char* weight;  // the weight read; nullptr when the line is refused
  const char* error;   // the whole message of a refusal
};

class SpiceNetlistImpulse : public ::testing::TestWithParam<ImpulseCase> {};

// Puts the row's line second, after the title, and follows it with an ordinary resistor on net a.
// A null weight selects the check for a refusal, where the whole message must match.
TEST_P(SpiceNetlistImpulse, ReadsTheWeightOrRefusesTheLine) {
  const ImpulseCase& c = GetParam();
  auto result = ParseSpiceNetlist(std::string("t\n") + c.line + "\nR1 a 0 1k\n");
  if (c.weight == nullptr) {
    ASSERT_TRUE(std::holds_alternative<SpiceError>(result)) << c.line;
    EXPECT_EQ(std::get<SpiceError>(result).Describe(), c.error);
    // Needed because the result holds an error here, and the checks below read a netlist.
    return;
  }
  ASSERT_TRUE(std::holds_alternative<SpiceNetlist>(result))
      << std::get<SpiceError>(result).Describe();
  const SpiceElement& e = std::get<SpiceNetlist>(result).elements[0];
  EXPECT_TRUE(e.impulse);
  EXPECT_FALSE(e.sine);
  EXPECT_EQ(e.weight, c.weight);
  // The DC value stays "0" beside the weight, so code that reads only the value sees a source of
  // zero.
  EXPECT_EQ(e.value, "0");
}

// A DC value of 0 may stand before or after DIRAC, but any other shown here is refused. The weight
// itself may be 0 or negative. Letters after the scale suffix are ignored, so 1.5kV gives 1500.
INSTANTIATE_TEST_SUITE_P(
    Table, SpiceNetlistImpulse,
    ::testing::Values(
        ImpulseCase{"V1 a 0 DIRAC(1m)", "0.001", nullptr},
        ImpulseCase{"I1 0 a dirac(2u)", "2e-06", nullptr},
        ImpulseCase{"V1 a 0 Dirac( 1.5kV )", "1500", nullptr},
        ImpulseCase{"V1 a 0 DC 0 DIRAC(-3)", "-3", nullptr},
        ImpulseCase{"I1 a 0 DIRAC(0) DC 0", "0", nullptr},
        ImpulseCase{"V1 a 0 DIRAC", nullptr,
                    "line 2: DIRAC needs its weight in brackets: V1 a 0 DIRAC"},
        ImpulseCase{"V1 a 0 DIRAC 1m", nullptr,
                    "line 2: DIRAC needs its weight in brackets: V1 a 0 DIRAC 1m"},
        ImpulseCase{"V1 a 0 DIRAC()", nullptr,
                    "line 2: DIRAC needs one value, its weight: V1 a 0 DIRAC()"},
        ImpulseCase{"I1 a 0 DIRAC(1 2)", nullptr,
                    "line 2: DIRAC needs one value, its weight: I1 a 0 DIRAC(1 2)"},
        ImpulseCase{"V1 a 0 DIRAC(w)", nullptr,
                    "line 2: 'w' is not a number for the impulse weight: V1 a 0 DIRAC(w)"},
        ImpulseCase{"V1 a 0 DIRAC(1m", nullptr, "line 2: DIRAC( is not closed: V1 a 0 DIRAC(1m"},
        ImpulseCase{"V1 a 0 DC 1 DIRAC(1m)", nullptr,
                    "line 2: a DC value and DIRAC(...) cannot be combined: V1 a 0 DC 1 DIRAC(1m)"},
        ImpulseCase{"V1 a 0 5 DIRAC(1m)", nullptr,
                    "line 2: a DC value and DIRAC(...) cannot be combined: V1 a 0 5 DIRAC(1m)"},
        ImpulseCase{"V1 a 0 DIRAC(1m) 5", nullptr, "line 2: unexpected '5': V1 a 0 DIRAC(1m) 5"},
        ImpulseCase{"V1 a 0 DIRAC(1) dirac(2)", nullptr,
                    "line 2: DIRAC is given twice: V1 a 0 DIRAC(1) dirac(2)"},
        ImpulseCase{"V1 a 0 SIN(0 1 1k) DIRAC(1)", nullptr,
                    "line 2: SIN(...) and DIRAC(...) cannot be combined: V1 a 0 SIN(0 1 1k) "
                    "DIRAC(1)"},
        ImpulseCase{"V1 a 0 DIRAC(1) SIN(0 1 1k)", nullptr,
                    "line 2: SIN(...) and DIRAC(...) cannot be combined: V1 a 0 DIRAC(1) SIN(0 1 "
                    "1k)"},
        ImpulseCase{"V1 a 0 EXP(0 1)", nullptr,
                    "line 2: the source function EXP is not supported (DC, SIN, DIRAC or AC only): "
                    "V1 a 0 EXP(0 1)"}));

struct BadCase {
  const char* text;  // after the title line
  int line;
  const char* what;
};

class SpiceNetlistRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(SpiceNetlistRefuses, WithTheLineAndTheReason) {
  // The title is needed because the first line is not read as an element; without it the first
  // line of the row would be taken for the title.
  auto result = ParseSpiceNetlist(std::string("title\n") + GetParam().text);
  ASSERT_TRUE(std::holds_alternative<SpiceError>(result)) << GetParam().text;
  const auto& error = std::get<SpiceError>(result);
  EXPECT_EQ(error.line, GetParam().line) << error.Describe();
  EXPECT_NE(error.what.find(GetParam().what), std::string::npos)
      << "got: " << error.Describe() << "\nwanted: " << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpiceNetlistRefuses,
    ::testing::Values(
        BadCase{"", 0, "no elements"}, BadCase{"* only a comment\n.end\n", 0, "no elements"},
        BadCase{"+ 1k\n", 2, "nothing to continue"},
        BadCase{"R1 a b\n", 2, "needs two nets and a value"},
        BadCase{"R1 a b 1k 2k\n", 2, "unexpected '2k'"},
        BadCase{"R1 a b 1k5\n", 2, "'1k5' is not a number"},
        BadCase{"R1 a b 0\n", 2, "of 0 is not supported"},
        BadCase{"C1 a b {cval}\n", 2, "is not a number"},
        BadCase{"R1 a 0 1k\nr1 b 0 1k\n", 3, "used twice"},
        // Whichever comes first in the file is refused: a name given twice or a bad line.
        BadCase{"R1 a 0 1k\nr1 b 0 1k\nR2 a b\n", 3, "used twice"},
        BadCase{"R1 a 0 1k\nR2 a b\nr1 b 0 1k\n", 3, "needs two nets and a value"},
        BadCase{"M1 d g s 0 nmos\n", 2, "element kind 'M' is not supported"},
        BadCase{"X1 a b sub\n", 2, "element kind 'X'"}, BadCase{"V1 a\n", 2, "needs two nets"},
        BadCase{"V1 a 0 PULSE(0 1 0 1n 1n 1u 2u)\n", 2, "PULSE is not supported"},
        BadCase{"V1 a 0 SIN(1 1 1k)\n", 2, "offset"},
        BadCase{"V1 a 0 SIN(0 1)\n", 2, "amplitude and a frequency"},
        BadCase{"V1 a 0 SIN(0 1 1k 1m)\n", 2, "delay"},
        BadCase{"V1 a 0 SIN(0 1 1k\n", 2, "not closed"},
        BadCase{"V1 a 0 DC 1 SIN(0 1 1k)\n", 2, "cannot be combined"},
        BadCase{"V1 a 0 DC\n", 2, "DC needs a value"},
        BadCase{"V1 a 0 DC 1 DC 2\n", 2, "given twice"},
        BadCase{"V1 a 0 5 6\n", 2, "unexpected '6'"},
        BadCase{"E1 a 0 b 1\n", 2, "four nets and a gain"},
        BadCase{"E1 a 0 POLY(1) b 0 1 2\n", 2, "POLY sources are not supported"},
        BadCase{"E1 a 0 VALUE={2*V(b)}\n", 2, "VALUE sources are not supported"},
        BadCase{"G1 a 0 b 0 2 3\n", 2, "unexpected '3'"},
        BadCase{"R1 a 0 1\nE1 a 0 x 0 2\n", 3, "controlling net 'x' is connected to no element"},
        BadCase{"D1 a b\n", 2, "two nets and a model"},
        BadCase{"D1 a b nomodel\n", 2, "no .model named 'nomodel'"},
        BadCase{"D1 a b q\n.model q npn\n", 2, "not a diode model"},
        BadCase{"Q1 c b e d\n.model d d\n", 2, "not a transistor model"},
        BadCase{"Q1 c b e s q\n.model q npn\n", 2, "substrate"},
        BadCase{"D1 a b d mode=saturated\n.model d d\n", 2, "not one of active, cutoff"},
        BadCase{"D1 a b d beta=3\n.model d d\n", 2, "unknown parameter 'beta'"},
        BadCase{"Q1 c b e q vk=1\n.model q npn\n", 2, "unknown parameter 'vk'"},
        BadCase{"Q1 c b e q beta=x\n.model q npn\n", 2, "'x' is not a number"},
        BadCase{"Q1 c b e q beta\n.model q npn\n", 2, "key=value"},
        BadCase{"Q1 c b e q beta=1 beta=2\n.model q npn\n", 2, "given twice"},
        BadCase{"D1 a b d 2\n.model d d\n", 2, "key=value"},
        BadCase{"R1 a 0 1k\n.model m nmos\n", 3, "model type 'nmos' is not supported"},
        BadCase{"R1 a 0 1k\n.model d d\n.model D d\n", 4, "defined twice"},
        BadCase{"R1 a 0 1k\n.model\n", 3, "needs a name and a type"},
        BadCase{".subckt amp a b\nR1 a b 1k\n.ends\n", 2, ".subckt is not supported"},
        BadCase{".include other.cir\n", 2, ".include is not supported"},
        BadCase{".param r=1k\n", 2, ".param is not supported"},
        BadCase{"R1 a\x01 0 1k\n", 2, "control character"},
        BadCase{"R1 a\r0 1k\n", 2, "control character"},
        BadCase{"R1 a 0 1k\r\r\n", 2, "control character"},
        BadCase{"R1 a 0 1k\r\n* note\x7f\n", 3, "control character"},
        BadCase{"R1 ( 0 1k\n", 2, "net name is missing"},
        BadCase{"R(1 a 0 1k\n", 2, "holds a bracket"},
        BadCase{"R1,x a 0 1k\n", 2, "holds a bracket"}));

}  // namespace
}  // namespace kes
