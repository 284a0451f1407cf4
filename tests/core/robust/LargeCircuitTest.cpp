// Large netlists imported and analysed (equations only) on a thread with a small stack, so that
// any recursion that grows with the circuit shows up as a crash here rather than on a user's
// larger circuit: a 100,000-section RC ladder and a 300 x 300 resistor mesh.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <variant>

#include "app/Session.h"
#include "app/SessionAnalysis.h"
#include "fileformat/CircuitSource.h"

namespace kes::test {
namespace {

bool FullSizes() {
  const char* env = std::getenv("KES_LARGE_CIRCUITS");
  return env && std::string(env) == "1";
}

// Runs the work on a thread whose stack is far smaller than a process's main stack.
void OnSmallStack(std::function<void()> work, std::size_t bytes = 1u << 20) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t thread;
  auto body = [](void* arg) -> void* {
    (*static_cast<std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, &work), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

std::string Ladder(int sections) {
  std::string text = "RC ladder\nV1 n0 0 DC 1\n";
  text.reserve(static_cast<std::size_t>(sections) * 40);
  for (int i = 1; i <= sections; ++i) {
    const std::string a = std::to_string(i - 1), b = std::to_string(i);
    text += "R" + b + " n" + a + " n" + b + " 1k\nC" + b + " n" + b + " 0 1n\n";
  }
  return text + ".end\n";
}

// k x k nets, each joined to its right and lower neighbours, fed at one corner and grounded at
// the opposite one.
std::string Mesh(int k) {
  std::string text = "resistor mesh\nV1 n0 0 DC 1\n";
  int count = 0;
  for (int r = 0; r < k; ++r) {
    for (int c = 0; c < k; ++c) {
      const std::string here = "n" + std::to_string(r * k + c);
      if (c + 1 < k)
        text += "R" + std::to_string(++count) + " " + here + " n" + std::to_string(r * k + c + 1) +
                " 1k\n";
      if (r + 1 < k)
        text += "R" + std::to_string(++count) + " " + here + " n" +
                std::to_string((r + 1) * k + c) + " 1k\n";
    }
  }
  text += "R" + std::to_string(++count) + " n" + std::to_string(k * k - 1) + " 0 1k\n";
  return text + ".end\n";
}

struct Outcome {
  std::string error;
  bool stopped = false;
  std::string stopText;
  std::size_t equations = 0;
  int nodes = 0;
};

Outcome ImportAndAnalyse(const std::string& netlist, LoadPurpose purpose) {
  Outcome out;
  OnSmallStack([&] {
    auto loaded = LoadCircuitFromText("large.cir", netlist, purpose);
    if (auto* error = std::get_if<std::string>(&loaded)) {
      out.error = *error;
      return;
    }
    Session ctx(std::move(std::get<LoadedCircuit>(loaded).circuit));
    out.nodes = ctx.Nodes().Count();
    AnalysisOptions options;
    options.writeScript = false;
    const AnalysisResult result = ExtractEquations(ctx, options);
    out.stopped = result.stopped;
    out.stopText = result.stopMessage.text;
    out.equations = result.equations.size();
  });
  return out;
}

// As the command line analyses a netlist: without the drawing, at full size.
TEST(LargeCircuit, RcLadderImportsAndAnalysesWithoutDeepRecursion) {
  const int sections = 100000;
  const Outcome out = ImportAndAnalyse(Ladder(sections), LoadPurpose::AnalysisOnly);
  ASSERT_EQ(out.error, "");
  ASSERT_FALSE(out.stopped) << out.stopText;
  // One equation per node voltage: the source's node and every section's, ground excluded.
  EXPECT_EQ(out.equations, static_cast<std::size_t>(sections + 1));
}

TEST(LargeCircuit, ResistorMeshImportsAndAnalysesWithoutDeepRecursion) {
  const int k = 300;
  const Outcome out = ImportAndAnalyse(Mesh(k), LoadPurpose::AnalysisOnly);
  ASSERT_EQ(out.error, "");
  ASSERT_FALSE(out.stopped) << out.stopText;
  EXPECT_EQ(out.equations, static_cast<std::size_t>(k * k));
}

// With the wires drawn, as a netlist opened in the editor would be (minutes at full size under
// the sanitizers, so smaller unless KES_LARGE_CIRCUITS=1).
TEST(LargeCircuit, DrawnImportsAnalyseWithoutDeepRecursion) {
  const int sections = FullSizes() ? 100000 : 3000;
  const Outcome ladder = ImportAndAnalyse(Ladder(sections), LoadPurpose::Drawing);
  ASSERT_EQ(ladder.error, "");
  ASSERT_FALSE(ladder.stopped) << ladder.stopText;
  EXPECT_EQ(ladder.equations, static_cast<std::size_t>(sections + 1));
  const int k = FullSizes() ? 300 : 30;
  const Outcome mesh = ImportAndAnalyse(Mesh(k), LoadPurpose::Drawing);
  ASSERT_EQ(mesh.error, "");
  ASSERT_FALSE(mesh.stopped) << mesh.stopText;
  EXPECT_EQ(mesh.equations, static_cast<std::size_t>(k * k));
}

}  // namespace
}  // namespace kes::test
