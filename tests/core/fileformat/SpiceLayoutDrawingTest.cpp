#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Session.h"
#include "drawing/RecordingCanvas.h"
#include "drawing/RedrawSchematic.h"
#include "fileformat/CircuitSource.h"
#include "support/RecordingMessages.h"

namespace kes {
namespace {

// The first row of a laid-out netlist sits at the top of the canvas: the tallest labels, four
// lines of a transistor and three of a diode or a sine source, must still lie on it, or the
// picture of the schematic loses them.
TEST(SpiceLayoutDrawing, TheFirstRowLeavesRoomForTheTallestLabels) {
  const std::string netlist =
      "t\nQ1 c b 0 qn\nD1 b 0 dm\nV1 b 0 SIN(0 1 50)\nR1 c b 1k\n.model qn NPN\n"
      ".model dm D\n.end\n";
  auto loaded = LoadCircuitFromText("t.cir", netlist);
  ASSERT_TRUE(std::holds_alternative<LoadedCircuit>(loaded)) << std::get<std::string>(loaded);
  Session ctx(std::move(std::get<LoadedCircuit>(loaded).circuit));
  test::FakeTexts texts;
  ctx.SetTextSource(&texts);
  for (double lineHeight : {13.0, 16.0}) {
    test::RecordingCanvas canvas;
    canvas.lineHeight = lineHeight;
    const DrawingExtent drawn = RedrawSchematic(ctx.Scene(), canvas, false);
    EXPECT_GE(drawn.MinY, 0) << "lines of " << lineHeight << " pixels";
    EXPECT_GE(drawn.MinX, 0) << "lines of " << lineHeight << " pixels";
  }
}

// An impulse source is drawn with its own symbol in the next cell of the row, as a DC source
// of the same kind would be: one cell (96 pixels) to the right of the one before it.
TEST(SpiceLayoutDrawing, ImpulseSourcesAreDrawnWithTheirOwnSymbolsInTheirCells) {
  auto loaded = LoadCircuitFromText(
      "t.cir", "t\nV1 a 0 1\nV2 a 0 DIRAC(1)\nI1 a 0 1\nI2 a 0 DIRAC(1)\n.end\n");
  ASSERT_TRUE(std::holds_alternative<LoadedCircuit>(loaded)) << std::get<std::string>(loaded);
  Session ctx(std::move(std::get<LoadedCircuit>(loaded).circuit));
  test::FakeTexts texts;
  ctx.SetTextSource(&texts);
  test::RecordingCanvas canvas;
  RedrawSchematic(ctx.Scene(), canvas, false);
  EXPECT_EQ(
      canvas.Calls("Symbol "),
      (std::vector<std::string>{"Symbol VDC0 29,68", "Symbol VDIRAC0 125,68", "Symbol IDC0 221,68",
                                "Symbol IDIRAC0 317,68", "Symbol GND0 420,68"}));
}

}  // namespace
}  // namespace kes
