#include "fileformat/SpiceWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <variant>

#include "analysis/ExpressionEvaluator.h"
#include "analysis/ExtractEquations.h"
#include "fileformat/CircuitSource.h"

namespace kes {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::unique_ptr<Circuit> Load(const std::string& file) {
  auto loaded = LoadCircuitFile(file, LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&loaded)) {
    ADD_FAILURE() << *error;
    return nullptr;
  }
  return std::move(std::get<LoadedCircuit>(loaded).circuit);
}

// Every name of the text replaced through the map, whole words only; a part's own unknowns
// ("IB_Q1") follow its name.
std::string Renamed(const std::string& text, const std::map<std::string, std::string>& names) {
  std::string out, word;
  auto flush = [&] {
    auto it = names.find(word);
    const size_t bar = word.find('_');
    if (it != names.end()) {
      out += it->second;
    } else if (bar != std::string::npos && names.count(word.substr(bar + 1))) {
      out += word.substr(0, bar + 1) + names.at(word.substr(bar + 1));
    } else {
      out += word;
    }
    word.clear();
  };
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      word += c;
    } else {
      flush();
      out += c;
    }
  }
  flush();
  return out;
}

// The residual (left - right) of an equation with every name given a value of its own, the
// same for the same name at the same seed.
Complex Residual(const std::string& equation, int seed) {
  const size_t eq = equation.find('=');
  const ValueResolver values = [seed](std::string_view name) -> std::optional<Complex> {
    const size_t h = std::hash<std::string_view>{}(name) + size_t(seed) * 7919;
    return Complex(1.0 + double(h % 1000) / 250.0, double((h / 1000) % 100) / 50.0);
  };
  const EvaluationOutcome left = EvaluateExpression(equation.substr(0, eq), values);
  const EvaluationOutcome right = EvaluateExpression(equation.substr(eq + 1), values);
  EXPECT_TRUE(left.ok && right.ok) << equation;
  return left.value - right.value;
}

// A run's equations by unknown, names renamed, or the message that stopped it.
std::map<std::string, std::string> Equations(const Circuit& c, AnalysisMode mode,
                                             const std::map<std::string, std::string>& names) {
  const AnalysisResult r = ExtractEquations(AnalysisInput{c.Parts, c.Nodes, mode, false, nullptr},
                                            AnalysisOptions{false, 0, false});
  if (r.stopped) return {{"stopped", r.stopMessage.promptKey}};
  std::map<std::string, std::string> out;
  for (const EquationItem& item : r.equations)
    out[Renamed(item.unknown, names)] = Renamed(item.equation, names);
  return out;
}

// The same unknowns, each solved by the same equation up to the order of its terms.
void ExpectSameEquations(const std::map<std::string, std::string>& a,
                         const std::map<std::string, std::string>& b) {
  std::vector<std::string> ua, ub;
  for (const auto& [u, e] : a) ua.push_back(u);
  for (const auto& [u, e] : b) ub.push_back(u);
  ASSERT_EQ(ua, ub);
  for (const auto& [u, e] : a) {
    if (u == "stopped") {
      EXPECT_EQ(e, b.at(u));
      continue;
    }
    for (int seed : {1, 2}) {
      const Complex ra = Residual(e, seed), rb = Residual(b.at(u), seed);
      EXPECT_LE(std::abs(ra - rb), 1e-9 * (1 + std::abs(ra))) << u << ": " << e << " | " << b.at(u);
    }
  }
}

// Each example written as a netlist and read back has the same equations in both analyses
// (or is refused by the same message), its nodes named after the nets the writer named and
// its parts after the elements.
TEST(SpiceWriter, EveryExampleRoundTrips) {
  int examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KES_SOURCE_DIR "/examples")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".kcir" && ext != ".cir") continue;
    ++examples;
    SCOPED_TRACE(entry.path().filename().string());
    const auto original = Load(entry.path().string());
    ASSERT_TRUE(original);
    const SpiceWriting netlist = WriteSpiceNetlist(*original, "round trip");
    ASSERT_THAT(netlist.refusals, IsEmpty());
    auto read = LoadCircuitFromText("back.cir", netlist.text, LoadPurpose::AnalysisOnly);
    ASSERT_TRUE(std::holds_alternative<LoadedCircuit>(read)) << std::get<std::string>(read);
    const LoadedCircuit& back = std::get<LoadedCircuit>(read);
    std::map<std::string, std::string> backNames, originalNames;
    std::map<std::string, std::string> elementOf;
    for (const auto& [part, element] : netlist.renamed) elementOf[element] = part;
    for (const auto& [net, node] : back.import->nodeNames) backNames[node] = net;
    for (const auto& [element, part] : back.import->partNames)
      backNames[part] = elementOf.count(element) ? elementOf[element] : element;
    // The reader names nets in lower case.
    for (const clsNode& node : original->Nodes) {
      std::string folded = node.Key;
      for (char& ch : folded) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      originalNames[node.Key] = folded;
    }
    for (AnalysisMode mode : {AnalysisMode::SDomain, AnalysisMode::DC})
      ExpectSameEquations(Equations(*back.circuit, mode, backNames),
                          Equations(*original, mode, originalNames));
  }
  EXPECT_GE(examples, 8);
}

// Parts without a SPICE form are refused by name, all of them at once, and nothing is written.
TEST(SpiceWriter, RefusesWhatSpiceCannotSay) {
  const auto c = Load(KES_SOURCE_DIR "/examples/sources.cir");
  ASSERT_TRUE(c);
  const struct {
    const char* part;
    const char* key;
    const char* value;
    const char* refusal;
  } cases[] = {
      {"E1", "formula", "v1*v1",
       "E1: the formula 'v1*v1' is not a gain of a node-voltage difference, which is all a SPICE "
       "controlled source can be"},
      {"G1", "formula", "3*(v1 - vnowhere)",
       "G1: the formula '3*(v1 - vnowhere)' is not a gain of a node-voltage difference, which is "
       "all a SPICE controlled source can be"},
      {"R1", "resistance", "R2/3",
       "R1: the value resistance = 'R2/3' is not a number, which a netlist needs"},
  };
  for (const auto& k : cases) {
    clsValue* value = c->Parts.Find(k.part)->Values.Find(k.key);
    const std::string before = value->Value;
    value->Value = k.value;
    const SpiceWriting w = WriteSpiceNetlist(*c, "");
    EXPECT_THAT(w.refusals, ElementsAre(k.refusal));
    EXPECT_THAT(w.text, IsEmpty());
    value->Value = before;
  }
  // The forms a gain may take, with the ground as 0.
  for (const char* formula : {"3*(v1 - 0)", "(v1-0)*3", "3*v1", "v1"}) {
    c->Parts.Find("E1")->Values.Find("formula")->Value = formula;
    const SpiceWriting w = WriteSpiceNetlist(*c, "");
    EXPECT_THAT(w.refusals, IsEmpty()) << formula;
    EXPECT_THAT(w.text, ::testing::HasSubstr(std::string("E1 v2 0 v1 0 ") +
                                             (std::string(formula) == "v1" ? "1" : "3")))
        << formula;
  }
}

}  // namespace
}  // namespace kes
