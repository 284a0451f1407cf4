/*
 * Checks the JSON form of a circuit in both directions: descriptions are written, read back and
 * compared, and a table of faulty texts must each be refused with a place and a reason.
 * ReadCircuitJson returns either a description or an error, so each test asserts which one it
 * holds before taking it out. The faulty texts are mostly built by changing one detail of a valid
 * document, which leaves a single fault to find.
 */
#include <gtest/gtest.h>

#include <string>

#include "fileformat/CircuitJson.h"

namespace kes {
namespace {

// Covers the empty forms as well as the full ones: a part without values, values without a unit, a
// branch without wires and a node without branches.
CircuitDescription Sample() {
  CircuitDescription c;
  c.parts.push_back({"VDC0", "VDC", 101, 196, 90, false, false, {{"voltage", "1", "Volts"}}});
  c.parts.push_back({"Q1",
                     "NPN",
                     205,
                     100,
                     0,
                     true,
                     false,
                     {{"Beta", "100", ""},
                      {"VA", "50", "Volts"},
                      {"Vbe", "0.7", "Volts"},
                      {"Mode", "active", ""}}});
  c.parts.push_back({"GND0", "GND", 4, 4, 0, false, false, {}});
  // The two segments of the first branch meet at (1, 8). They lie nowhere near the parts'
  // positions, so the round trip also shows that reading does not compare wires with the layout.
  c.nodes.push_back({"v0",
                     {{{"VDC0", "+"}, {"Q1", "B"}, {{1, 2, 1, 8}, {1, 8, 9, 8}}},
                      {{"Q1", "E"}, {"GND0", "G"}, {}}}});
  c.nodes.push_back({"v1", {}});
  return c;
}

// Comparing descriptions alone would miss a change in layout or member order, so the text is
// written a second time and must match byte for byte. The last check pins the header, with its
// order and two-space indent, since a writer that changed it consistently would still pass the
// round trip.
TEST(CircuitJson, WritesCanonicalTextThatReadsBackToTheSameCircuitAndBytes) {
  std::string text = WriteCircuitJson(Sample());
  auto read = ReadCircuitJson(text);
  ASSERT_TRUE(std::holds_alternative<CircuitDescription>(read))
      << std::get<CircuitFileError>(read).Describe();
  EXPECT_EQ(std::get<CircuitDescription>(read), Sample());
  EXPECT_EQ(WriteCircuitJson(std::get<CircuitDescription>(read)), text);
  EXPECT_NE(text.find("\"format\": \"kestrelion-circuit\",\n  \"version\": 1,"), std::string::npos);
}

// The value holds a quote, a backslash and a tab, which JSON must escape, next to two-byte UTF-8
// characters.
TEST(CircuitJson, KeepsTextsWithQuotesAndNonAsciiCharactersExact) {
  CircuitDescription c;
  c.parts.push_back(
      {"R0", "R", 0, 0, 0, false, true, {{"resistance", "2\"\\k\xc3\xa9\t", "\xce\xa9"}}});
  auto read = ReadCircuitJson(WriteCircuitJson(c));
  ASSERT_TRUE(std::holds_alternative<CircuitDescription>(read));
  EXPECT_EQ(std::get<CircuitDescription>(read), c);
}

TEST(CircuitJson, EmptyCircuitRoundTrips) {
  std::string text = WriteCircuitJson({});
  auto read = ReadCircuitJson(text);
  ASSERT_TRUE(std::holds_alternative<CircuitDescription>(read));
  EXPECT_EQ(WriteCircuitJson(std::get<CircuitDescription>(read)), text);
}

// The place is compared whole, the reason only as a fragment. Syntax faults are placed by line,
// faults of content by a path with indices from 0, and the empty path means the document itself.
struct BadJson {
  std::string text;
  const char* where;
  const char* what;
};

// The header is valid, so a refusal must come from the parts or nodes passed in.
std::string Doc(const std::string& parts, const std::string& nodes = "[]") {
  return R"({"format": "kestrelion-circuit", "version": 1, "parts": )" + parts + R"(, "nodes": )" +
         nodes + "}";
}

const std::string kPart =
    R"({"name": "R0", "class": "R", "left": 0, "top": 0, "rotation": 0, "flipped": false, "reversed": false, "values": []})";

// Replaces the first match only. The searched text must occur in kPart exactly, spaces included,
// or replace throws std::out_of_range.
std::string PartWith(const std::string& from, const std::string& to) {
  std::string p = kPart;
  p.replace(p.find(from), from.size(), to);
  return p;
}

// Parts "a" and "b" are not in the document, yet the cases expect the fault to be reported in the
// wires.
std::string Branch(const std::string& wires) {
  return R"([{"name": "v0", "branches": [{"start": {"part": "a", "pin": "+"}, "end": {"part": "b", "pin": "-"}, "wires": )" +
         wires + "}]}]";
}

class CircuitJsonRefuses : public ::testing::TestWithParam<BadJson> {};

TEST_P(CircuitJsonRefuses, NamingWhereAndWhat) {
  auto read = ReadCircuitJson(GetParam().text);
  ASSERT_TRUE(std::holds_alternative<CircuitFileError>(read)) << GetParam().text;
  const auto& error = std::get<CircuitFileError>(read);
  EXPECT_EQ(error.where, GetParam().where) << error.Describe();
  EXPECT_NE(error.what.find(GetParam().what), std::string::npos)
      << "got: " << error.Describe() << "\nwanted: " << GetParam().what;
}

// A missing member is placed at the object that lacks it, a wrong one at its own path: a part
// without a name gives "/parts/0", a numeric name "/parts/0/name". Likewise three coordinates
// blame the whole wire, but a null fourth one blames "/3" within it. The rotation case puts a good
// part first to show that the index is counted. The rows have no names, so inserting one renumbers
// the tests after it.
INSTANTIATE_TEST_SUITE_P(
    Table, CircuitJsonRefuses,
    ::testing::Values(
        BadJson{"", "line 1", "JSON syntax error"},
        BadJson{"{\n\"format\": \"kestrelion-circuit\",\n\"version\": 1,,\n}", "line 3",
                "JSON syntax error"},
        BadJson{"{\"format\": \"kestrelion-circuit\" \"x\"}", "line 1", "JSON syntax error"},
        BadJson{"{\"a\": \"\xff\"}", "line 1", "JSON syntax error"},
        BadJson{std::string(100, '['), "line 1", "nested deeper than 32"},
        BadJson{"{\"a\": 1, \"a\": 2}", "line 1", "given twice"},
        BadJson{"[]", "", "must be an object, not a list"},
        BadJson{R"({"format": "kestrelion-circuit", "version": 1, "parts": []})", "",
                "\"nodes\" is missing"},
        BadJson{R"({"format": "other", "version": 1, "parts": [], "nodes": []})", "/format",
                "must be \"kestrelion-circuit\""},
        BadJson{R"({"format": "kestrelion-circuit", "version": 2, "parts": [], "nodes": []})",
                "/version", "newer program"},
        BadJson{R"({"format": "kestrelion-circuit", "version": 0, "parts": [], "nodes": []})",
                "/version", "must be 1"},
        BadJson{R"({"format": "kestrelion-circuit", "version": "1", "parts": [], "nodes": []})",
                "/version", "whole number, not a text"},
        BadJson{
            R"({"format": "kestrelion-circuit", "version": 1, "parts": [], "nodes": [], "x": 0})",
            "/x", "not a member"},
        BadJson{Doc("{}"), "/parts", "must be a list, not an object"},
        BadJson{Doc("[3]"), "/parts/0", "must be an object, not a number"},
        BadJson{Doc("[" + PartWith("\"name\": \"R0\", ", "") + "]"), "/parts/0",
                "\"name\" is missing"},
        BadJson{Doc("[" + PartWith("\"R0\"", "7") + "]"), "/parts/0/name", "must be a text"},
        BadJson{Doc("[" + kPart + ", " + PartWith("\"rotation\": 0", "\"rotation\": 1.5") + "]"),
                "/parts/1/rotation", "whole number, not a fractional number"},
        BadJson{Doc("[" + PartWith("\"left\": 0", "\"left\": 99999999999") + "]"), "/parts/0/left",
                "too large"},
        BadJson{Doc("[" + PartWith("\"flipped\": false", "\"flipped\": 0") + "]"),
                "/parts/0/flipped", "true or false"},
        BadJson{Doc("[" +
                    PartWith("\"values\": []", "\"values\": [{\"key\": \"a\", \"value\": \"1\"}]") +
                    "]"),
                "/parts/0/values/0", "\"unit\" is missing"},
        BadJson{Doc("[" +
                    PartWith("\"values\": []",
                             "\"values\": [{\"key\": \"a\", \"value\": 1, \"unit\": \"\"}]") +
                    "]"),
                "/parts/0/values/0/value", "must be a text"},
        BadJson{Doc("[]", "[{\"name\": \"v0\"}]"), "/nodes/0", "\"branches\" is missing"},
        BadJson{Doc("[]", Branch("[[1, 2, 3]]")), "/nodes/0/branches/0/wires/0",
                "[x1, y1, x2, y2]"},
        BadJson{Doc("[]", Branch("[[1, 2, 3, null]]")), "/nodes/0/branches/0/wires/0/3",
                "whole number, not null"},
        BadJson{Doc("[]", Branch("[{}]")), "/nodes/0/branches/0/wires/0", "must be a list"}));

}  // namespace
}  // namespace kes
