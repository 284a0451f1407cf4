// The solver's answer for every unknown of every example, in both domains and both modes,
// against the solution that the sympy script of the same run computes in SymPy: both are
// evaluated at two sets of positive values of the symbols (and of s) and must agree: to 1e-12
// where the script solves symbolically, to the four digits it shows where it shows numbers.
// Skipped where Python or SymPy is missing.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "analysis/ExtractEquations.h"
#include "analysis/ScriptConsumers.h"
#include "analysis/ScriptTarget.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "solve/ExactSolution.h"

namespace kes {
namespace {

// Appended to each script: the script's value of an unknown against an expression in MATLAB
// syntax with the circuit's names (read with the script's own symbols), at two points, to a
// relative tolerance.
constexpr const char* kSameAtPoints = R"(
from sympy.parsing.sympy_parser import parse_expr, standard_transformations, convert_xor
def kes_same(mine, theirs, tolerance):
    mine = sp.sympify(mine)
    theirs = parse_expr(theirs, local_dict=dict(globals()),
                        transformations=standard_transformations + (convert_xor,))
    names = sorted(mine.free_symbols | theirs.free_symbols, key=str)
    for first, step in ((3, 7), (11, 5)):
        point = {q: sp.Rational(first + 2 * k, step + k) for k, q in enumerate(names)}
        a = complex(sp.N(mine.subs(point), 30))
        b = complex(sp.N(theirs.subs(point), 30))
        if abs(a - b) > tolerance * (1e-12 + abs(b)):
            print('kes-differs', mine, '|', theirs, a, b)
            return False
    return True
)";

TEST(ExactSolutionInSympy, EveryExampleAgreesWithItsSympyScript) {
  std::vector<test::ConsumerCase> cases;
  int solved = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(KES_SOURCE_DIR) + "/examples")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cir" && ext != ".kcir") continue;
    auto loaded = LoadCircuitFile(entry.path().string(), LoadPurpose::AnalysisOnly);
    ASSERT_TRUE(std::holds_alternative<LoadedCircuit>(loaded)) << entry.path();
    const Circuit& c = *std::get<LoadedCircuit>(loaded).circuit;
    for (AnalysisMode mode : {AnalysisMode::SDomain, AnalysisMode::DC}) {
      for (bool numeric : {false, true}) {
        const AnalysisInput input{c.Parts, c.Nodes, mode, numeric, nullptr};
        AnalysisOptions options;
        options.keepParsed = true;
        const AnalysisResult result = ExtractEquations(input, options);
        if (result.stopped) continue;
        const ExactSolution solution = SolveExactly(input, result);
        ASSERT_FALSE(solution.refused) << entry.path() << ": " << solution.message.text;
        std::string label = entry.path().stem().string() + "_" +
                            entry.path().extension().string().substr(1) +
                            (mode == AnalysisMode::DC ? "_dc" : "_s") + (numeric ? "_numeric" : "");
        for (char& ch : label)
          if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        test::ConsumerCase item{
            label, TargetScript(ScriptTarget::Sympy, result, mode, numeric) + kSameAtPoints, {}};
        for (const SolvedUnknown& u : solution.solutions)
          item.checks.push_back("kes_same(" + u.unknown + ", '" + u.expression + "', " +
                                (numeric ? "5e-4" : "1e-12") + ")");
        ++solved;
        cases.push_back(std::move(item));
      }
    }
  }
  ASSERT_GT(solved, 10);
  const auto outcome = test::ScriptConsumers::RunPython(cases);
  if (!outcome) GTEST_SKIP() << "python3 with SymPy is not installed";
  for (const test::ConsumerCase& c : cases) {
    const auto it = outcome->find(c.label);
    ASSERT_NE(it, outcome->end()) << c.label;
    EXPECT_EQ(it->second.checks, std::string(c.checks.size(), '1')) << c.label << "\n"
                                                                    << c.script << "\n"
                                                                    << it->second.printed;
  }
}

}  // namespace
}  // namespace kes
