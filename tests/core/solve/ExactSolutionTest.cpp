/*
 * Checks the exact solver on small circuits and on equation lists built by hand, against results
 * worked out on paper, stored closed forms, and the solver's own answers when asked for less. The
 * circuit tests go through Solve, which loads a netlist, lets the test edit the parts, extracts
 * the equations with their parsed trees and solves them. The test then reads the returned Solved,
 * translating net names to node names before looking an unknown up. Two tests skip the circuit and
 * fill an AnalysisResult themselves, to present contradictory, dependent or unreadable equations.
 * The closing tests drive the solve options: a selection of unknowns, progress reports and
 * cancelling.
 */
#include "solve/ExactSolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "analysis/ExtractEquations.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "model/clsPart.h"

namespace kes {
namespace {

// Keeps the circuit and the analysis next to the solution: the circuit holds the name table that
// Node searches, and the analysis shows whether a failure came before the solver ran.
struct Solved {
  LoadedCircuit circuit;
  AnalysisResult analysis;
  ExactSolution solution;

  // The node that the netlist's net became.
  std::string Node(const std::string& net) const {
    for (const auto& [name, node] : circuit.import->nodeNames)
      if (name == net) return node;
    // A net without an entry comes back under its own name, so a misspelt net shows up later as a
    // null from Of.
    return net;
  }
  // Null when the unknown has no value, as after a refusal or when it is left free. The pointer
  // leads into solution.solutions, so it is good only as long as this object lives unchanged.
  const SolvedUnknown* Of(const std::string& unknown) const {
    for (const SolvedUnknown& s : solution.solutions)
      if (s.unknown == unknown) return &s;
    return nullptr;
  }
};

// The edit runs between import and analysis, so the equations are those of the edited parts while
// the name table still comes from the import. A netlist that does not load throws, which ends the
// test with the loader's message.
Solved Solve(const std::string& netlist, AnalysisMode mode, bool numeric,
             const std::function<void(LoadedCircuit&)>& edit = {},
             const SolveOptions& solveOptions = {}) {
  Solved out;
  auto loaded = LoadCircuitFromText("test.cir", netlist, LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&loaded)) throw std::runtime_error(*error);
  out.circuit = std::move(std::get<LoadedCircuit>(loaded));
  // An empty std::function throws when called, hence the test for one.
  if (edit) edit(out.circuit);
  const Circuit& c = *out.circuit.circuit;
  const AnalysisInput input{c.Parts, c.Nodes, mode, numeric, nullptr};
  AnalysisOptions options;
  options.writeScript = false;
  // The solver works on the parsed trees, not on the equation text: an equation that arrives
  // without its tree is refused, as RefusesAnEquationItCannotRead shows.
  options.keepParsed = true;
  out.analysis = ExtractEquations(input, options);
  out.solution = SolveExactly(input, out.analysis, solveOptions);
  return out;
}

constexpr const char* kDivider = "divider\nV1 in 0 DC 5\nR1 in out 1k\nR2 out 0 1k\n.end\n";

TEST(ExactSolution, DividerByHand) {
  // v(out) = VDC1 * R2 / (s * (R1 + R2)): the source is a step, 1/s in the S domain.
  const Solved symbolic = Solve(kDivider, AnalysisMode::SDomain, false);
  ASSERT_FALSE(symbolic.solution.refused) << symbolic.solution.message.text;
  const SolvedUnknown* out = symbolic.Of(symbolic.Node("out"));
  ASSERT_NE(out, nullptr);
  // These are comparisons of text, so they fix the printed form as well as the value: the
  // expression is factored, while numerator and denominator are multiplied out.
  EXPECT_EQ(out->expression, "R2*VDC1/((R1 + R2)*s)");
  EXPECT_EQ(out->numerator, "R2*VDC1");
  EXPECT_EQ(out->denominator, "R1*s + R2*s");
  EXPECT_EQ(symbolic.Of(symbolic.Node("in"))->expression, "VDC1/s");

  const Solved numeric = Solve(kDivider, AnalysisMode::DC, true);
  EXPECT_EQ(numeric.Of(numeric.Node("out"))->expression, "5/2");
  const Solved numericS = Solve(kDivider, AnalysisMode::SDomain, true);
  // The step 5/s halved by two equal resistors. In DC the same halving gives 5/2, without the s.
  EXPECT_EQ(numericS.Of(numericS.Node("out"))->expression, "5/(2*s)");
}

TEST(ExactSolution, CommonEmitterStageByHand) {
  // Active with beta = 100 and Vbe = 0.7: IB = (5 - 0.7)/100k = 43 uA, v(c) = 10 - 1k*100*IB.
  const Solved stage = Solve(
      "stage\nV1 in 0 5\nR1 in b 100k\nQ1 c b 0 qn mode=active\nR2 vcc c 1k\nV2 vcc 0 DC 10\n"
      ".model qn NPN\n.end\n",
      AnalysisMode::DC, true);
  ASSERT_FALSE(stage.solution.refused) << stage.solution.message.text;
  // 4.3/100000 is 43/1000000, already in lowest terms. The collector then sits at 10 -
  // 100000*43/1000000 = 10 - 4.3 = 57/10.
  EXPECT_EQ(stage.Of("IB_Q1")->expression, "43/1000000");
  EXPECT_EQ(stage.Of(stage.Node("c"))->expression, "57/10");
  EXPECT_EQ(stage.Of(stage.Node("b"))->expression, "7/10");
}

TEST(ExactSolution, NumbersEnterAsTheirDecimalText) {
  // 0.1 + 0.2 is not 0.3 in binary; as decimals it is, and 1/3 of a divider stays 1/3.
  const Solved s =
      Solve("d\nV1 in 0 DC 0.3\nR1 in out 0.1\nR2 out 0 0.2\n.end\n", AnalysisMode::DC, true);
  // 0.3 * 0.2 / (0.1 + 0.2) = 0.06/0.3 = 1/5. A binary rounding anywhere on the way would leave a
  // fraction with a huge denominator instead.
  EXPECT_EQ(s.Of(s.Node("out"))->expression, "1/5");
  EXPECT_EQ(s.Of(s.Node("in"))->expression, "3/10");
}

// Answers that SymPy gave once (solve, then factor(cancel(...))) for the node equations of
// these circuits written by hand; its expanded denominator's term count shows that our fraction
// is reduced as far as SymPy's.
struct SympyCase {
  // Becomes part of the test's name, so it must be unique and hold only what GoogleTest accepts
  // there: letters, digits and underscores.
  const char* name;
  const char* netlist;
  AnalysisMode mode;
  const char* net;
  const char* answer;
  // Counted after multiplying out: for RcLowPass, s*(C1*R1*s + 1) is C1*R1*s^2 + s, two terms. A
  // common factor left in the fraction would usually raise the count without changing the value,
  // which the comparison at points cannot notice.
  std::size_t denominatorTerms;
};

// The part values in these netlists do not reach the answers: the cases are solved symbolically,
// so R1 or VDC1 stays a name until the test draws a number for it.
const SympyCase kSympyCases[] = {
    {"RcLowPass", "rc\nV1 in 0 DC 1\nR1 in out 1k\nC1 out 0 1u\n.end\n", AnalysisMode::SDomain,
     "out", "VDC1/(s*(C1*R1*s + 1))", 2},
    {"RlcSeriesMiddle", "rlc\nV1 in 0 DC 1\nR1 in a 1k\nL1 a out 1m\nC1 out 0 1u\n.end\n",
     AnalysisMode::SDomain, "a", "VDC1*(C1*L1*s^2 + 1)/(s*(C1*L1*s^2 + C1*R1*s + 1))", 3},
    {"RlcSeriesOut", "rlc\nV1 in 0 DC 1\nR1 in a 1k\nL1 a out 1m\nC1 out 0 1u\n.end\n",
     AnalysisMode::SDomain, "out", "VDC1/(s*(C1*L1*s^2 + C1*R1*s + 1))", 3},
    {"LadderFirst", "lad\nV1 in 0 DC 1\nR1 in a 1k\nC1 a 0 1u\nR2 a b 1k\nC2 b 0 1u\n.end\n",
     AnalysisMode::SDomain, "a",
     "VDC1*(C2*R2*s + 1)/(s*(C1*C2*R1*R2*s^2 + C1*R1*s + C2*R1*s + C2*R2*s + 1))", 5},
    {"LadderSecond", "lad\nV1 in 0 DC 1\nR1 in a 1k\nC1 a 0 1u\nR2 a b 1k\nC2 b 0 1u\n.end\n",
     AnalysisMode::SDomain, "b", "VDC1/(s*(C1*C2*R1*R2*s^2 + C1*R1*s + C2*R1*s + C2*R2*s + 1))", 5},
    {"BridgeDc",
     "br\nV1 in 0 DC 1\nR1 in a 1k\nR2 a 0 1k\nR3 in b 1k\nR4 b 0 1k\nR5 a b 1k\n.end\n",
     AnalysisMode::DC, "a",
     "R2*VDC1*(R1*R4 + R3*R4 + R3*R5 + R4*R5)/(R1*R2*R3 + R1*R2*R4 + R1*R3*R4 + R1*R3*R5 + "
     "R1*R4*R5 + R2*R3*R4 + R2*R3*R5 + R2*R4*R5)",
     8},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SympyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SympyCase& c, std::ostream* out) {
  *out << c.name;
}

class SympyAnswers : public testing::TestWithParam<SympyCase> {};

// The two expressions may be arranged differently, so they are compared by value and not as text.
TEST_P(SympyAnswers, AgreeAtRandomPoints) {
  const SympyCase& c = GetParam();
  const Solved s = Solve(c.netlist, c.mode, false);
  ASSERT_FALSE(s.solution.refused) << s.solution.message.text;
  const SolvedUnknown* ours = s.Of(s.Node(c.net));
  ASSERT_NE(ours, nullptr);
  EXPECT_EQ(ours->denominatorTerms, c.denominatorTerms) << ours->expression;
  // The fixed seed gives the same points on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> draw(0.5, 2.0);
  for (int point = 0; point < 3; ++point) {
    std::map<std::string, Complex> values;
    // Draws a number the first time a name is asked for and returns the same one afterwards. Both
    // expressions must share this table, or they would be evaluated at different points. Only s
    // gets an imaginary part; the part values stay real and positive.
    auto value = [&](std::string_view name) -> std::optional<Complex> {
      auto [it, added] = values.emplace(std::string(name), Complex{});
      if (added) it->second = {draw(random), name == "s" ? draw(random) : 0.0};
      return it->second;
    };
    const EvaluationOutcome mine = EvaluateExpression(ours->expression, value);
    const EvaluationOutcome theirs = EvaluateExpression(c.answer, value);
    ASSERT_TRUE(mine.ok && theirs.ok) << mine.error << theirs.error;
    // The tolerance is relative and the comparison strict, so an expected value of exactly zero
    // could not pass.
    EXPECT_LT(std::abs(mine.value - theirs.value), 1e-12 * std::abs(theirs.value))
        << ours->expression;
  }
}

INSTANTIATE_TEST_SUITE_P(Circuits, SympyAnswers, testing::ValuesIn(kSympyCases),
                         [](const testing::TestParamInfo<SympyCase>& row) {
                           return std::string(row.param.name);
                         });

TEST(ExactSolution, RefusesWhatHasNoExactLinearSolution) {
  // E1 holds v(b) = 3 * v(a); its formula is rewritten, with v(a) under its node's name.
  constexpr const char* kFollower = "f\nI1 0 a 2m\nR1 a 0 1k\nE1 b 0 a 0 3\nR2 b 0 1k\n.end\n";
  struct Row {
    const char* formula;  // "a" stands for the node of net a
    const char* key;
  };
  for (const Row& row :
       {Row{"a*a", "Solve_Nonlinear_MsgBox_Prompt"}, Row{"3/a", "Solve_Nonlinear_MsgBox_Prompt"},
        Row{"a^2", "Solve_Nonlinear_MsgBox_Prompt"}, Row{"sin(a)", "Solve_Inexact_MsgBox_Prompt"},
        Row{"a*2^0.5", "Solve_Inexact_MsgBox_Prompt"}, Row{"a/0", "Solve_Inexact_MsgBox_Prompt"}}) {
    // Filled in by the edit, which has run by the time Solve returns.
    std::string partName;
    const Solved s = Solve(kFollower, AnalysisMode::DC, true, [&](LoadedCircuit& loaded) {
      std::string node;
      for (const auto& [net, key] : loaded.import->nodeNames)
        if (net == "a") node = key;
      std::string formula = row.formula;
      // Replaces each letter a, so a formula in the table must not use that letter in a function
      // name. The search resumes behind the inserted name, so an a inside the node's own name is
      // not replaced again.
      for (std::size_t at = formula.find('a'); at != std::string::npos;
           at = formula.find('a', at + node.size()))
        formula.replace(at, 1, node);
      for (clsPart& part : loaded.circuit->Parts) {
        if (part.Class() != "DVS") continue;
        // Written after the import, so the netlist reader never meets these formulas; the analysis
        // and the solver do.
        part.Values.begin()->Value = formula;
        partName = part.Key;
      }
    });
    SCOPED_TRACE(row.formula);
    // The analysis has to accept the formula, or the refusal below would not be the solver's.
    ASSERT_FALSE(s.analysis.stopped) << s.analysis.stopMessage.text;
    ASSERT_TRUE(s.solution.refused);
    EXPECT_EQ(s.solution.message.promptKey, row.key);
    EXPECT_TRUE(s.solution.solutions.empty());
    // The user learns which part to change, or for other faults whose equation it is.
    if (std::string(row.key) == "Solve_Nonlinear_MsgBox_Prompt") {
      EXPECT_EQ(s.solution.message.text, std::string(row.key) + " " + partName);
    }
  }
}

// An equation as the analysis keeps it parsed, its symbols numbered as they first appear.
EquationTree Tree(const std::string& left, const std::string& right) {
  // One resolver serves both sides, so a symbol found left and right gets a single slot. It
  // accepts any name, adding those it has not seen. Both texts must be valid expressions, since
  // the compiled results are used unchecked.
  EquationTree tree;
  const SlotResolver resolve = [&](std::string_view name) -> std::optional<std::size_t> {
    for (std::size_t k = 0; k < tree.symbols.size(); ++k)
      if (tree.symbols[k] == name) return k;
    tree.symbols.emplace_back(name);
    return tree.symbols.size() - 1;
  };
  tree.left = *CompileExpression(left, resolve).expression;
  tree.right = *CompileExpression(right, resolve).expression;
  return tree;
}

struct ListCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> listed;  // unknown, "left = right"
  std::vector<std::string> gathered;                        // besides the listed ones
  const char* refusal;                                      // key, or "" when solved
  // Compared as a list, so the order counts too.
  std::vector<std::string> undetermined;
};

