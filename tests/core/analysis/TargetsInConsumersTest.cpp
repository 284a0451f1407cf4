// The octave and sympy scripts of the worked examples and of a few small circuits, run in GNU
// Octave with its symbolic package and in Python with SymPy, in both domains and both modes:
// each run must print one line per unknown and give the known solutions. Skipped where a
// consumer is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <variant>

#include "AnalysisFixture.h"
#include "ScriptConsumers.h"
#include "analysis/ExtractEquations.h"
#include "analysis/ScriptTarget.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"

namespace kes {
namespace {

using test::AnalysisBench;
using test::ConsumerCase;

// A known solution: exact in symbolic mode (in each consumer's syntax), or in numeric mode a
// value, at s = 2 in the S domain, that the four digits shown must match.
struct Known {
  std::string unknown;
  std::string octave;
  std::string python;
  double value = 0;
};

struct Example {
  std::string label;
  std::string file;  // in examples/, or empty for a circuit built here
  AnalysisMode mode;
  bool numeric;
  std::vector<Known> known;
};

Known Exact(std::string unknown, std::string both) {
  return {std::move(unknown), both, both, 0};
}
Known Exact(std::string unknown, std::string octave, std::string python) {
  return {std::move(unknown), std::move(octave), std::move(python), 0};
}
Known Near(std::string unknown, double value) {
  return {std::move(unknown), "", "", value};
}

constexpr AnalysisMode S = AnalysisMode::SDomain;
constexpr AnalysisMode DC = AnalysisMode::DC;

const std::vector<Example>& Examples() {
  static const std::vector<Example> examples = {
      {"divider_s", "divider.cir", S, false, {Exact("v2", "R2*VDC1/(s*(R1 + R2))")}},
      {"divider_s_numeric", "divider.cir", S, true, {Near("v2", 1.25), Near("v0", 2.5)}},
      {"divider_dc", "divider.cir", DC, false, {Exact("v2", "R2*VDC1/(R1 + R2)")}},
      {"divider_dc_numeric", "divider.cir", DC, true, {Near("v2", 2.5)}},
      {"amplifier_dc",
       "amplifier.cir",
       DC,
       false,
       {Exact("IB_Q1", "(VDC1 - sym(7)/10)/R1", "(VDC1 - sp.Rational(7, 10))/R1"),
        Exact("v3", "VDC2 - B_Q1*R2*(VDC1 - sym(7)/10)/R1",
              "VDC2 - B_Q1*R2*(VDC1 - sp.Rational(7, 10))/R1")}},
      {"amplifier_dc_numeric", "amplifier.cir", DC, true, {Near("IB_Q1", 4.3e-5), Near("v3", 5.7)}},
      {"npn_dc_numeric", "npn.kcir", DC, true, {Near("IB_NPN0", 3e-4), Near("v2", -29)}},
      {"impulse_s", "impulse.cir", S, false, {Exact("v3", "R2/(500000*(C2*R2*s + 1))")}},
      {"impulse_s_numeric", "impulse.cir", S, true, {Near("v3", 2.0 / 1002)}},
      {"sources_s", "sources.cir", S, false, {Exact("v2", "3*I1*R1/s")}},
      {"sources_dc_numeric", "sources.cir", DC, true, {Near("v2", 6)}},
      {"diode_dc", "diode.kcir", DC, false, {Exact("v1", "sym(7)/10", "sp.Rational(7, 10)")}},
      // A sine source divided by two resistors: pi must stay exact.
      {"sine_s",
       "",
       S,
       false,
       {Exact("v1", "VAC0*R1*s/((R0 + R1)*(s^2 + 14400*sym(pi)^2))",
              "VAC0*R1*s/((R0 + R1)*(s**2 + 14400*sp.pi**2))")}},
      {"sine_s_numeric",
       "",
       S,
       true,
       {Near("v1", 1.0 / (4 + 14400 * 3.14159265358979 * 3.14159265358979))}},
      // The same divider's middle node drives a formula source v1/3 + 0.25 across R2.
      {"formula_dc",
       "",
       DC,
       false,
       {Exact("v2", "VDC0*R1/(3*(R0 + R1)) + sym(1)/4",
              "VDC0*R1/(3*(R0 + R1)) + sp.Rational(1, 4)")}},
      {"formula_dc_numeric", "", DC, true, {Near("v2", 5.0 / 12)}},
      // Functions of the formula grammar, each on integers that must stay exact:
      // sqrt(4)*v1/4 + hypot(3, 4)/10 + power(2, -1) + log10(100)/4 = v1/2 + 3/2.
      {"functions_dc",
       "",
       DC,
       false,
       {Exact("v2", "VDC0*R1/(2*(R0 + R1)) + sym(3)/2",
              "VDC0*R1/(2*(R0 + R1)) + sp.Rational(3, 2)")}},
      // One unknown: solve gives its value, not a structure.
      {"single_s", "", S, false, {Exact("v0", "IDC0*R0/s")}},
  };
  return examples;
}

// A source of the given class at v0, R0 from v0 to v1, R1 from v1 to ground; with a formula,
// a formula source at v2 with R2 to ground.
void BuildDivider(AnalysisBench& b, std::string_view source, std::string_view formula) {
  clsPart& v = b.Add(source);
  clsPart& r0 = b.Add("R");
  clsPart& r1 = b.Add("R");
  clsPart& g = b.Add("GND");
  b.Net({&b.Pin(v, "+"), &b.Pin(r0, "-")});
  b.Net({&b.Pin(r0, "+"), &b.Pin(r1, "-")});
  if (formula.empty()) {
    b.Net({&b.Pin(r1, "+"), &b.Pin(v, "-"), &b.Pin(g, "G")});
    return;
  }
  clsPart& f = b.Add("DVS");
  clsPart& r2 = b.Add("R");
  b.SetValue(f, "formula", formula);
  b.Net({&b.Pin(f, "+"), &b.Pin(r2, "-")});
  b.Net({&b.Pin(r1, "+"), &b.Pin(v, "-"), &b.Pin(f, "-"), &b.Pin(r2, "+"), &b.Pin(g, "G")});
}

AnalysisResult Analyse(const Example& e) {
  if (e.file.empty()) {
    AnalysisBench b;
    if (e.label.starts_with("single")) {
      clsPart& i = b.Add("IDC");
      clsPart& r = b.Add("R");
      clsPart& g = b.Add("GND");
      b.Net({&b.Pin(i, "+"), &b.Pin(r, "+")});
      b.Net({&b.Pin(i, "-"), &b.Pin(r, "-"), &b.Pin(g, "G")});
    } else if (e.label.starts_with("sine")) {
      BuildDivider(b, "VAC", "");
    } else if (e.label.starts_with("functions")) {
      BuildDivider(b, "VDC", "sqrt(4)*v1/4 + hypot(3, 4)/10 + power(2, -1) + log10(100)/4");
    } else {
      BuildDivider(b, "VDC", "v1/3 + 0.25");
    }
    return b.Run(static_cast<int>(e.mode), e.numeric);
  }
  auto loaded = LoadCircuitFile(std::string(KES_SOURCE_DIR) + "/examples/" + e.file,
                                LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&loaded)) ADD_FAILURE() << *error;
  const Circuit& c = *std::get<LoadedCircuit>(loaded).circuit;
  return ExtractEquations(AnalysisInput{c.Parts, c.Nodes, e.mode, e.numeric, nullptr});
}

std::vector<std::string> Checks(const Example& e, bool python) {
  std::vector<std::string> checks;
  for (const Known& k : e.known) {
    if (!e.numeric) {
      checks.push_back(python
                           ? "sp.simplify(" + k.unknown + " - (" + k.python + ")) == 0"
                           : "isequal(simplify(" + k.unknown + " - (" + k.octave + ")), sym(0))");
      continue;
    }
    std::string at = k.unknown;
    if (e.mode == S) at = python ? k.unknown + ".subs(s, 2)" : "subs(" + k.unknown + ", s, 2)";
    const std::string value = python ? "float(" + at + ")" : "double(" + at + ")";
    char x[32];
    std::snprintf(x, sizeof x, "%.12g", k.value);
    checks.push_back("abs(" + value + " - (" + x + ")) <= 1e-3*abs(" + x + ")");
  }
  return checks;
}

void RunAll(ScriptTarget target) {
  const bool python = target == ScriptTarget::Sympy;
  std::vector<ConsumerCase> cases;
  std::map<std::string, std::vector<std::string>> unknowns;
  for (const Example& e : Examples()) {
    const AnalysisResult r = Analyse(e);
    ASSERT_FALSE(r.stopped) << e.label << ": " << r.stopMessage.text;
    cases.push_back({e.label, TargetScript(target, r, e.mode, e.numeric), Checks(e, python)});
    for (const EquationItem& item : r.equations) unknowns[e.label].push_back(item.unknown);
  }
  const auto outcome =
      python ? test::ScriptConsumers::RunPython(cases) : test::ScriptConsumers::RunOctave(cases);
  if (!outcome) GTEST_SKIP() << "the consumer is not installed (see scripts/deps.sh)";
  for (const ConsumerCase& c : cases) {
    SCOPED_TRACE(c.label + "\n" + c.script);
    const auto it = outcome->find(c.label);
    ASSERT_NE(it, outcome->end());
    const std::string& printed = it->second.printed;
    EXPECT_EQ(it->second.checks, std::string(c.checks.size(), '1')) << printed;
    EXPECT_EQ(printed.find("kes-error"), std::string::npos) << printed;
    // One line per unknown, as "name = ..." (Octave adds "(sym) ").
    for (const std::string& u : unknowns[c.label]) {
      EXPECT_NE(("\n" + printed).find("\n" + u + " = "), std::string::npos) << u << "\n" << printed;
    }
    EXPECT_EQ(printed.find("warning"), std::string::npos) << printed;
  }
  // The divider's solution as printed, the line a user reads.
  const std::string& divider = outcome->at("divider_s").printed;
  EXPECT_NE(
      divider.find(python ? "v2 = R2*VDC1/(s*(R1 + R2))\n" : "v2 = (sym) R2*VDC1/(s*(R1 + R2))\n"),
      std::string::npos)
      << divider;
}

TEST(TargetsInConsumers, OctaveScriptsGiveTheKnownSolutions) {
  RunAll(ScriptTarget::Octave);
}

TEST(TargetsInConsumers, SympyScriptsGiveTheKnownSolutions) {
  RunAll(ScriptTarget::Sympy);
}

}  // namespace
}  // namespace kes
