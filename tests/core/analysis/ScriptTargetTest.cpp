// The scripts for the targets other than the classic one: the matlab script line by line (it
// cannot run here), exact numbers and each syntax's precedence, and the classic script kept.
#include <gtest/gtest.h>

#include <variant>

#include "AnalysisFixture.h"
#include "analysis/ExtractEquations.h"
#include "analysis/ScriptTarget.h"
#include "analysis/TargetExpression.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"

namespace kes {
namespace {

using test::Lines;

// Analyses an example circuit without a Session: the parts and nodes of the loaded file go
// straight into an AnalysisInput. The reference c points into loaded, which has to stay alive
// until ExtractEquations returns.
AnalysisResult RunExample(const std::string& file, AnalysisMode mode, bool numeric) {
  auto loaded =
      LoadCircuitFile(std::string(KES_SOURCE_DIR) + "/examples/" + file, LoadPurpose::AnalysisOnly);
  // ADD_FAILURE only records the load error and goes on; std::get on the next line then throws
  // bad_variant_access, so the loader's text is already in the output when the test ends.
  if (auto* error = std::get_if<std::string>(&loaded)) ADD_FAILURE() << *error;
  const Circuit& c = *std::get<LoadedCircuit>(loaded).circuit;
  return ExtractEquations(AnalysisInput{c.Parts, c.Nodes, mode, numeric, nullptr});
}

struct MatlabCase {
  std::string file;
  AnalysisMode mode;
  bool numeric;
  std::vector<std::string> lines;
};

TEST(ScriptTarget, MatlabScriptsOfTheExamples) {
  // The four cases pair each domain with each number mode once. SDomain wraps a solution in
  // partfrac and numeric mode wraps it in vpa with 4 digits, so impulse.cir shows both, vpa
  // outermost. Value symbols such as R0 are declared positive; unknowns are not, since a node
  // voltage or a current may be negative. A decimal such as 0.7 becomes (sym(7)/10), while the
  // 1000 in (v0 - v2)/1000 stays plain because the division already holds a symbol.
  const std::vector<MatlabCase> cases = {
      {"divider.kcir",
       AnalysisMode::SDomain,
       false,
       {"% S-domain node equations for MATLAB with the Symbolic Math Toolbox (syntax of R2024b)",
        "clear s v0 v1 VDC0 R0 R1 eq_v0 eq_v1 sol", "syms s v0 v1", "syms VDC0 R0 R1 positive",
        "eq_v0 = v0 - 0 == VDC0/s;", "eq_v1 = (v0 - v1)/R0 - (v1 - 0)/R1 == 0;",
        "sol = solve([eq_v0, eq_v1], [v0, v1]);", "v0 = partfrac(simplify(sol.v0), s)",
        "v1 = partfrac(simplify(sol.v1), s)"}},
      {"amplifier.cir",
       AnalysisMode::DC,
       true,
       {"% DC node equations for MATLAB with the Symbolic Math Toolbox (syntax of R2024b)",
        "clear IB_Q1 v0 v2 v3 v4 eq_IB_Q1 eq_v0 eq_v2 eq_v3 eq_v4 sol", "syms IB_Q1 v0 v2 v3 v4",
        "eq_IB_Q1 = (v0 - v2)/sym(100000) - IB_Q1 == 0;", "eq_v0 = v0 - 0 == 5;",
        "eq_v2 = v2 - 0 == (sym(7)/10);", "eq_v3 = -100*IB_Q1 + (v4 - v3)/1000 == 0;",
        "eq_v4 = v4 - 0 == 10;",
        "sol = solve([eq_IB_Q1, eq_v0, eq_v2, eq_v3, eq_v4], [IB_Q1, v0, v2, v3, v4]);",
        "IB_Q1 = vpa(simplify(sol.IB_Q1), 4)", "v0 = vpa(simplify(sol.v0), 4)",
        "v2 = vpa(simplify(sol.v2), 4)", "v3 = vpa(simplify(sol.v3), 4)",
        "v4 = vpa(simplify(sol.v4), 4)"}},
      {"npn.kcir",
       AnalysisMode::DC,
       false,
       {"% DC node equations for MATLAB with the Symbolic Math Toolbox (syntax of R2024b)",
        "clear IB_NPN0 v0 v1 v2 v3 R0 VDC0 B_NPN0 R1 VDC1 eq_IB_NPN0 eq_v0 eq_v1 eq_v2 eq_v3 sol",
        "syms IB_NPN0 v0 v1 v2 v3", "syms R0 VDC0 B_NPN0 R1 VDC1 positive",
        "eq_IB_NPN0 = (v0 - v1)/R0 - IB_NPN0 == 0;", "eq_v0 = v0 - 0 == VDC0;",
        "eq_v1 = v1 - 0 == (sym(7)/10);", "eq_v2 = -B_NPN0*IB_NPN0 + (v3 - v2)/R1 == 0;",
        "eq_v3 = v3 - 0 == VDC1;",
        "sol = solve([eq_IB_NPN0, eq_v0, eq_v1, eq_v2, eq_v3], [IB_NPN0, v0, v1, v2, v3]);",
        "IB_NPN0 = simplify(sol.IB_NPN0)", "v0 = simplify(sol.v0)", "v1 = simplify(sol.v1)",
        "v2 = simplify(sol.v2)", "v3 = simplify(sol.v3)"}},
      {"impulse.cir",
       AnalysisMode::SDomain,
       true,
       {"% S-domain node equations for MATLAB with the Symbolic Math Toolbox (syntax of R2024b)",
        "clear s v0 v2 v3 eq_v0 eq_v2 eq_v3 sol", "syms s v0 v2 v3",
        "eq_v0 = v0 - 0 == (sym(1)/1000);",
        "eq_v2 = (v0 - v2)/1000 - (v2 - 0)/(1/(s*(sym(1)/1000000))) == 0;",
        "eq_v3 = (sym(2)/1000000) - (v3 - 0)/1000 - (v3 - 0)/(1/(s*(sym(1)/1000000))) == 0;",
        "sol = solve([eq_v0, eq_v2, eq_v3], [v0, v2, v3]);",
        "v0 = vpa(partfrac(simplify(sol.v0), s), 4)", "v2 = vpa(partfrac(simplify(sol.v2), s), 4)",
        "v3 = vpa(partfrac(simplify(sol.v3), s), 4)"}},
  };
  for (const MatlabCase& c : cases) {
    const AnalysisResult r = RunExample(c.file, c.mode, c.numeric);
    ASSERT_FALSE(r.stopped) << c.file << ": " << r.stopMessage.text;
    // Whole vectors are compared: a missing, extra or reordered line fails as much as a changed
    // one.
    EXPECT_EQ(Lines(TargetScript(ScriptTarget::Matlab, r, c.mode, c.numeric)), c.lines) << c.file;
  }
}

struct Printed {
  std::string text;
  std::string matlab;
  std::string octave;
  std::string python;
};

TEST(ScriptTarget, ExpressionsKeepNumbersExactAndTheirPrecedence) {
  // One exact operand is enough when the rest is evaluated from the left: sym(2)*3/4 is
  // (sym(2)*3)/4, exactly 3/2, so the 3 and the 4 stay plain. For MATLAB 2.2e-08 becomes a
  // quotient of integers, 22/1000000000. Python's ** groups from the right, so x^2^3 needs
  // brackets to remain x^6 and not turn into x^8.
  const std::vector<Printed> cases = {
      // A division with a symbol is exact everywhere: numbers stay plain.
      {"(v0 - v1)/1000", "(v0 - v1)/1000", "(v0 - v1)/1000", "(v0 - v1)/1000"},
      // Integers alone would be divided, raised or passed to a function in floating point.
      {"1/2", "sym(1)/2", "sym(1)/2", "sp.Integer(1)/2"},
      {"2*3/4", "sym(2)*3/4", "sym(2)*3/4", "sp.Integer(2)*3/4"},
      {"2^-1", "sym(2)^-1", "sym(2)^-1", "sp.Integer(2)**(-1)"},
      {"sqrt(2)*x", "sqrt(sym(2))*x", "sqrt(sym(2))*x", "sp.sqrt(2)*x"},
      // Decimals and exponents are read as written.
      {"0.7", "(sym(7)/10)", "sym('0.7')", "sp.Rational('0.7')"},
      {"2.2e-08*x", "(sym(22)/1000000000)*x", "sym('2.2e-08')*x", "sp.Rational('2.2e-08')*x"},
      {"1e+05 + .5", "sym(100000) + (sym(5)/10)", "sym('1e+05') + sym('.5')",
       "sp.Rational('1e+05') + sp.Rational('.5')"},
      {"1E+15*x", "sym('1000000000000000')*x", "sym('1E+15')*x", "sp.Rational('1E+15')*x"},
      {"123456789012345678*x", "sym('123456789012345678')*x", "sym('123456789012345678')*x",
       "123456789012345678*x"},
      {"1e-999999*x", "(sym(1)*sym(10)^(-999999))*x", "sym('1e-999999')*x",
       "sp.Rational('1e-999999')*x"},
      // MATLAB's ^ groups from the left and binds tighter than a sign; Python's ** does not.
      {"x^2^3", "x^2^3", "x^2^3", "(x**2)**3"},
      {"-x^2 + 2^-x", "-x^2 + 2^-x", "-x^2 + 2^-x", "-x**2 + 2**(-x)"},
      // Constants, and functions that not every engine defines for symbols.
      {"(60*2*pi)^2", "(60*2*sym(pi))^2", "(60*2*sym(pi))^2", "(60*2*sp.pi)**2"},
      {"i*x + Inf", "sym(1i)*x + sym(Inf)", "sym(1i)*x + sym(Inf)", "sp.I*x + sp.oo"},
      {"hypot(3, x)", "sqrt((sym(3))^2 + (x)^2)", "sqrt((sym(3))^2 + (x)^2)",
       "sp.sqrt((3)**2 + (x)**2)"},
      {"log10(x) + power(x, 2) + abs(x)", "log10(x) + ((x)^(sym(2))) + abs(x)",
       "log10(x) + ((x)^(sym(2))) + abs(x)", "sp.log(x, 10) + ((x)**(2)) + sp.Abs(x)"},
  };
  // An empty result tells the printer that the name is a constant, to be written as sym(pi) or
  // sp.pi; a returned string is printed as a symbol's name. Without the first line pi would become
  // a free symbol.
  const auto symbol = [](const std::string& name) -> std::optional<std::string> {
    if (name == "pi" || name == "i" || name == "Inf") return std::nullopt;
    return name;
  };
  for (const Printed& c : cases) {
    const std::optional<TargetExpression> e = TargetExpression::Read(c.text);
    ASSERT_TRUE(e) << c.text;
    // The first flag chooses Python's syntax; the second, set for Octave, lets a decimal pass as
    // quoted text, sym('0.7') instead of (sym(7)/10). One parsed expression serves all three.
    EXPECT_EQ(PrintTargetExpression(*e, {false, false, symbol}), c.matlab) << c.text;
    EXPECT_EQ(PrintTargetExpression(*e, {false, true, symbol}), c.octave) << c.text;
    EXPECT_EQ(PrintTargetExpression(*e, {true, false, symbol}), c.python) << c.text;
  }
  // Each text breaks off early or puts two operands side by side. Read has to return nothing
  // instead of the part it could read.
  for (const char* bad : {"(x", "x +", "1e", "x y", "f(1,", "."}) {
    EXPECT_FALSE(TargetExpression::Read(bad)) << bad;
  }
}

// A node with many branches gives a sum of as many terms: it is read and printed whole.
TEST(ScriptTarget, ALongSumIsPrintedWhole) {
  // The leading 1/2 is the one place where the Python form differs from the text, which makes the
  // length check below possible. Subtraction groups from the left, so code that recursed once per
  // term would go 50000 calls deep here.
  std::string sum = "1/2";
  for (int k = 0; k < 50000; ++k) sum += " - (v1 - 0)/R" + std::to_string(k % 10);
  const std::optional<TargetExpression> e = TargetExpression::Read(sum);
  ASSERT_TRUE(e);
  const auto symbol = [](const std::string& name) -> std::optional<std::string> { return name; };
  const std::string printed = PrintTargetExpression(*e, {true, false, symbol});
  EXPECT_TRUE(printed.starts_with("sp.Integer(1)/2 - (v1 - 0)/R0 - (v1 - 0)/R1"))
      << printed.substr(0, 80);
  // Only the 12 characters of sp.Integer() around the 1 may be added: a lost term, or brackets
  // around one, would change the length.
  EXPECT_EQ(printed.size(), sum.size() + std::string("sp.Integer()").size());
}

// An unknown without an equation is said at the top and stays a free symbol (no assumption)
// where other equations use it; the system is solved for the others.
TEST(ScriptTarget, AnUnknownWithoutEquationStaysAFreeSymbol) {
  AnalysisResult r;
  r.code = "clear all\r\nsyms s t v0 v1 R0 \r\n";
  // v0 is listed with an empty text, the mark of an unknown without an equation. R0 is no unknown
  // at all, so it alone gets the positive assumption.
  r.equations = {{"v0", ""}, {"v1", "v1 - 0 = v0*R0"}};
  // The solved unknown is declared before the free one. linsolve returns a set holding one tuple,
  // which (sol,) unpacks, so sol[0] is v1.
  EXPECT_EQ(Lines(TargetScript(ScriptTarget::Sympy, r, AnalysisMode::DC, false)),
            (std::vector<std::string>{
                "# DC node equations for Python 3 with SymPy (pip install sympy; on Debian: "
                "python3-sympy)",
                "# v0: no equation", "import sympy as sp", "v1 = sp.Symbol('v1')",
                "v0 = sp.Symbol('v0')", "R0 = sp.Symbol('R0', positive=True)",
                "eq_v1 = sp.Eq(v1 - 0, v0*R0)", "(sol,) = sp.linsolve([eq_v1], [v1])",
                "v1 = sp.simplify(sol[0])", "print(f\"v1 = {v1}\")"}));
  const std::string octave = TargetScript(ScriptTarget::Octave, r, AnalysisMode::DC, false);
  EXPECT_NE(octave.find("\r\nsyms v1 v0\r\nsyms R0 positive\r\n"), std::string::npos) << octave;
  // With one unknown, solve gives the value itself and not a structure, hence sol and not sol.v1.
  EXPECT_NE(octave.find("\r\nv1 = simplify(sol)\r\n"), std::string::npos) << octave;
}

TEST(ScriptTarget, ClassicIsTheRunsScriptAndARefusalGivesNothing) {
  const AnalysisResult r = RunExample("divider.kcir", AnalysisMode::SDomain, false);
  EXPECT_EQ(TargetScript(ScriptTarget::Classic, r, AnalysisMode::SDomain, false), r.code);
  const AnalysisResult refused = RunExample("npn.kcir", AnalysisMode::SDomain, false);
  // This must hold first: the empty scripts below are to come from the refusal, which this circuit
  // meets in the S domain.
  ASSERT_TRUE(refused.stopped);
  for (ScriptTarget t : kScriptTargets)
    EXPECT_EQ(TargetScript(t, refused, AnalysisMode::SDomain, false), "") << TargetWord(t);
  // Each listed target must come back from its own word, so no two of them can share one.
  for (ScriptTarget t : kScriptTargets) EXPECT_EQ(TargetOfWord(TargetWord(t)), t);
  EXPECT_EQ(TargetOfWord("Octave"), std::nullopt);
}

}  // namespace
}  // namespace kes