TEST(ExactSolution, ChecksTheAnswerAgainstEveryGatheredEquation) {
  const ListCase cases[] = {
      {"solved", {{"x", "x + y = 3*R"}, {"y", "x - y = R"}}, {"2*x = 4*R"}, "", {}},
      // The list determines x, but an equation the list left out says otherwise.
      {"gathered contradicts",
       {{"x", "x = R"}},
       {"x = 2*R"},
       "Solve_Contradiction_MsgBox_Prompt",
       {}},
      {"list contradicts",
       {{"x", "x + y = 1"}, {"y", "2*x + 2*y = 3"}},
       {},
       "Solve_Contradiction_MsgBox_Prompt",
       {}},
      {"dependent", {{"x", "x + y = R"}, {"y", "2*x + 2*y = 2*R"}}, {}, "", {"x", "y"}},
      // z is fixed although it shares equations with the free ones.
      {"partly free",
       {{"x", "x + y + z = R"}, {"y", "2*x + 2*y + z = 2*R"}, {"z", "z + w = 0"}, {"w", "w = 0"}},
       {},
       "",
       {"x", "y"}},
  };
  const Circuit empty;
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisResult result;
    for (const auto& [unknown, equation] : c.listed) {
      const std::size_t eq = equation.find('=');
      result.equations.push_back({unknown, equation});
      result.parsed.emplace_back(Tree(equation.substr(0, eq), equation.substr(eq + 1)));
      // The gathered equations include the listed ones, and parsed runs parallel to equations, one
      // entry for each at the same index.
      result.gathered.push_back(*result.parsed.back());
    }
    for (const std::string& equation : c.gathered) {
      const std::size_t eq = equation.find('=');
      result.gathered.push_back(Tree(equation.substr(0, eq), equation.substr(eq + 1)));
    }
    const AnalysisInput input{empty.Parts, empty.Nodes, AnalysisMode::DC, false, nullptr};
    const ExactSolution solution = SolveExactly(input, result);
    // A solved case yields an empty key here, to match the empty refusal in the table.
    EXPECT_EQ(solution.refused ? solution.message.promptKey : "", c.refusal);
    EXPECT_EQ(solution.undetermined, c.undetermined);
    // Each unknown alone, solved in another order: the same value, or left free the same way.
    for (const auto& [unknown, equation] : c.listed) {
      if (solution.refused) break;
      SolveOptions only;
      only.only = {unknown};
      const ExactSolution alone = SolveExactly(input, result, only);
      const auto whole = std::find_if(solution.solutions.begin(), solution.solutions.end(),
                                      [&](const SolvedUnknown& s) { return s.unknown == unknown; });
      // No value in the full solution means the unknown was left free, and it must be free alone
      // as well. In "partly free", w = 0 gives z = 0, after which both remaining equations say x +
      // y = R: z and w are compared by value, x and y as undetermined.
      if (whole == solution.solutions.end()) {
        EXPECT_EQ(alone.undetermined, std::vector<std::string>{unknown});
      } else {
        ASSERT_EQ(alone.solutions.size(), 1u) << unknown;
        EXPECT_EQ(alone.solutions[0], *whole);
      }
    }
    if (std::string(c.name) == "solved") {
      ASSERT_EQ(solution.solutions.size(), 2u);
      // Adding the two equations gives 2*x = 4*R, so x = 2*R and y = R, which the gathered 2*x =
      // 4*R confirms.
      EXPECT_EQ(solution.solutions[0].expression, "2*R");
      EXPECT_EQ(solution.solutions[1].expression, "R");
    }
  }
}

