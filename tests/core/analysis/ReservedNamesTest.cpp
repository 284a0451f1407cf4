// Every name that a target reserves, given to a part of a small circuit, still gives a script
// that runs in the target and solves the circuit, with the name changed consistently and said
// so at the top. MATLAB cannot run here: its script is read for the names it declares.
#include <gtest/gtest.h>

#include <sstream>

#include "AnalysisFixture.h"
#include "ScriptConsumers.h"
#include "analysis/ReservedNames.h"
#include "analysis/ScriptTarget.h"

namespace kes {
namespace {

using test::AnalysisBench;
using test::ConsumerCase;

// VDC0 at v0, R0 from v0 to v1, then the part under test from v1 to ground: in DC,
// v1 = name*VDC0/(R0 + name).
struct NamedDivider : AnalysisBench {
  explicit NamedDivider(const std::string& name, const std::string& nodeName = "") {
    clsPart& v = Add("VDC");
    clsPart& r0 = Add("R");
    clsPart& r1 = Add("R");
    clsPart& g = Add("GND");
    Net({&Pin(v, "+"), &Pin(r0, "-")});
    Net({&Pin(r0, "+"), &Pin(r1, "-")});
    Net({&Pin(r1, "+"), &Pin(v, "-"), &Pin(g, "G")});
    r1.Key = name;
    if (!nodeName.empty()) Pin(r0, "+").Node()->Key = nodeName;
  }
};

bool IsCircuitName(std::string_view name) {
  return !name.empty() && std::isalpha(static_cast<unsigned char>(name[0]));
}

// The script's name for a circuit name: unchanged, or with "_" where the target reserves it.
std::string Safe(ScriptTarget target, const std::string& name) {
  return std::ranges::binary_search(ReservedNames(target), std::string_view(name)) ? name + "_"
                                                                                   : name;
}

// Each reserved name as the part, the script's own names (sol, eq_v1) as parts, and a few
// reserved names as the middle node.
std::vector<std::pair<std::string, std::string>> Cases(ScriptTarget target) {
  std::vector<std::pair<std::string, std::string>> cases;
  for (std::string_view name : ReservedNames(target))
    if (IsCircuitName(name)) cases.emplace_back(std::string(name), "");
  cases.emplace_back("sol", "");
  cases.emplace_back("eq_v1", "");
  for (const char* node : {"end", "lambda", "I", "sol"}) cases.emplace_back("Rx", node);
  return cases;
}

void RunReserved(ScriptTarget target) {
  const bool python = target == ScriptTarget::Sympy;
  std::vector<ConsumerCase> cases;
  for (const auto& [part, node] : Cases(target)) {
    NamedDivider d(part, node);
    const AnalysisResult r = d.Run(1);
    ASSERT_FALSE(r.stopped) << part << ": " << r.stopMessage.text;
    const std::string script = TargetScript(target, r, AnalysisMode::DC, false);
    const std::string p = Safe(target, part);
    const std::string v1 = Safe(target, node.empty() ? "v1" : node);
    for (const std::string& name : {part, node}) {
      if (!name.empty() && Safe(target, name) != name) {
        EXPECT_NE(script.find(name + " -> " + name + "_"), std::string::npos) << script;
      }
    }
    const std::string difference = v1 + " - " + p + "*VDC0/(R0 + " + p + ")";
    cases.push_back({"case" + std::to_string(cases.size()),
                     script,
                     {python ? "sp.simplify(" + difference + ") == 0"
                             : "isequal(simplify(" + difference + "), sym(0))"}});
  }
  const auto outcome =
      python ? test::ScriptConsumers::RunPython(cases) : test::ScriptConsumers::RunOctave(cases);
  if (!outcome) GTEST_SKIP() << "the consumer is not installed (see scripts/deps.sh)";
  for (const ConsumerCase& c : cases) {
    SCOPED_TRACE(c.script);
    const auto it = outcome->find(c.label);
    ASSERT_NE(it, outcome->end());
    EXPECT_EQ(it->second.checks, "1") << it->second.printed;
  }
}

TEST(ReservedNames, EveryOctaveNameAsAPartStillSolves) {
  RunReserved(ScriptTarget::Octave);
}

TEST(ReservedNames, EveryPythonNameAsAPartStillSolves) {
  RunReserved(ScriptTarget::Sympy);
}

// The words of the declarations and of the equations, comments left out.
std::vector<std::string> Words(const std::string& script) {
  std::vector<std::string> words;
  std::istringstream lines(script);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with("%")) continue;
    std::string word;
    for (char c : line + " ") {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
        word += c;
      } else {
        if (!word.empty() && c != '(') words.push_back(word);
        word.clear();
      }
    }
  }
  return words;
}

TEST(ReservedNames, NoMatlabNameSurvivesAsASymbol) {
  for (const auto& [part, node] : Cases(ScriptTarget::Matlab)) {
    NamedDivider d(part, node);
    const AnalysisResult r = d.Run(1);
    ASSERT_FALSE(r.stopped) << part;
    const std::string script = TargetScript(ScriptTarget::Matlab, r, AnalysisMode::DC, false);
    // Calls and the script's own words aside, a reserved word may not appear.
    for (const std::string& word : Words(script)) {
      if (word == "clear" || word == "syms" || word == "positive") continue;
      EXPECT_FALSE(
          std::ranges::binary_search(ReservedNames(ScriptTarget::Matlab), std::string_view(word)))
          << word << "\n"
          << script;
    }
    // The part stays in its equation under its safe name.
    const std::string v1 = Safe(ScriptTarget::Matlab, node.empty() ? "v1" : node);
    EXPECT_NE(script.find(" - (" + v1 + " - 0)/" + Safe(ScriptTarget::Matlab, part) + " == 0;"),
              std::string::npos)
        << script;
  }
}

}  // namespace
}  // namespace kes
