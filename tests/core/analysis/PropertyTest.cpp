#include <gtest/gtest.h>

#include <random>

#include "AnalysisFixture.h"
#include "RandomCircuit.h"
#include "SolveCheck.h"
#include "analysis/ElementExpressions.h"

namespace kes {
namespace {

std::vector<std::string> Split(const std::string& names) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= names.size()) {
    const std::size_t comma = names.find(", ", start);
    out.push_back(
        names.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  return out;
}

// Random circuits drawn through the model: the script's elimination never meets a zero pivot
// unless the circuit is singular, and then the warning names the undetermined unknowns.
TEST(EveryUnknownSolvable, RandomCircuitsSolveOrWarn) {
  std::mt19937 random(20261221);
  const std::vector<const char*> sDomain = {"R", "R", "C", "L", "VDC", "VAC", "IDC", "D", "DVS"};
  const std::vector<const char*> dc = {"R", "R", "C", "L", "VDC", "IDC", "D", "NPN", "PNP"};
  int solved = 0, singular = 0, refused = 0;
  for (int round = 0; round < 400; ++round) {
    test::AnalysisBench b;
    b.texts.texts["Undetermined_MsgBox_Prompt"] = "U:";
    const int mode = static_cast<int>(random() % 2);
    if (!test::BuildRandomCircuit(b, random, mode == 0 ? sDomain : dc,
                                  2 + static_cast<int>(random() % 7),
                                  2 + static_cast<int>(random() % 4))) {
      continue;
    }
    const AnalysisResult r = b.Run(mode);
    if (r.stopped) {
      ++refused;
      continue;
    }
    std::vector<std::string> unknowns;
    std::map<std::string, Complex> values = {{"s", Complex(0.7, 1.9)}};
    std::uniform_real_distribution<double> positive(0.5, 2.0);
    for (const clsNode& n : b.ctx.Nodes()) {
      if (!IsGroundNode(n, b.ctx.Parts())) unknowns.push_back(n.Key);
    }
    for (const clsPart& p : b.ctx.Parts()) {
      values[p.Key] = positive(random);
      values["B_" + p.Key] = 50 + positive(random);
      if ((p.IsClass("NPN") || p.IsClass("PNP")) && ModeIs(p, "active")) {
        unknowns.push_back("IB_" + p.Key);
      }
    }
    std::vector<std::string> gathered;
    for (const auto& text : b.Gather(mode).PendingEquations) {
      gathered.push_back(text.substr(1, text.size() - 3));  // without the quotes and semicolon
    }
    // An unknown left out of the list stands in the script as a free symbol.
    for (const auto& u : unknowns) values[u] = positive(random);
    const int rank = test::Rank(gathered, unknowns, values);
    if (rank < 0) {
      std::string all;
      for (const auto& g : gathered) all += g + "\n";
      FAIL() << "round " << round << " unreadable among\n" << all;
    }
    std::vector<std::string> warned;
    if (!r.warnings.empty()) {
      ASSERT_EQ(r.warnings.size(), 1u);
      ASSERT_EQ(r.warnings[0].text.rfind("U: ", 0), 0u) << r.warnings[0].text;
      warned = Split(r.warnings[0].text.substr(3));
    }
    // Listed unknowns that are not warned about have pivots; the unlisted are warned about.
    EXPECT_EQ(test::ZeroPivots(r.equations, values, warned), std::vector<std::string>{})
        << "round " << round;
    for (const auto& u : unknowns) {
      const bool listed =
          std::any_of(r.equations.begin(), r.equations.end(),
                      [&](const EquationItem& i) { return EqualsNoCase(i.unknown, u); });
      const bool named = std::find(warned.begin(), warned.end(), u) != warned.end();
      EXPECT_TRUE(listed || named) << u << " round " << round;
    }
    if (rank == static_cast<int>(unknowns.size())) {
      EXPECT_TRUE(warned.empty()) << "round " << round << ": " << r.warnings[0].text;
      ++solved;
    } else {
      EXPECT_GE(warned.size(), unknowns.size() - static_cast<std::size_t>(rank))
          << "round " << round;
      ++singular;
    }
  }
  // The generator must reach both kinds of circuit.
  EXPECT_GT(solved, 20);
  EXPECT_GT(singular, 5);
  (void)refused;
}

}  // namespace
}  // namespace kes