TEST(ExactSolution, RefusesAnEquationItCannotRead) {
  AnalysisResult result;
  result.equations.push_back({"x", "x = f(1)"});
  // An entry without a tree keeps parsed in step with equations; the message must then name the
  // unknown whose equation it is.
  result.parsed.emplace_back();
  const Circuit empty;
  const AnalysisInput input{empty.Parts, empty.Nodes, AnalysisMode::DC, false, nullptr};
  const ExactSolution solution = SolveExactly(input, result);
  EXPECT_TRUE(solution.refused);
  EXPECT_EQ(solution.message.text, "Solve_Unread_MsgBox_Prompt x");
}

// An RC ladder of n sections, its nets n1 .. n<n>.
std::string Ladder(int sections) {
  // Section k puts Rk between n<k-1> and nk, and Ck from nk to ground; n0 is the source's node.
  // Each section adds a node and a capacitor, so the length sets how much work the solver has.
  std::string netlist = "ladder\nV1 n0 0 DC 1\n";
  for (int k = 1; k <= sections; ++k) {
    const std::string a = "n" + std::to_string(k - 1), b = "n" + std::to_string(k);
    netlist += "R" + std::to_string(k) + " " + a + " " + b + " 1k\nC" + std::to_string(k) + " " +
               b + " 0 1u\n";
  }
  return netlist + ".end\n";
}

