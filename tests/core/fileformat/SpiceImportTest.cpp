/*
 * Checks how a SPICE netlist becomes a circuit: which part class, name and values an element gets,
 * which node its pins land on, and whether the layout fits the canvas. Imported stops at the
 * laid-out description, while Loaded goes on to a built model that a Session takes over. Nets
 * become v0, v1 and so on in the order they first appear, and most expected node names here rest
 * on that. Names that the circuit's own rules reserve are replaced, so tests look parts up under
 * the new name.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Session.h"
#include "fileformat/CircuitJson.h"
#include "fileformat/CircuitModelIO.h"
#include "fileformat/CircuitSource.h"
#include "model/clsNode.h"
#include "model/clsPart.h"

namespace kes {
namespace {

// Parses, then lays out, and turns an error of either step into an exception, so a bad netlist
// fails the test with the importer's own message.
ImportedCircuit Imported(const std::string& text) {
  auto parsed = ParseSpiceNetlist(text);
  if (auto* e = std::get_if<SpiceError>(&parsed)) throw std::runtime_error(e->Describe());
  auto laid = LayOutNetlist(std::get<SpiceNetlist>(parsed));
  if (auto* e = std::get_if<SpiceError>(&laid)) throw std::runtime_error(e->Describe());
  return std::get<ImportedCircuit>(laid);
}

// Takes the route of a file being opened; the name only has to end like a netlist's. The result is
// moved out because it owns its circuit through a unique_ptr.
LoadedCircuit Loaded(const std::string& text) {
  auto loaded = LoadCircuitFromText("test.cir", text);
  if (auto* e = std::get_if<std::string>(&loaded)) throw std::runtime_error(*e);
  return std::move(std::get<LoadedCircuit>(loaded));
}

const clsPart& PartOf(const Session& ctx, const std::string& name) {
  return ctx.Parts().Item(name);
}

// A free pin has no node. The check lets the comparison in the test fail with a message instead of
// following a null pointer.
std::string NodeAt(const Session& ctx, const std::string& part, const std::string& pin) {
  const clsNode* node = ctx.Parts().Item(part).Pins.Item(pin).Node();
  return node ? node->Key : "";
}

TEST(SpiceImport, DividerBecomesPartsNodesAndAGroundThatFitTheCanvas) {
  LoadedCircuit c = Loaded("divider\nV1 in 0 DC 5\nR1 in out 4.7k\nR2 out 0 22n\n");
  // Only the circuit is moved into the Session; c.import stays with c and is read below.
  Session ctx(std::move(c.circuit));
  using Names = std::vector<std::pair<std::string, std::string>>;
  // V1 cannot stay, as v followed by a number is the form of node names, so it takes its class as
  // prefix. R1 and R2 already suit their class.
  EXPECT_EQ(c.import->partNames, (Names{{"V1", "VDC1"}, {"R1", "R1"}, {"R2", "R2"}}));
  // Numbered by first use: V1 brings "in" and "0", R1 then adds "out".
  EXPECT_EQ(c.import->nodeNames, (Names{{"in", "v0"}, {"0", "v1"}, {"out", "v2"}}));
  EXPECT_TRUE(c.import->fitsCanvas);
  EXPECT_EQ(PartOf(ctx, "VDC1").Values.Item("voltage").Value, "5");
  EXPECT_EQ(PartOf(ctx, "R1").Values.Item("resistance").Value, "4700");
  EXPECT_EQ(PartOf(ctx, "R2").Values.Item("resistance").Value, "2.2e-08");
  EXPECT_EQ(NodeAt(ctx, "VDC1", "+"), "v0");
  EXPECT_EQ(NodeAt(ctx, "VDC1", "-"), "v1");
  EXPECT_EQ(NodeAt(ctx, "R1", "-"), "v0");
  EXPECT_EQ(NodeAt(ctx, "R1", "+"), "v2");
  EXPECT_EQ(NodeAt(ctx, "R2", "+"), "v1");
  EXPECT_EQ(NodeAt(ctx, "GND0", "G"), "v1");
  // Three pins on ground: one junction dot joins them.
  EXPECT_EQ(NodeAt(ctx, "DOT0", "1"), "v1");
  // One branch from the dot to each pin: the source's -, the second resistor's + and the ground
  // symbol.
  EXPECT_EQ(ctx.Nodes().Item("v1").Branches.Count(), 3);
}

TEST(SpiceImport, PinsFollowSpiceSignConventions) {
  LoadedCircuit c = Loaded(
      "t\nV1 a b 1\nI1 a b 1\nE1 a b c d 2\nG1 a b c d 3\nD1 a b dm\nQ1 a b c qn\n"
      "L1 a b 1u\nC1 a b 1p\nR9 d 0 1\n.model dm d\n.model qn npn\n");
  Session ctx(std::move(c.circuit));
  // v0 = a, v1 = b, v2 = c, v3 = d
  struct Row {
    const char* part;
    const char* pin;
    const char* node;
  };
  // G1 follows I1 and not E1: a current source has its + pin on the second net, a voltage source
  // on the first. Passive parts have their - pin on the first net.
  for (Row r : {Row{"VDC1", "+", "v0"}, Row{"VDC1", "-", "v1"},  // V(+) - V(-) = value
                Row{"I1", "+", "v1"}, Row{"I1", "-", "v0"},      // current into n-
                Row{"E1", "+", "v0"}, Row{"E1", "-", "v1"}, Row{"G1", "+", "v1"},
                Row{"G1", "-", "v0"}, Row{"D1", "+", "v0"}, Row{"D1", "-", "v1"},  // anode, cathode
                Row{"Q1", "C", "v0"}, Row{"Q1", "B", "v1"}, Row{"Q1", "E", "v2"},
                Row{"L1", "-", "v0"}, Row{"L1", "+", "v1"}, Row{"C1", "-", "v0"}})
    EXPECT_EQ(NodeAt(ctx, r.part, r.pin), r.node) << r.part << " " << r.pin;
  EXPECT_EQ(PartOf(ctx, "E1").Values.Item("formula").Value, "2*(v2 - v3)");
  EXPECT_EQ(PartOf(ctx, "G1").Values.Item("formula").Value, "3*(v2 - v3)");
  EXPECT_EQ(PartOf(ctx, "Q1").Class(), "NPN");
}

TEST(SpiceImport, ControlledSourcesNameGroundAsZero) {
  ImportedCircuit c = Imported("t\nE1 out 0 in 0 10\nR1 in 0 1k\nR2 out 0 1k\n");
  // "in" is v2 because "out" and "0" come first. Ground is v1 as a node, yet the formula must
  // write it as 0.
  EXPECT_EQ(c.circuit.parts[0].values[0].value, "10*(v2 - 0)");
}

TEST(SpiceImport, SourcesAndSemiconductorsTakeTheirValues) {
  LoadedCircuit c = Loaded(
      "t\nV1 a 0 SIN(0 2 1k)\nI1 a 0 AC 1\nD1 a 0 dm mode=cutoff vk=0.6\n"
      "Q1 a a 0 qp beta=50 va=20 vbe=0.65 mode=saturated\n.model dm D\n.model qp PNP\n");
  Session ctx(std::move(c.circuit));
  EXPECT_EQ(PartOf(ctx, "VAC1").Class(), "VAC");
  EXPECT_EQ(PartOf(ctx, "VAC1").Values.Item("voltage").Value, "2");
  // SIN gives offset, amplitude and frequency: 0 is dropped, 2 becomes the voltage and 1k is
  // written out as 1000.
  EXPECT_EQ(PartOf(ctx, "VAC1").Values.Item("frequency").Value, "1000");
  EXPECT_EQ(PartOf(ctx, "I1").Class(), "IDC");  // AC only: its DC value 0 counts
  EXPECT_EQ(PartOf(ctx, "I1").Values.Item("current").Value, "0");
  EXPECT_EQ(PartOf(ctx, "D1").Values.Item("Mode").Value, "cutoff");
  EXPECT_EQ(PartOf(ctx, "D1").Values.Item("VK").Value, "0.6");
  const clsPart& q = PartOf(ctx, "Q1");
  EXPECT_EQ(q.Class(), "PNP");
  EXPECT_EQ(q.Values.Item("Beta").Value, "50");
  EXPECT_EQ(q.Values.Item("VA").Value, "20");
  EXPECT_EQ(q.Values.Item("Vbe").Value, "0.65");
  EXPECT_EQ(q.Values.Item("Mode").Value, "saturated");
  // Exactly one note: dropping the AC value of I1 is worth telling the user, the other elements
  // lose nothing that needs one.
  ASSERT_EQ(c.import->notes.size(), 1u);
  EXPECT_NE(c.import->notes[0].find("AC value of I1"), std::string::npos);
}

TEST(SpiceImport, ImpulseSourcesTakeTheirWeightAndThePlaceOfDcSources) {
  const std::string body = "R1 a b 1k\nC1 b 0 1u\nL1 b 0 1m\n";
  LoadedCircuit impulse = Loaded("t\nVin a 0 DIRAC(1m)\nIin 0 b dirac(2u)\n" + body);
  // The same netlist with plain values, 1m being 0.001 and 2u being 2e-06, so that the two layouts
  // can be compared whole.
  LoadedCircuit dc = Loaded("t\nVin a 0 0.001\nIin 0 b 2e-06\n" + body);
  Session ctx(std::move(impulse.circuit));
  EXPECT_EQ(PartOf(ctx, "Vin").Class(), "VDIRAC");
  EXPECT_EQ(PartOf(ctx, "Vin").Values.Item("voltage").Value, "0.001");
  EXPECT_EQ(PartOf(ctx, "Iin").Class(), "IDIRAC");
  EXPECT_EQ(PartOf(ctx, "Iin").Values.Item("current").Value, "2e-06");
  EXPECT_TRUE(impulse.import->fitsCanvas);
  // Pins, places, wires and every value are those of the DC sources of the same value.
  CircuitDescription laid = DescribeCircuit(ctx.Schematic());
  // The class is the one permitted difference. Once it is mapped back, a single comparison covers
  // names, places, wires and values.
  for (PartDescription& part : laid.parts)
    if (part.partClass == "VDIRAC" || part.partClass == "IDIRAC")
      part.partClass = part.partClass == "VDIRAC" ? "VDC" : "IDC";
  EXPECT_EQ(laid, DescribeCircuit(*dc.circuit));
  // A name the naming rules give another kind of object is derived from the impulse class.
  using Names = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Imported("t\nV1 a 0 DIRAC(1)\nI1 a 0 DIRAC(1)\nR1 a 0 1\n").partNames,
            (Names{{"V1", "VDIRAC1"}, {"I1", "I1"}, {"R1", "R1"}}));
}

TEST(SpiceImport, KeepsAllowedNamesAndDerivesRecognisableOnes) {
  ImportedCircuit c = Imported(
      "t\nV1 a 0 1\nVdc1 b 0 1\nVa_x c 0 1\nR-1 a b 1\nRload a c 1\nvk_1 a c 1\nI1 b c 1\n");
  using Names = std::vector<std::pair<std::string, std::string>>;
  // V1 would become VDC1, but Vdc1 holds that name when case is ignored, hence the suffix _2. Va_x
  // and vk_1 have reserved forms and get VDC in place of their first letter; the hyphen in R-1
  // becomes an underscore.
  EXPECT_EQ(c.partNames, (Names{{"V1", "VDC1_2"},
                                {"Vdc1", "Vdc1"},
                                {"Va_x", "VDCa_x"},
                                {"R-1", "R_1"},
                                {"Rload", "Rload"},
                                {"vk_1", "VDCk_1"},
                                {"I1", "I1"}}));
}

TEST(SpiceImport, JoinsManyPinsThroughAChainOfDotsAndLoneOnesToADot) {
  std::string text = "t\n";
  for (int i = 0; i < 9; ++i) text += "R" + std::to_string(i) + " hub 0 1k\n";
  text += "R9 hub lone 1k\n";
  LoadedCircuit c = Loaded(text);
  Session ctx(std::move(c.circuit));
  // hub: ten pins; ground: nine pins and the ground symbol; lone: one pin.
  const clsNode& hub = ctx.Nodes().Item(NodeAt(ctx, "R0", "-"));
  // Three links use six of the dots' pins. With four pins to a dot, 16 less 6 leaves exactly the
  // ten that are needed.
  EXPECT_EQ(hub.Branches.Count(), 10 + 3);  // ten pins and the links of a chain of four dots
  const clsNode& lone = ctx.Nodes().Item(NodeAt(ctx, "R9", "+"));
  // Even a single pin gets a wire, to a dot of its own, because the file rules refuse a node
  // without wires.
  EXPECT_EQ(lone.Branches.Count(), 1);
  // The layout is a valid schematic: saved, it loads back under the file rules.
  std::string saved = WriteCircuitJson(DescribeCircuit(ctx.Schematic()));
  auto reloaded = LoadCircuitText(saved);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Circuit>>(reloaded))
      << std::get<CircuitFileError>(reloaded).Describe();
  EXPECT_EQ(WriteCircuitJson(DescribeCircuit(*std::get<std::unique_ptr<Circuit>>(reloaded))),
            saved);
}

TEST(SpiceImport, ALargeNetlistIsBuiltButDoesNotFitTheCanvas) {
  std::string text = "t\nV1 n0 0 1\n";
  for (int i = 0; i < 400; ++i)
    text +=
        "R" + std::to_string(i) + " n" + std::to_string(i) + " n" + std::to_string(i + 1) + " 1\n";
  text += "Rend n400 0 1\n";
  LoadedCircuit c = Loaded(text);
  EXPECT_FALSE(c.import->fitsCanvas);
  // 400 resistors in the loop, V1 and Rend, then the ground symbol and its dot. The nets between
  // two resistors join just two pins and need no dot.
  EXPECT_EQ(c.circuit->Parts.Count(), 400 + 2 + 1 + 1);  // with the ground and its dot
  Session strict;
  // Loading a netlist builds the circuit whatever its size, but BuildCircuit holds the same
  // description to the canvas limits and refuses it.
  EXPECT_TRUE(BuildCircuit(c.import->circuit, strict.Schematic()).has_value());
}

TEST(SpiceImport, RefusesAControllingNetThatTouchesNoElement) {
  auto loaded = LoadCircuitFromText("t.cir", "t\nE1 a 0 x 0 2\nR1 a 0 1\n");
  ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
  EXPECT_EQ(std::get<std::string>(loaded),
            "t.cir: line 2: the controlling net 'x' is connected to no element: E1 a 0 x 0 2");
}

TEST(CircuitSource, TellsCircuitFilesFromNetlists) {
  // A known ending decides, whatever its case and even against the content, as the first two
  // checks show. Otherwise the first character that is not blank decides: a brace means a circuit
  // file.
  EXPECT_EQ(KindOfCircuitFile("a.KCIR", "R1 a b 1"), CircuitFileKind::CircuitFile);
  EXPECT_EQ(KindOfCircuitFile("a.sp", "{"), CircuitFileKind::Netlist);
  EXPECT_EQ(KindOfCircuitFile("a.txt", " \n {\"format\"}"), CircuitFileKind::CircuitFile);
  EXPECT_EQ(KindOfCircuitFile("a", "title\nR1 a 0 1"), CircuitFileKind::Netlist);
}

}  // namespace
}  // namespace kes
