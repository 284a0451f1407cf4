#include <gtest/gtest.h>

#include <memory>

#include "analysis/EquationOrdering.h"
#include "analysis/SEquations.h"
#include "app/Session.h"
#include "app/SessionAnalysis.h"

namespace kes {
namespace {

// v0 holds a thousand and one equations, each of which a later unknown holds alone: every pass
// removes one, and the limit stops the run with its fixed message.
TEST(PassLimit, StopsTheRunKeepingTheHeaderAndThePartlyReducedEntries) {
  Session ctx;
  std::vector<std::string> pending;
  auto node = [&](const std::string& key) {
    auto n = std::make_unique<clsNode>();
    n->Key = key;
    ASSERT_NE(ctx.Nodes().Add(std::move(n)), nullptr);
  };
  node("v0");
  for (int k = 0; k <= 1000; ++k) {
    const std::string x = "x" + std::to_string(1000 + k);
    node(x);
    pending.push_back("'v0 - " + x + " = 0';");
  }
  AnalysisResult result;
  result.code = "clear all\r\nsyms s t \r\n";
  SEquations collection;
  OrderEquations(AnalysisInputOf(ctx), {}, pending, {}, result, collection);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.code, "clear all\r\nsyms s t \r\n");
  EXPECT_TRUE(result.equations.empty());
  EXPECT_FALSE(result.copyEnabled);
  EXPECT_EQ(result.stopMessage.text,
            "Infinite loop detected while sorting equations. The sub-routine will be interrupted.");
  EXPECT_EQ(result.stopMessage.title, "Need a break.");
  EXPECT_EQ(result.stopMessage.Box().buttons, MsgButtons::Ok);
  ASSERT_EQ(collection.Count(), 1002);
  EXPECT_EQ(collection.Item(std::string("v0"))->Equation, "'v0 - x2000 = 0';");
  EXPECT_EQ(collection.Item(std::string("x1000"))->Equation, "'v0 - x1000 = 0';");
}

}  // namespace
}  // namespace kes