TEST(ExactSolution, SolvesTheSelectedUnknownsOnly) {
  const Solved all = Solve(Ladder(4), AnalysisMode::SDomain, false);
  SolveOptions options;
  const std::string second = all.Node("n2");
  // A name that matches no unknown is passed over without a refusal. The node name taken from the
  // first run fits the second because both import the same text.
  options.only = {second, "not an unknown"};
  options.timeResponse = true;  // symbolic values: no partial fractions
  const Solved one = Solve(Ladder(4), AnalysisMode::SDomain, false, {}, options);
  ASSERT_FALSE(one.solution.refused) << one.solution.message.text;
  ASSERT_EQ(one.solution.solutions.size(), 1u);
  EXPECT_EQ(one.solution.solutions[0], *all.Of(second));
  EXPECT_TRUE(one.solution.solutions[0].time.empty());
  // The last node needs every other value on its way back: the same answer.
  options.only = {all.Node("n4")};
  options.timeResponse = false;
  EXPECT_EQ(Solve(Ladder(4), AnalysisMode::SDomain, false, {}, options).solution.solutions.at(0),
            *all.Of(all.Node("n4")));
}

// The solver reads the flag through a pointer while it works, so setting it from the progress
// callback stops the solve from within, without a second thread.
TEST(ExactSolution, ReportsProgressAndStopsOnCancel) {
  std::atomic<bool> cancel = false;
  std::vector<double> reports;
  SolveOptions options;
  options.cancel = &cancel;
  options.partialFractions = true;
  options.progress = [&](double done) { reports.push_back(done); };
  // Numeric, because symbolic values get no partial fractions and the last stage would have
  // nothing to do.
  const Solved whole = Solve(Ladder(12), AnalysisMode::SDomain, true, {}, options);
  ASSERT_FALSE(whole.solution.cancelled);
  ASSERT_GT(reports.size(), 5u);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_DOUBLE_EQ(reports.back(), 1.0);

  // Stopped at the first report, during the elimination, and before any work.
  options.progress = [&](double) { cancel = true; };
  for (bool before : {false, true}) {
    // Set afresh on each pass, since the callback of the pass before leaves the flag true.
    cancel = before;
    const Solved stopped = Solve(Ladder(12), AnalysisMode::SDomain, false, {}, options);
    EXPECT_TRUE(stopped.solution.cancelled);
    // Cancelling is reported apart from a refusal, and no partial list of values is handed out.
    EXPECT_FALSE(stopped.solution.refused);
    EXPECT_TRUE(stopped.solution.solutions.empty());
  }
  // Stopped while the partial fractions are expanded.
  cancel = false;
  options.progress = [&](double done) {
    // The threshold relies on progress beyond 0.9 belonging to the partial fractions. If the
    // stages' shares of the progress change, it must move with them, or the test would stop a
    // different stage and still pass.
    if (done > 0.9) cancel = true;
  };
  const Solved late = Solve(Ladder(12), AnalysisMode::SDomain, true, {}, options);
  EXPECT_TRUE(late.solution.cancelled);
  EXPECT_TRUE(late.solution.solutions.empty());
}

}  // namespace
}  // namespace kes
