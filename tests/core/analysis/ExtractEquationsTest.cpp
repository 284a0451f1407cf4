#include "analysis/ExtractEquations.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <thread>

#include "AnalysisFixture.h"
#include "NetlistBench.h"
#include "RandomCircuit.h"

namespace kes {
namespace {

bool Same(const AnalysisResult& a, const AnalysisResult& b) {
  return a.code == b.code && a.scriptBody.has_value() == b.scriptBody.has_value() &&
         a.equations == b.equations && a.stopped == b.stopped && a.stopMessage == b.stopMessage &&
         a.warnings == b.warnings && a.copyEnabled == b.copyEnabled;
}

// Four runs at once on one circuit that nobody may change, in both modes, each as a run alone
// would give it: the runs share nothing they write.
void ExpectRunsAtOnceAgree(const Context& ctx, const char* what) {
  for (int mode : {0, 1}) {
    for (bool numeric : {false, true}) {
      SCOPED_TRACE(std::string(what) + (mode ? ", DC" : ", S domain") +
                   (numeric ? ", numeric" : ""));
      AnalysisInput input = AnalysisInputOf(ctx);
      input.mode = mode;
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

}  // namespace
}  // namespace kes
