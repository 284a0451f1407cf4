/*
 * Checks which circuits stop an analysis with a message instead of giving equations, and that
 * close neighbours of those circuits still complete. A table pairs small circuits with the
 * expected prompt and title, and two sweeps then put hostile and valid texts into a list of part
 * values, in both modes and with numeric results off and on. The last tests send the hostile texts
 * through the circuit-file and netlist readers and analyse what was loaded. Expected keys such as
 * VDC0 assume a bench without earlier parts, so each case built in code starts from a new
 * AnalysisBench.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <variant>

#include "AnalysisFixture.h"
#include "HostileValues.h"
#include "fileformat/CircuitSource.h"

namespace kes {
namespace {

using test::AnalysisBench;

// One circuit and the outcome it must have. build receives an empty bench and has to add and wire
// everything itself.
struct Refusal {
  const char* what;
  // Handed to Run unchanged: 0 goes with the S domain and 1 with DC in this table and in the trace
  // texts below.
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
  // Keys are numbered per class, in order of addition: "IDC" then "DCS" gives IDC0 and DCS0, while
  // two "IDC" parts make the first one IDC0.
  clsPart& x = b.Add(first);
  clsPart& y = b.Add(second);
  Parallel(b, x, y);
}

// A source with a resistor across it and its "-" pin grounded.
void Loaded(AnalysisBench& b, clsPart& source) {
  // On a bench without resistors this one gets the key R0, and callers rely on that to fetch it
  // afterwards.
  clsPart& r = b.Add("R");
  clsPart& g = b.Add("GND");
  b.Net({&b.Pin(source, "+"), &b.Pin(r, "+")});
  b.Net({&b.Pin(source, "-"), &b.Pin(r, "-"), &b.Pin(g, "G")});
}

// Messages are compared by text name in angle brackets, not by wording. kShort and kOpen follow a
// part's key, and only kOpen brings its own colon: "VDC0<...>" but "IDC0: <...>".
const char* kShort = "<VoltageSourceShorted_MsgBox_Prompt>";
const char* kImpasse = "<MathImpasse_MsgBox_title>";
const char* kOpen = ": <CurrentSourceOpen_MsgBox_Prompt>";
const char* kLoop = "<Active_Diodes_Or_BJT_BE_Loop_MsgBox_Prompt>";
const char* kIncoherence = "<Incoherence_MsgBox_Title>";

// Several rows come in pairs where one change, the mode or a diode in cutoff, turns a refusal into
// a completed run. Keep both halves when editing: the completing row shows that the check is not
// too broad.
std::vector<Refusal> Cases() {
  return {
      {"no ground symbol", 0,
       [](AnalysisBench& b) {
         // Source and resistor form a complete loop, so the ground connection is the only thing
         // lacking. A GND part that no net reaches has to count as no ground.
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
         // The parts are added by hand because Mode has to be set on the diode. The refusal is the
         // one expected for two sources in parallel.
         b.SetValue(d, "Mode", "cutoff");
         Parallel(b, v, d);
       },
       std::string("VDC0") + kShort, kImpasse},
      {"a current source in series with a capacitor in DC", 1,
       [](AnalysisBench& b) {
         clsPart& i = b.Add("IDC");
         clsPart& c = b.Add("C");
         clsPart& g = b.Add("GND");
         // The two parts form a single loop. A capacitor carries no steady current in DC, so the
         // source has no path for its current.
         b.Net({&b.Pin(i, "+"), &b.Pin(c, "-")});
         b.Net({&b.Pin(i, "-"), &b.Pin(c, "+"), &b.Pin(g, "G")});
       },
       std::string("IDC0") + kOpen, kImpasse},
      {"a current source in series with a capacitor in the S domain", 0,
       [](AnalysisBench& b) {
         clsPart& i = b.Add("IDC");
         clsPart& c = b.Add("C");
         clsPart& g = b.Add("GND");
         // Same wiring as the DC row above. In the S domain a capacitor is an impedance 1/(C*s),
         // which gives the current a path, so this run completes.
         b.Net({&b.Pin(i, "+"), &b.Pin(c, "-")});
         b.Net({&b.Pin(i, "-"), &b.Pin(c, "+"), &b.Pin(g, "G")});
       },
       "", ""},
      {"a current source with a free pin", 0,
       [](AnalysisBench& b) {
         clsPart& i = b.Add("IAC");
         clsPart& g = b.Add("GND");
         // The "+" pin is in no net, so the source's current has nowhere to go.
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
         // Only d1 is changed. The row above sets no Mode and expects the loop refusal, so a new
         // diode counts as active; here one active diode remains, which cannot form a loop with
         // the other.
         b.SetValue(d1, "Mode", "cutoff");
         Parallel(b, d0, d1);
       },
       "", ""},
      {"an active diode wired to itself", 0,
       [](AnalysisBench& b) {
         clsPart& d = b.Add("D");
         clsPart& g = b.Add("GND");
         // Both pins on one node let a single active diode close the loop alone. This row uses
         // mode 0, so the loop check has to work outside DC too.
         b.Net({&b.Pin(d, "+"), &b.Pin(d, "-"), &b.Pin(g, "G")});
       },
       kLoop, kIncoherence},
      {"a source across base and emitter of a transistor in cutoff", 1,
       [](AnalysisBench& b) {
         clsPart& v = b.Add("VDC");
         clsPart& q = b.Add("NPN");
         clsPart& g = b.Add("GND");
         b.SetValue(q, "Mode", "cutoff");
         // The collector stays unconnected: a source across base and emitter is enough for the
         // refusal, even in cutoff. It has a prompt of its own but shares its title with the loop
         // rows.
         b.Net({&b.Pin(v, "+"), &b.Pin(q, "B")});
         b.Net({&b.Pin(v, "-"), &b.Pin(q, "E"), &b.Pin(g, "G")});
       },
       "<PN_Junction_Shorted_MsgBox_Prompt>", kIncoherence},
      {"a saturated transistor with base and emitter on one node", 1,
       [](AnalysisBench& b) {
         clsPart& q = b.Add("PNP");
         clsPart& g = b.Add("GND");
         b.SetValue(q, "Mode", "saturated");
         // The one-part loop of the diode again, formed here by the base-emitter junction of a
         // PNP.
         b.Net({&b.Pin(q, "B"), &b.Pin(q, "E"), &b.Pin(g, "G")});
       },
       kLoop, kIncoherence},
      {"a value that would end the quote", 0,
       [](AnalysisBench& b) {
         clsPart& v = b.Add("VDC");
         // The value holds both a quote and a semicolon. The message shows just one character, the
         // quote, which comes first in the text.
         b.SetValue(v, "voltage", "1'; x = '2");
         Loaded(b, v);
       },
       "VDC0: <UnsafeValue_MsgBox_Prompt> \"'\"", kImpasse},
      {"a semicolon in a resistance, even by name", 0,
       [](AnalysisBench& b) {
         clsPart& v = b.Add("VDC");
         Loaded(b, v);
         // Has to follow Loaded, which is what adds R0.
         b.SetValue(b.ctx.Parts().Item("R0"), "resistance", "1k;");
       },
       "R0: <UnsafeValue_MsgBox_Prompt> \";\"", kImpasse},
      {"a line feed in a formula", 1,
       [](AnalysisBench& b) {
         clsPart& v = b.Add("DVS");
         // The value holds a real line feed, while the expected message shows a backslash and an
         // n, so control characters are displayed in escaped form.
         b.SetValue(v, "formula", "2\n*v1");
         Loaded(b, v);
       },
       "DVS0: <UnsafeValue_MsgBox_Prompt> \"\\n\"", kImpasse},
      {"a carriage return before the transistor's own refusal", 0,
       [](AnalysisBench& b) {
         clsPart& q = b.Add("NPN");
         // A transistor is refused at mode 0 whatever its values are. Expecting the "\r" message
         // here fixes the order: values are checked before that refusal.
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
    // An empty text marks a row that must complete; its title is not looked at.
    if (c.text.empty()) {
      EXPECT_FALSE(r.stopped) << c.what << ": " << r.stopMessage.text;
      EXPECT_TRUE(r.copyEnabled) << c.what;
      continue;
    }
    EXPECT_TRUE(r.stopped) << c.what;
    // A refused run hands out nothing that could be used: no script, no equations and no copying.
    EXPECT_EQ(r.code, "") << c.what;
    EXPECT_TRUE(r.equations.empty()) << c.what;
    EXPECT_FALSE(r.copyEnabled) << c.what;
    EXPECT_EQ(r.stopMessage.text, c.text) << c.what;
    EXPECT_EQ(r.stopMessage.title, c.title) << c.what;
    // The lines below index shown[0], so a wrong count has to end the test here. It also proves
    // that the message in the result was shown exactly once.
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
  // Mends the value on the same bench, so anything the refused run left behind would show up in
  // the second result.
  b.SetValue(v, "voltage", "1");
  const AnalysisResult r = b.Run(0);
  EXPECT_FALSE(r.stopped);
  // A constant VDC0 becomes VDC0/s in the S domain, and the grounded "-" pin is written as 0. The
  // resistor adds no equation of its own.
  EXPECT_EQ(r.equations, (std::vector<EquationItem>{{"v0", "v0 - 0 = VDC0/s"}}));
  // The refused run showed a message, so an empty list means that messages of an earlier run are
  // not carried over.
  EXPECT_TRUE(b.messages.shown.empty());
}

// A part whose value is under test, wired so that the run reaches it: the part and R0 across a
// grounded pair of nodes (R0 itself fed by a current source when it is the part), a transistor with
// its emitter grounded and R0 from base to collector.
struct ValueSlot {
  const char* cls;
  const char* key;
};

// Returns the part whose value the caller sets next. The reference is used after further parts
// have been added, so adding parts must not move existing ones.
clsPart& Holder(AnalysisBench& b, const ValueSlot& slot) {
  if (std::string_view(slot.cls) == "R") {
    // The part under test is the resistor that Loaded adds, so it is fetched by key instead of
    // being added here.
    Loaded(b, b.Add("IDC"));
    return b.ctx.Parts().Item("R0");
  }
  clsPart& part = b.Add(slot.cls);
  // An "E" pin tells transistors from the rest. A class without one is taken to have "+" and "-"
  // pins.
  if (!part.Pins.Find("E")) {
    Loaded(b, part);
    return part;
  }
  clsPart& r = b.Add("R");
  clsPart& g = b.Add("GND");
  b.Net({&b.Pin(part, "E"), &b.Pin(g, "G")});
  b.Net({&b.Pin(part, "B"), &b.Pin(r, "-")});
  b.Net({&b.Pin(part, "C"), &b.Pin(r, "+")});
  return part;
}

// A new slot needs a class that Holder can wire: pins "+" and "-", or E, B and C. Nine slots with
// two modes and two numeric settings make 36 runs for each text.
const ValueSlot kSlots[] = {{"R", "resistance"},  {"DVS", "formula"},    {"DCS", "formula"},
                            {"VAC", "frequency"}, {"IDIRAC", "current"}, {"D", "VK"},
                            {"NPN", "Beta"},      {"PNP", "VA"},         {"NPN", "Vbe"}};

TEST(Refusals, HostileValuesStopEveryModeBeforeTheyReachAnEquation) {
  for (const ValueSlot& slot : kSlots) {
    for (const test::HostileValue& hostile : test::HostileValues()) {
      for (int mode : {0, 1}) {
        for (bool numeric : {false, true}) {
          AnalysisBench b;
          clsPart& part = Holder(b, slot);
          b.SetValue(part, slot.key, hostile.text);
          const AnalysisResult r = b.Run(mode, numeric);
          SCOPED_TRACE(std::string(slot.cls) + " " + slot.key + " = " + hostile.text +
                       (mode ? ", DC" : ", S domain") + (numeric ? ", numeric" : ""));
          EXPECT_TRUE(r.stopped);
          EXPECT_EQ(r.code, "");
          EXPECT_TRUE(r.equations.empty());
          // The key comes from the part, since the slots differ in class. The title stays the same
          // whichever prompt the text calls for.
          EXPECT_EQ(r.stopMessage.text, part.Key + ": <" + hostile.prompt + "> " + hostile.shown);
          EXPECT_EQ(r.stopMessage.title, kImpasse);
        }
      }
    }
  }
}

TEST(Refusals, ValidValuesReachTheEquationsAsWritten) {
  for (const ValueSlot& slot : kSlots) {
    for (const std::string& value : test::ValidValues()) {
      for (int mode : {0, 1}) {
        for (bool numeric : {false, true}) {
          AnalysisBench b;
          clsPart& part = Holder(b, slot);
          b.SetValue(part, slot.key, value);
          const AnalysisResult r = b.Run(mode, numeric);
          SCOPED_TRACE(std::string(slot.cls) + " " + slot.key + " = " + value +
                       (mode ? ", DC" : ", S domain") + (numeric ? ", numeric" : ""));
          // A transistor in the S domain is refused for itself, not for its values.
          EXPECT_EQ(r.stopped, mode == 0 && part.Pins.Find("E")) << r.stopMessage.text;
          // A formula must appear in the script in each run, a resistance only when numeric
          // results replace its name. For the other slots it is enough that the run stops or
          // completes as expected.
          const bool written = std::string_view(slot.key) == "formula" ||
                               (numeric && std::string_view(slot.key) == "resistance");
          if (written) {
            EXPECT_NE(r.code.find(value), std::string::npos) << r.code;
          }
        }
      }
    }
  }
}

TEST(Refusals, AModeIsOneOfTheModeWords) {
  const std::pair<const char*, std::string> cases[] = {
      {"Saturated", ""},
      {"sideways", "NPN0: <UnsafeName_MsgBox_Prompt> \"sideways\""},
      {"active;", "NPN0: <UnsafeValue_MsgBox_Prompt> \";\""},
      {"active\"", "NPN0: <UnsafeValue_MsgBox_Prompt> \"\"\""},
  };
  for (const auto& [mode, refusal] : cases) {
    AnalysisBench b;
    clsPart& q = Holder(b, {"NPN", "Mode"});
    b.SetValue(q, "Mode", mode);
    // Runs in DC because mode 0 would refuse the transistor anyway. "Saturated" passes, so case is
    // ignored; "sideways" is refused as a whole word, while a forbidden character is reported
    // before the word is looked up.
    const AnalysisResult r = b.Run(1);
    EXPECT_EQ(r.stopped, !refusal.empty()) << mode;
    EXPECT_EQ(r.stopMessage.text, refusal) << mode;
  }
}

// A JSON string of the bytes as they are: only quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string ExampleText(const char* name) {
  // KES_SOURCE_DIR has to come from the build. A file that cannot be opened gives an empty text,
  // which the caller's search for R1 then catches.
  std::ifstream in(std::string(KES_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The circuit file keeps any text as a value; the analysis of the loaded circuit refuses it.
TEST(Refusals, HostileValuesFromACircuitFileStopEveryMode) {
  const std::string divider = ExampleText("divider.kcir");
  const std::string r1 = "\"name\": \"R1\"";
  const std::string stored = "\"value\": \"1000\"";
  // Searching from R1's name on skips the same value in an earlier part, and relies on the file
  // writing name before value. If the name is absent, the inner search gives npos and so does the
  // outer one.
  const std::size_t at = divider.find(stored, divider.find(r1));
  ASSERT_NE(at, std::string::npos);
  // Declared outside the loop because each Session is given its address.
  test::FakeTexts texts;
  for (const test::HostileValue& hostile : test::HostileValues()) {
    // Each round edits a new copy, so the position found once stays right although the
    // replacements differ in length.
    std::string file = divider;
    file.replace(at, stored.size(), "\"value\": " + JsonString(hostile.text));
    auto loaded = LoadCircuitFromText("hostile.kcir", file);
    if (auto* error = std::get_if<std::string>(&loaded)) {
      // JSON holds only UTF-8: a stray byte cannot be in a circuit file at all.
      EXPECT_EQ(hostile.text, "1\xFF") << *error;
      continue;
    }
    Session ctx(std::move(std::get<LoadedCircuit>(loaded).circuit));
    ctx.SetTextSource(&texts);
    // All four runs share one Session, so a refusal must not leave a state that lets the value
    // through next time.
    for (int mode : {0, 1}) {
      for (bool numeric : {false, true}) {
        ctx.Mode = static_cast<AnalysisMode>(mode);
        ctx.Options.NumericResults = numeric;
        const AnalysisResult r = ExtractEquations(ctx);
        EXPECT_TRUE(r.stopped) << hostile.text;
        EXPECT_EQ(r.code, "") << hostile.text;
        EXPECT_EQ(r.stopMessage.text, "R1: <" + std::string(hostile.prompt) + "> " + hostile.shown);
      }
    }
  }
}

// A netlist gives a part only plain numbers and formulas of its own making: a hostile value is
// refused by the reader, or read as the number it begins with in SPICE's units ("4.7k").
TEST(Refusals, HostileValuesInANetlistNeverReachTheModel) {
  test::FakeTexts texts;
  for (const test::HostileValue& hostile : test::HostileValues()) {
    for (const std::string& row : {"R1 a 0 " + hostile.text, "E1 b 0 a 0 " + hostile.text}) {
      auto loaded = LoadCircuitFromText("hostile.cir", "t\nV1 a 0 1\nR2 b 0 1k\n" + row + "\n");
      if (auto* error = std::get_if<std::string>(&loaded)) {
        EXPECT_NE(error->find("line 4"), std::string::npos) << *error;
        continue;
      }
      Session ctx(std::move(std::get<LoadedCircuit>(loaded).circuit));
      ctx.SetTextSource(&texts);
      ctx.Options.NumericResults = true;
      const AnalysisResult r = ExtractEquations(ctx);
      EXPECT_FALSE(r.stopped) << row << ": " << r.stopMessage.text;
      // Only "4.7k" may get this far. Another hostile text that the reader accepts fails here,
      // even if its analysis completes.
      EXPECT_EQ(hostile.text, "4.7k") << row << " was read";
    }
  }
}

}  // namespace
}  // namespace kes
