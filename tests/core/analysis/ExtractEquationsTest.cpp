#include "analysis/ExtractEquations.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <thread>

#include "AnalysisFixture.h"
#include "NetlistBench.h"
#include "RandomCircuit.h"
#include "analysis/ExpressionEvaluator.h"
#include "base/TextCase.h"

namespace kes {
namespace {

bool Same(const AnalysisResult& a, const AnalysisResult& b) {
  return a.code == b.code && a.scriptBody.has_value() == b.scriptBody.has_value() &&
         a.equations == b.equations && a.stopped == b.stopped && a.stopMessage == b.stopMessage &&
         a.warnings == b.warnings && a.copyEnabled == b.copyEnabled;
}

// Four runs at once on one circuit that nobody may change, in both modes, each as a run alone
// would give it: the runs share nothing they write.
void ExpectRunsAtOnceAgree(const Session& ctx, const char* what) {
  for (int mode : {0, 1}) {
    for (bool numeric : {false, true}) {
      SCOPED_TRACE(std::string(what) + (mode ? ", DC" : ", S domain") +
                   (numeric ? ", numeric" : ""));
      AnalysisInput input = AnalysisInputOf(ctx);
      input.mode = static_cast<AnalysisMode>(mode);
      input.numeric = numeric;
      const AnalysisResult alone = ExtractEquations(input);
      std::array<AnalysisResult, 4> results;
      std::vector<std::thread> threads;
      for (AnalysisResult& r : results) {
        threads.emplace_back([&input, &r] { r = ExtractEquations(input); });
      }
      for (std::thread& t : threads) t.join();
      for (const AnalysisResult& r : results) EXPECT_TRUE(Same(r, alone));
    }
  }
}

TEST(ExtractEquations, RunsOnOneConstCircuitFromSeveralThreadsAtOnce) {
  test::NetlistBench example("VIN in 0 5\nRB in b 10k\nRC in c 1k\nQ1 c b 0 N\nC1 c 0 1u\n");
  ASSERT_FALSE(example.Run(1).stopped);
  ExpectRunsAtOnceAgree(example.ctx(), "biased transistor");

  // A circuit large enough that every collection is searched through its index.
  std::mt19937 random(11);
  const std::vector<const char*> classes = {"R", "R", "R", "R", "C", "L", "VDC", "D"};
  for (int tries = 0;; ++tries) {
    ASSERT_LT(tries, 50) << "no random circuit completes";
    test::AnalysisBench b;
    if (!test::BuildRandomCircuit(b, random, classes, 50, 16, false, 3)) continue;
    const AnalysisResult r = b.Run(0);
    if (r.stopped || r.equations.size() < 10) continue;
    ExpectRunsAtOnceAgree(b.ctx, "random circuit");
    break;
  }
}

// A value per symbol, the same whatever the case it is written in.
std::optional<Complex> ValueOf(std::string_view name) {
  const std::size_t h = std::hash<std::string>{}(FoldCase(name));
  return Complex(1 + static_cast<double>(h % 97) / 10, static_cast<double>(h / 97 % 89) / 10);
}

// Left side minus right side of a listed equation, read from its text and from its tree.
Complex FromText(const std::string& equation) {
  const std::size_t equals = equation.find('=');
  const EvaluationOutcome left = EvaluateExpression(equation.substr(0, equals), ValueOf);
  const EvaluationOutcome right = EvaluateExpression(equation.substr(equals + 1), ValueOf);
  EXPECT_TRUE(left.ok && right.ok) << equation;
  return left.value - right.value;
}
Complex FromTree(const EquationTree& tree) {
  std::vector<Complex> slots;
  for (const std::string& symbol : tree.symbols) slots.push_back(*ValueOf(symbol));
  return tree.left.Evaluate(slots) - tree.right.Evaluate(slots);
}

TEST(ExtractEquations, KeepsEachListedEquationAsTheCheckParsedItWhenAsked) {
  test::NetlistBench example("VIN in 0 5\nRB in b 10k\nRC in c 1k\nQ1 c b 0 N\nC1 c 0 1u\n");
  const Session& ctx = example.ctx();
  AnalysisInput input = AnalysisInputOf(ctx);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    input.mode = static_cast<AnalysisMode>(mode);
    const AnalysisResult plain = ExtractEquations(input);
    EXPECT_TRUE(plain.parsed.empty());
    AnalysisOptions keep;
    keep.keepParsed = true;
    const AnalysisResult kept = ExtractEquations(input, keep);
    EXPECT_TRUE(Same(kept, plain));
    ASSERT_EQ(kept.parsed.size(), kept.equations.size());
    for (std::size_t i = 0; i < kept.equations.size(); ++i) {
      const std::string& text = kept.equations[i].equation;
      ASSERT_TRUE(kept.parsed[i].has_value()) << text;
      EXPECT_EQ(FromTree(*kept.parsed[i]), FromText(text)) << text;
    }
  }

  // The check cannot read a function the evaluator does not know: that equation has no tree,
  // and one equation listed for two unknowns has its tree twice.
  test::AnalysisBench c;
  test::BuildUnreadableFormulaCircuit(c);
  AnalysisOptions keep;
  keep.keepParsed = true;
  const AnalysisResult r = ExtractEquations(AnalysisInputOf(c.ctx), keep);
  ASSERT_EQ(r.equations.size(), 3u);
  ASSERT_EQ(r.parsed.size(), 3u);
  EXPECT_FALSE(r.parsed[0].has_value());
  for (std::size_t i : {1u, 2u}) {
    ASSERT_TRUE(r.parsed[i].has_value());
    EXPECT_EQ(FromTree(*r.parsed[i]), FromText(r.equations[i].equation));
  }
}

}  // namespace
}  // namespace kes
