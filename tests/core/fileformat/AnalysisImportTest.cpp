// A netlist read only for analysis is laid out without wires and built without the circuit-file
// checks. Its model must be the drawn import's model less the wire segments, so that every
// analysis output stays the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "analysis/ExtractEquations.h"
#include "app/Session.h"
#include "base/TextCase.h"
#include "fileformat/CircuitModelIO.h"
#include "fileformat/CircuitSource.h"
#include "model/FlatCircuit.h"
#include "model/clsNode.h"
#include "model/clsPart.h"
#include "support/RecordingMessages.h"
#include "support/RowName.h"

namespace kes {
namespace {

LoadedCircuit Load(const std::string& text, LoadPurpose purpose) {
  auto loaded = LoadCircuitFromText("t.cir", text, purpose);
  if (auto* e = std::get_if<std::string>(&loaded)) throw std::runtime_error(*e);
  return std::move(std::get<LoadedCircuit>(loaded));
}

CircuitDescription WithoutWires(CircuitDescription c) {
  for (auto& node : c.nodes)
    for (auto& branch : node.branches) branch.wires.clear();
  return c;
}

int WireCount(const CircuitDescription& c) {
  int count = 0;
  for (const auto& node : c.nodes)
    for (const auto& branch : node.branches) count += static_cast<int>(branch.wires.size());
  return count;
}

struct Netlist {
  const char* name;
  const char* text;
};

class AnalysisImport : public ::testing::TestWithParam<Netlist> {};

TEST_P(AnalysisImport, GivesTheDrawnModelWithoutWiresAndTheSameAnalyses) {
  LoadedCircuit drawn = Load(GetParam().text, LoadPurpose::Drawing);
  LoadedCircuit lean = Load(GetParam().text, LoadPurpose::AnalysisOnly);
  const CircuitDescription full = DescribeCircuit(*drawn.circuit);
  const CircuitDescription bare = DescribeCircuit(*lean.circuit);
  ASSERT_GT(WireCount(full), 0);
  EXPECT_EQ(WireCount(bare), 0);
  EXPECT_EQ(bare, WithoutWires(full));
  EXPECT_EQ(lean.import->partNames, drawn.import->partNames);
  EXPECT_EQ(lean.import->nodeNames, drawn.import->nodeNames);
  EXPECT_EQ(lean.import->notes, drawn.import->notes);
  EXPECT_FALSE(lean.import->fitsCanvas) << "there is nothing to draw";

  // Read for its equations alone, the netlist gives no model but the flat circuit: the same
  // parts less the dots, which are counted instead, with the same classes, values and pins, and
  // the same nodes.
  LoadedCircuit flat = Load(GetParam().text, LoadPurpose::EquationsAndNames);
  ASSERT_EQ(flat.circuit, nullptr);
  ASSERT_NE(flat.flat, nullptr);
  using Pins = std::vector<std::pair<std::string, std::string>>;  // key, node
  struct Shown {
    std::string key, cls;
    std::vector<std::pair<std::string, std::string>> values;
    Pins pins;
    bool operator==(const Shown&) const = default;
  };
  auto show = [](const auto& part) {
    Shown s{std::string(part.Key), std::string(part.Class()), {}, {}};
    for (const auto& v : part.Values) s.values.emplace_back(std::string(v.Key), v.Value);
    for (const auto& p : part.Pins)
      s.pins.emplace_back(std::string(p.Key), p.Node() ? p.Node()->Key : std::string("-"));
    return s;
  };
  std::vector<Shown> kept, parts;
  std::vector<std::string> dots;
  for (const clsPart& part : lean.circuit->Parts) {
    if (part.IsClass("DOT")) {
      dots.push_back(part.Key);
    } else {
      kept.push_back(show(part));
    }
  }
  for (const FlatPart& part : flat.flat->Parts) parts.push_back(show(part));
  EXPECT_TRUE(parts == kept);
  EXPECT_EQ(flat.import->dotsLeftOut, dots.size());
  for (std::size_t k = 0; k < dots.size(); ++k) EXPECT_EQ(dots[k], "DOT" + std::to_string(k));
  std::vector<std::string> nodes, flatNodes;
  for (const clsNode& node : lean.circuit->Nodes) nodes.push_back(node.Key);
  for (const FlatNode& node : flat.flat->Nodes) flatNodes.push_back(node.Key);
  EXPECT_EQ(flatNodes, nodes);
  EXPECT_EQ(flat.import->nodeNames, lean.import->nodeNames);
  EXPECT_EQ(flat.import->partNames, lean.import->partNames);
  // Names are found without regard to case, as in the model.
  for (const clsPart& part : lean.circuit->Parts) {
    if (part.IsClass("DOT")) continue;
    const FlatPart* found = flat.flat->Parts.Find(FoldCase(part.Key));
    ASSERT_NE(found, nullptr) << part.Key;
    EXPECT_EQ(found->Key, part.Key);
  }
  EXPECT_EQ(flat.flat->Parts.Find("no such part"), nullptr);
  EXPECT_NE(flat.flat->Nodes.Find("V0"), nullptr);

  test::FakeTexts texts;
  for (int mode : {0, 1}) {
    for (bool numeric : {false, true}) {
      AnalysisResult results[3];
      int k = 0;
      for (LoadedCircuit* c : {&drawn, &lean}) {
        results[k++] =
            ExtractEquations(AnalysisInput{c->circuit->Parts, c->circuit->Nodes,
                                           static_cast<AnalysisMode>(mode), numeric, &texts});
      }
      results[k] = ExtractEquations(FlatAnalysisInput{
          flat.flat->Parts, flat.flat->Nodes, static_cast<AnalysisMode>(mode), numeric, &texts});
      SCOPED_TRACE(std::string(GetParam().name) + (mode ? " dc" : " s") +
                   (numeric ? " numeric" : ""));
      for (int other : {1, 2}) {
        EXPECT_EQ(results[other].code, results[0].code) << other;
        EXPECT_EQ(results[other].equations, results[0].equations) << other;
        EXPECT_EQ(results[other].warnings, results[0].warnings) << other;
        EXPECT_EQ(results[other].stopped, results[0].stopped) << other;
        EXPECT_EQ(results[other].stopMessage, results[0].stopMessage) << other;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Netlists, AnalysisImport,
    ::testing::Values(
        Netlist{"divider", "divider\nV1 in 0 DC 5\nR1 in out 4.7k\nR2 out 0 22n\n"},
        // A hub of ten pins hangs off a chain of dots; a lone pin gets a dot of its own.
        Netlist{"hub",
                "t\nV1 hub 0 1\nR0 hub 0 1k\nR1 hub 0 1k\nR2 hub 0 1k\nR3 hub 0 1k\n"
                "R4 hub 0 1k\nR5 hub 0 1k\nR6 hub 0 1k\nR7 hub 0 1k\nR8 hub 0 1k\n"
                "R9 hub lone 1k\n"},
        Netlist{"semiconductors",
                "t\nV1 vcc 0 10\nV2 in 0 SIN(0 1 1k)\nI1 b 0 AC 1\nRb in b 10k\nRc vcc c 1k\n"
                "Q1 c b e qn beta=80 mode=active\nRe e 0 100\nQ2 0 c x qp mode=cutoff\n"
                "Rx x vcc 1k\nD1 x 0 dm vk=0.6\n.model qn NPN\n.model qp PNP(bf=50)\n"
                ".model dm D\n"},
        // Sources, diodes and transistors on nets of several dots, where the currents are summed
        // and the loops searched across the chain.
        Netlist{"chains",
                "t\nV1 a 0 1\nR1 a b 1k\nR2 a b 2k\nR3 a b 3k\nD1 b a dm\nV2 b c 2\n"
                "Q1 c b 0 qn mode=saturated\nL1 c 0 1m\nC1 c 0 1u\nI1 c b 1m\nR4 c b 1k\n"
                "R5 c 0 1k\n.model qn NPN\n.model dm D\n"},
        Netlist{"impulses", "t\nV1 a 0 DIRAC(1m)\nR1 a b 1k\nI1 0 b DIRAC(2u)\nC1 b 0 1u\n"},
        Netlist{"controlled",
                "t\nV1 a 0 1\nR1 a b 1k\nE1 c 0 b 0 10\nR2 c 0 1k\n"
                "G1 d 0 a b 0.01\nR3 d 0 1k\nL1 b 0 1m\nC1 c d 1u\n"},
        // Names the model orders (automatic-style ones) and names the import has to derive.
        Netlist{"names",
                "t\nR10 a b 1\nR2 b 0 1\nR1 a 0 1\nV1 a 0 1\nVdc1 a b 2\n"
                "R-1 b 0 3\nvk_1 a 0 4\n"},
        // Without ground the analysis stops with its message, the same for both.
        Netlist{"no ground", "t\nV1 a b 1\nR1 a b 1k\n"}),
    test::RowName{});

// The lean build trusts the layout's names and wiring, but a description that would corrupt the
// model is still refused and leaves the schematic empty.
TEST(AnalysisImport, RefusesWhatWouldCorruptTheModel) {
  LoadedCircuit drawn = Load("t\nV1 a 0 1\nR1 a 0 1k\n", LoadPurpose::Drawing);
  const CircuitDescription good = WithoutWires(DescribeCircuit(*drawn.circuit));
  struct Row {
    const char* name;
    void (*change)(CircuitDescription&);
    const char* where;
  };
  for (Row row : {
           Row{"unknown class", [](CircuitDescription& c) { c.parts[0].partClass = "Q"; },
               "/parts/0/class"},
           Row{"missing value", [](CircuitDescription& c) { c.parts[0].values.clear(); },
               "/parts/0/values"},
           Row{"duplicate name", [](CircuitDescription& c) { c.parts[1].name = c.parts[0].name; },
               "/parts/1/name"},
           Row{"unknown pin", [](CircuitDescription& c) { c.nodes[0].branches[0].end.pin = "x"; },
               "/nodes/0/branches/0/end"},
           Row{"pin wired twice",
               [](CircuitDescription& c) {
                 c.nodes[1].branches[0].start = c.nodes[0].branches[0].start;
               },
               "/nodes/1/branches/0/start"},
       }) {
    CircuitDescription bad = good;
    row.change(bad);
    Session ctx;
    auto error = BuildImportedCircuit(bad, ctx.Schematic());
    ASSERT_TRUE(error.has_value()) << row.name;
    EXPECT_EQ(error->where, row.where) << row.name << ": " << error->Describe();
    EXPECT_EQ(ctx.Parts().Count(), 0) << row.name;
    EXPECT_EQ(ctx.Nodes().Count(), 0) << row.name;
  }
}

}  // namespace
}  // namespace kes
