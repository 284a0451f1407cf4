// The order in which parts with numbered names are kept, whatever the order they come in. Large
// imports take a shortcut to the end of the list; the order must be the one the full search gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/Session.h"
#include "model/Names.h"

namespace kes::test {
namespace {

std::string Order(const Session& ctx) {
  std::string out;
  for (const clsPart& p : ctx.Parts()) out += (out.empty() ? "" : " ") + p.Key;
  return out;
}

struct OrderCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> added;  // class, key
  const char* expected;
};

class PartOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PartOrder, FollowsTheNumbersOfEachClass) {
  Session ctx;
  for (auto [cls, key] : GetParam().added)
    ASSERT_NE(ctx.Parts().AddNew(cls, false, 0, 100, 100, key), nullptr);
  EXPECT_EQ(Order(ctx), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Robust, PartOrder,
    ::testing::Values(
        OrderCase{"Ascending", {{"R", "R1"}, {"R", "R2"}, {"R", "R10"}}, "R1 R2 R10"},
        OrderCase{"SmallerComesBefore",
                  {{"R", "R5"}, {"R", "R2"}, {"R", "R9"}, {"R", "R7"}},
                  "R2 R5 R7 R9"},
        OrderCase{"OtherClassesDoNotCount",
                  {{"C", "C50"}, {"R", "R3"}, {"R", "R1"}, {"C", "C2"}},
                  "C2 C50 R1 R3"},
        OrderCase{"CaseOfTheClass", {{"R", "r8"}, {"R", "R4"}, {"R", "R12"}}, "R4 r8 R12"},
        OrderCase{"NamesWithoutNumbers", {{"R", "R7"}, {"R", "Rload"}, {"R", "R3"}}, "R3 R7 Rload"},
        OrderCase{
            "EqualNumbersKeepTheirTurn", {{"R", "R2"}, {"R", "R02"}, {"R", "R1"}}, "R1 R2 R02"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PartOrder, RemovalsAndRenamesKeepTheOrderRight) {
  Session ctx;
  for (const char* key : {"R1", "R5", "R9"}) ctx.Parts().AddNew("R", false, 0, 100, 100, key);
  // R9 goes; R7 still comes after R5, as the search gives it.
  ctx.Parts().Remove(&ctx.Parts().Item("R9"));
  ctx.Parts().AddNew("R", false, 0, 100, 100, "R7");
  EXPECT_EQ(Order(ctx), "R1 R5 R7");
  // R1 renamed R20: R15 now belongs before it.
  ASSERT_TRUE(ctx.Parts().Rename(ctx.Parts().Item("R1"), "R20"));
  ctx.Parts().AddNew("R", false, 0, 100, 100, "R15");
  EXPECT_EQ(Order(ctx), "R5 R7 R15 R20");
}

// Random additions, removals and renames: every part lands where the full search puts it.
TEST(PartOrder, AgreesWithTheFullSearchThroughARandomSession) {
  Session ctx;
  std::mt19937 rng(7);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const char* classes[] = {"R", "C", "L"};
  for (int step = 0; step < 2000; ++step) {
    const int what = pick(10);
    if (what < 2 && ctx.Parts().Count() > 0) {
      ctx.Parts().Remove(&ctx.Parts().Item(1 + pick(ctx.Parts().Count())));
      continue;
    }
    const std::string cls = classes[pick(3)];
    const std::string key = cls + std::to_string(pick(300));
    if (ctx.Parts().Find(key)) continue;
    clsPart probe;
    probe.Class(cls);
    probe.Key = key;
    const int expected = AutoNamePosition(ctx.Parts(), probe);
    if (what < 4 && ctx.Parts().Count() > 0) {
      clsPart& renamed = ctx.Parts().Item(1 + pick(ctx.Parts().Count()));
      // Renames change the numbers under the later additions' feet; their own place is the
      // model's business.
      if (renamed.IsClass(cls)) {
        ASSERT_TRUE(ctx.Parts().Rename(renamed, key));
      }
    } else {
      ASSERT_NE(ctx.Parts().AddNew(cls, false, 0, 100, 100, key), nullptr);
      const int at = ctx.Parts().PositionOf(ctx.Parts().Item(key));
      ASSERT_EQ(at, std::min(expected, ctx.Parts().Count())) << key << " in " << Order(ctx);
    }
  }
}

}  // namespace
}  // namespace kes::test
