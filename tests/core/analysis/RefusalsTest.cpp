#include <gtest/gtest.h>

#include <functional>

#include "AnalysisFixture.h"

namespace kes {
namespace {

using test::AnalysisBench;

struct Refusal {
  const char* what;
  int mode;
  std::function<void(AnalysisBench&)> build;
  std::string text;  // empty: the run completes
  std::string title;
};

// Two parts side by side: both "-" pins on one node, both "+" pins on another.
void Parallel(AnalysisBench& b, clsPart& x, clsPart& y, bool groundMinus = true) {
  clsPart& g = b.Add("GND");
  b.Net({&b.Pin(x, "+"), &b.Pin(y, "+")});
  if (groundMinus) {
    b.Net({&b.Pin(x, "-"), &b.Pin(y, "-"), &b.Pin(g, "G")});
  } else {
    b.Net({&b.Pin(x, "-"), &b.Pin(y, "-")});
  }
}

// The same for two new parts, added in this order.
void Parallel(AnalysisBench& b, const char* first, const char* second) {
  clsPart& x = b.Add(first);
  clsPart& y = b.Add(second);
  Parallel(b, x, y);
}

// A source with a resistor across it and its "-" pin grounded.
void Loaded(AnalysisBench& b, clsPart& source) {
  clsPart& r = b.Add("R");
  clsPart& g = b.Add("GND");
  b.Net({&b.Pin(source, "+"), &b.Pin(r, "+")});
  b.Net({&b.Pin(source, "-"), &b.Pin(r, "-"), &b.Pin(g, "G")});
}

const char* kShort = "<VoltageSourceShorted_MsgBox_Prompt>";
const char* kImpasse = "<MathImpasse_MsgBox_title>";
const char* kOpen = ": <CurrentSourceOpen_MsgBox_Prompt>";
const char* kLoop = "<Active_Diodes_Or_BJT_BE_Loop_MsgBox_Prompt>";
const char* kIncoherence = "<Incoherence_MsgBox_Title>";

std::vector<Refusal> Cases() {
  return {
      {"no ground symbol", 0,
       [](AnalysisBench& b) {
         clsPart& v = b.Add("VDC");
         clsPart& r = b.Add("R");
         b.Net({&b.Pin(v, "+"), &b.Pin(r, "+")});
         b.Net({&b.Pin(v, "-"), &b.Pin(r, "-")});
         b.Add("GND");  // left unconnected
       },
       "<noGround_MsgBox_Prompt>", "<noGround_MsgBox_Title>"},
      {"two sources in parallel name the first", 0,
       [](AnalysisBench& b) { Parallel(b, "VDC", "VAC"); }, std::string("VDC0") + kShort, kImpasse},
      {"a source across an inductor in DC", 1, [](AnalysisBench& b) { Parallel(b, "VDC", "L"); },
       std::string("VDC0") + kShort, kImpasse},
      {"a source across an inductor in the S domain", 0,
       [](AnalysisBench& b) { Parallel(b, "VDC", "L"); }, "", ""},
      {"a source across a diode in cutoff", 0,
       [](AnalysisBench& b) {
         clsPart& v = b.Add("VDC");
         clsPart& d = b.Add("D");
         b.SetValue(d, "Mode", "cutoff");
         Parallel(b, v, d);
       },
       std::string("VDC0") + kShort, kImpasse},
      {"a current source in series with a capacitor in DC", 1,
       [](AnalysisBench& b) {
         clsPart& i = b.Add("IDC");
         clsPart& c = b.Add("C");
         clsPart& g = b.Add("GND");
         b.Net({&b.Pin(i, "+"), &b.Pin(c, "-")});
         b.Net({&b.Pin(i, "-"), &b.Pin(c, "+"), &b.Pin(g, "G")});
       },
       std::string("IDC0") + kOpen, kImpasse},
      {"a current source in series with a capacitor in the S domain", 0,
       [](AnalysisBench& b) {
         clsPart& i = b.Add("IDC");
         clsPart& c = b.Add("C");
         clsPart& g = b.Add("GND");
         b.Net({&b.Pin(i, "+"), &b.Pin(c, "-")});
         b.Net({&b.Pin(i, "-"), &b.Pin(c, "+"), &b.Pin(g, "G")});
       },
       "", ""},
      {"a current source with a free pin", 0,
       [](AnalysisBench& b) {
         clsPart& i = b.Add("IAC");
         clsPart& g = b.Add("GND");
         b.Net({&b.Pin(i, "-"), &b.Pin(g, "G")});
       },
       std::string("IAC0") + kOpen, kImpasse},
      {"a current source whose path runs through another IDC", 0,
       [](AnalysisBench& b) { Parallel(b, "IDC", "IDC"); }, std::string("IDC0") + kOpen, kImpasse},
      // IDC0 finds its path through DCS0; DCS0 then finds none through IDC0.
      {"a current source whose path runs through a DCS", 0,
       [](AnalysisBench& b) { Parallel(b, "IDC", "DCS"); }, std::string("DCS0") + kOpen, kImpasse},
      {"two active diodes in parallel", 1, [](AnalysisBench& b) { Parallel(b, "D", "D"); }, kLoop,
       kIncoherence},
      {"two diodes in parallel, one in cutoff", 1,
       [](AnalysisBench& b) {
         clsPart& d0 = b.Add("D");
         clsPart& d1 = b.Add("D");
         b.SetValue(d1, "Mode", "cutoff");
         Parallel(b, d0, d1);
       },
       "", ""},
      {"an active diode wired to itself", 0,
       [](AnalysisBench& b) {
         clsPart& d = b.Add("D");
         clsPart& g = b.Add("GND");
         b.Net({&b.Pin(d, "+"), &b.Pin(d, "-"), &b.Pin(g, "G")});
       },
       kLoop, kIncoherence},
      {"a source across base and emitter of a transistor in cutoff", 1,
       [](AnalysisBench& b) {
         clsPart& v = b.Add("VDC");
         clsPart& q = b.Add("NPN");
         clsPart& g = b.Add("GND");
         b.SetValue(q, "Mode", "cutoff");
         b.Net({&b.Pin(v, "+"), &b.Pin(q, "B")});
         b.Net({&b.Pin(v, "-"), &b.Pin(q, "E"), &b.Pin(g, "G")});
       },
       "<PN_Junction_Shorted_MsgBox_Prompt>", kIncoherence},
      {"a saturated transistor with base and emitter on one node", 1,
       [](AnalysisBench& b) {
         clsPart& q = b.Add("PNP");
         clsPart& g = b.Add("GND");
         b.SetValue(q, "Mode", "saturated");
         b.Net({&b.Pin(q, "B"), &b.Pin(q, "E"), &b.Pin(g, "G")});
       },
       kLoop, kIncoherence},
      {"a value that would end the quote", 0,
       [](AnalysisBench& b) {
         clsPart& v = b.Add("VDC");
         b.SetValue(v, "voltage", "1'; x = '2");
         Loaded(b, v);
       },
       "VDC0: <UnsafeValue_MsgBox_Prompt> \"'\"", kImpasse},
      {"a semicolon in a resistance, even by name", 0,
       [](AnalysisBench& b) {
         clsPart& v = b.Add("VDC");
         Loaded(b, v);
         b.SetValue(b.ctx.Parts.Item("R0"), "resistance", "1k;");
       },
       "R0: <UnsafeValue_MsgBox_Prompt> \";\"", kImpasse},
      {"a line feed in a formula", 1,
       [](AnalysisBench& b) {
         clsPart& v = b.Add("DVS");
         b.SetValue(v, "formula", "2\n*v1");
         Loaded(b, v);
       },
       "DVS0: <UnsafeValue_MsgBox_Prompt> \"\\n\"", kImpasse},
      {"a carriage return before the transistor's own refusal", 0,
       [](AnalysisBench& b) {
         clsPart& q = b.Add("NPN");
         b.SetValue(q, "Vbe", "0.7\r");
         clsPart& g = b.Add("GND");
         b.Net({&b.Pin(q, "E"), &b.Pin(g, "G")});
       },
       "NPN0: <UnsafeValue_MsgBox_Prompt> \"\\r\"", kImpasse},
  };
}

TEST(Refusals, EachStopsTheRunWithItsMessage) {
  for (const Refusal& c : Cases()) {
    AnalysisBench b;
    c.build(b);
    const AnalysisResult r = b.Run(c.mode);
    if (c.text.empty()) {
      EXPECT_FALSE(r.stopped) << c.what << ": " << r.stopMessage.text;
      EXPECT_TRUE(r.copyEnabled) << c.what;
      continue;
    }
    EXPECT_TRUE(r.stopped) << c.what;
    EXPECT_EQ(r.code, "") << c.what;
    EXPECT_TRUE(r.equations.empty()) << c.what;
    EXPECT_FALSE(r.copyEnabled) << c.what;
    EXPECT_EQ(b.ctx.CircuitEquations.Count(), 0) << c.what;
    EXPECT_EQ(r.stopMessage.text, c.text) << c.what;
    EXPECT_EQ(r.stopMessage.title, c.title) << c.what;
    ASSERT_EQ(b.messages.shown.size(), 1u) << c.what;
    EXPECT_EQ(b.messages.shown[0].text, c.text) << c.what;
    EXPECT_EQ(b.messages.shown[0].title, c.title) << c.what;
    EXPECT_EQ(b.messages.shown[0].buttons, MsgButtons::Ok) << c.what;
  }
}

TEST(Refusals, ARunAfterARefusalStartsAfresh) {
  AnalysisBench b;
  clsPart& v = b.Add("VDC");
  b.SetValue(v, "voltage", "1;");
  Loaded(b, v);
  EXPECT_TRUE(b.Run(0).stopped);
  b.SetValue(v, "voltage", "1");
  const AnalysisResult r = b.Run(0);
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.equations, (std::vector<EquationItem>{{"v0", "v0 - 0 = VDC0/s"}}));
  EXPECT_TRUE(b.messages.shown.empty());
}

}  // namespace
}  // namespace kes
