// H(s) and Zin on small netlists worked by hand: what is replaced, zeroed and measured, the
// exact gains, and the refusals.
#include "transfer/TransferFunction.h"

#include <gtest/gtest.h>

#include "fileformat/CircuitModelIO.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"

namespace kes {
namespace {

struct Loaded {
  LoadedCircuit loaded;
  const Circuit& circuit() const { return *loaded.circuit; }
  // The model's key of a netlist's net.
  std::string Node(const std::string& net) const {
    if (net == "0") return net;
    for (const auto& [name, key] : loaded.import->nodeNames)
      if (name == net) return key;
    return "?" + net;
  }
  // The model's name of a netlist's element (V1 becomes VDC1).
  std::string Part(const std::string& element) const {
    for (const auto& [name, key] : loaded.import->partNames)
      if (name == element) return key;
    return element;
  }
};

Loaded Load(const std::string& netlist) {
  auto read = LoadCircuitFromText("test.cir", netlist, LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&read)) throw std::runtime_error(*error);
  return {std::move(std::get<LoadedCircuit>(read))};
}

// An RC low-pass from V1, with a second source that the measurement must zero.
const char* kLowPass = "low-pass\nV1 in 0 5\nR1 in out 1k\nC1 out 0 1u\nI1 0 out 1m\n.end\n";

TransferFunction Measure(const Loaded& c, TransferRequest request) {
  if (!request.node.empty()) request.node = c.Node(request.node);
  if (!request.reference.empty()) request.reference = c.Node(request.reference);
  request.input = c.Part(request.input);
  request.part = c.Part(request.part);
  std::map<std::string, std::string> values;
  for (const auto& [part, value] : request.values) values[c.Part(part)] = value;
  request.values = values;
  return ComputeTransfer(c.circuit(), request);
}

TEST(TransferFunction, OutputsOfALowPass) {
  const Loaded c = Load(kLowPass);
  struct Case {
    TransferRequest request;
    const char* expression;
    const char* dc;
    const char* hf;
  };
  const Case cases[] = {
      {{"V1", TransferOutput::NodeVoltage, "out", "", "", false, false, {}},
       "1/(C1*R1*s + 1)",
       "1",
       "0"},
      {{"V1", TransferOutput::NodeVoltage, "out", "", "", false, true, {}},
       "1000/(s + 1000)",
       "1",
       "0"},
      // The voltage across R1: the high-pass.
      {{"V1", TransferOutput::NodePair, "in", "out", "", false, true, {}},
       "s/(s + 1000)",
       "0",
       "1"},
      // I1 as the input, V1 shorted: R1 parallel to C1.
      {{"I1", TransferOutput::NodeVoltage, "out", "", "", false, true, {}},
       "1000000/(s + 1000)",
       "1000",
       "0"},
      // The current of R1 from its "-" pin (SPICE's first net, in) to its "+" pin: C1's.
      {{"V1", TransferOutput::PartCurrent, "", "", "R1", false, true, {}},
       "s/(1000*s + 1000000)",
       "0",
       "1/1000"},
      {{"V1", TransferOutput::PartCurrent, "", "", "C1", false, false, {}},
       "C1*s/(C1*R1*s + 1)",
       "0",
       "1/R1"},
      // Zin at out: the same parallel, every source zeroed.
      {{"", TransferOutput::NodeVoltage, "out", "0", "", true, true, {}},
       "1000000/(s + 1000)",
       "1000",
       "0"},
      // Between in and out: V1, zeroed, is a short from in to ground, so R1 is again parallel
      // to C1.
      {{"", TransferOutput::NodeVoltage, "in", "out", "", true, false, {}},
       "R1/(C1*R1*s + 1)",
       "R1",
       "0"},
      // Values given for the symbols replace the parts', scale letters and all.
      {{"V1", TransferOutput::NodeVoltage, "out", "", "", false, true, {{"R1", "2k"}}},
       "500/(s + 500)",
       "1",
       "0"},
  };
  for (const Case& k : cases) {
    const TransferFunction h = Measure(c, k.request);
    const std::string what = k.request.input + " " + k.request.node + k.request.part;
    ASSERT_TRUE(h.Ok()) << what << ": " << h.detail << h.message.text;
    EXPECT_EQ(h.expression, k.expression) << what;
    EXPECT_EQ(h.dcGain, k.dc) << what;
    EXPECT_EQ(h.hfGain, k.hf) << what;
    EXPECT_EQ(h.Numeric(), k.request.numeric) << what;
  }
}

TEST(TransferFunction, NeverChangesTheCircuit) {
  const Loaded c = Load(kLowPass);
  const CircuitDescription before = DescribeCircuit(c.circuit());
  Measure(c, {"V1", TransferOutput::NodeVoltage, "out", "", "", false, true, {{"R1", "5"}}});
  Measure(c, {"", TransferOutput::NodeVoltage, "out", "0", "", true, true, {}});
  EXPECT_EQ(DescribeCircuit(c.circuit()), before);
}

TEST(TransferFunction, InputsAreTheIndependentSources) {
  // E1's formula names a node: a controlled source, never an input.
  const Loaded c = Load("amp\nV1 a 0 1\nR1 a 0 1k\nE1 b 0 a 0 3\nR2 b 0 1k\nI1 0 b 2m\n.end\n");
  EXPECT_EQ(TransferInputs(c.circuit()), (std::vector<std::string>{c.Part("V1"), c.Part("I1")}));
  const TransferFunction h =
      Measure(c, {"V1", TransferOutput::NodeVoltage, "b", "", "", false, true, {}});
  ASSERT_TRUE(h.Ok()) << h.detail;
  EXPECT_EQ(h.expression, "3");
}

TEST(TransferFunction, RefusalsNameWhatIsWrong) {
  const Loaded c = Load(kLowPass);
  struct Case {
    TransferRequest request;
    TransferFault fault;
    const char* detail;
  };
  const Case cases[] = {
      {{"V9", TransferOutput::NodeVoltage, "out", "", "", false, true, {}},
       TransferFault::NoSource,
       "V9"},
      {{"R1", TransferOutput::NodeVoltage, "out", "", "", false, true, {}},
       TransferFault::NoSource,
       "R1"},
      {{"V1", TransferOutput::NodeVoltage, "nowhere", "", "", false, true, {}},
       TransferFault::NoNode,
       "?nowhere"},
      {{"V1", TransferOutput::PartCurrent, "", "", "V1", false, true, {}},
       TransferFault::NoPart,
       "V1"},
      {{"", TransferOutput::NodeVoltage, "out", "out", "", true, true, {}},
       TransferFault::SameNodes,
       ""},
  };
  for (const Case& k : cases) {
    const TransferFunction h = Measure(c, k.request);
    EXPECT_EQ(h.fault, k.fault) << k.detail;
    if (k.fault != TransferFault::SameNodes) {
      EXPECT_EQ(h.detail, c.Part(k.detail));
    }
  }
}

}  // namespace
}  // namespace kes
