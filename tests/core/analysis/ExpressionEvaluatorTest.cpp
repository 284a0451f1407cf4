/*
 * Checks the evaluator of MATLAB-like formulas over complex numbers: the values it gives, the
 * offset and message it reports on failure, its bound on nesting, and the reuse of a compiled
 * formula. Most tests go through Eval, which binds a few fixed names and parses and evaluates in
 * one call. The last one compiles once, with names resolved to slot numbers, and then evaluates
 * with different slot values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "analysis/ExpressionEvaluator.h"

namespace kes {
namespace {

// Knows only R1, s and x_2; returning nullopt for another name is what makes a formula with it
// fail. Constants such as pi are not looked up here, so the evaluator must supply them.
EvaluationOutcome Eval(const std::string& text) {
  const std::map<std::string, Complex> names = {{"R1", 2.0}, {"s", Complex(0, 3)}, {"x_2", 5.0}};
  return EvaluateExpression(text, [&](std::string_view n) -> std::optional<Complex> {
    auto it = names.find(std::string(n));
    if (it == names.end()) return std::nullopt;
    return it->second;
  });
}

TEST(ExpressionEvaluator, EvaluatesMatlabArithmetic) {
  struct Case {
    const char* text;
    Complex value;
  };
  // Powers group from the left, so 2^3^2 is 8^2 = 64 and not 2^9, and they bind tighter than a
  // leading minus, so -2^2 is -4. With s = 3i and R1 = 2, 1/(s*R1) is 1/(6i) = -i/6.
  const Case cases[] = {
      {"1 + 2*3", 7},
      {"(1 + 2)*3", 9},
      {"8/4/2", 1},
      {"2\\8", 4},
      {"-2^2", -4},
      {"2^-1", 0.5},
      {"2^3^2", 64},
      {"- - 3", 3},
      {"1e3 + 2.5E-1 + .5 + 5.", 1005.75},
      {"3i + 2j", Complex(0, 5)},
      {"R1*x_2 - 1", 9},
      {"s^2", -9},
      {"1/(s*R1)", Complex(0, -1.0 / 6)},
      {"2.*3 + 4./2 + 2.^2", 12},
      {"sqrt(-4)", Complex(0, 2)},
      {"abs(3 + 4i)", 5},
      {"exp(0) + log(1) + cos(0)", 2},
      {"atan2(1, 1)*4/pi", 1},
      {"(1*s)/(s^2+(60*2*pi)^2)", Complex(0, 3) / (Complex(-9) + std::pow(120 * M_PI, 2))},
  };
  for (const auto& c : cases) {
    const EvaluationOutcome out = Eval(c.text);
    ASSERT_TRUE(out.ok) << c.text << ": " << out.error;
    // The tolerance grows with the size of the whole value, and the added 1 keeps it above zero
    // for a part expected to be 0, like the real part of sqrt(-4).
    EXPECT_NEAR(out.value.real(), c.value.real(), 1e-12 * (1 + std::abs(c.value))) << c.text;
    EXPECT_NEAR(out.value.imag(), c.value.imag(), 1e-12 * (1 + std::abs(c.value))) << c.text;
  }
}

TEST(ExpressionEvaluator, RefusesWhatItCannotRead) {
  struct Case {
    const char* text;
    std::size_t position;
  };
  // Positions count from 0. An unclosed parenthesis is reported where it opens, a formula that
  // breaks off at its end, and atan2(1) at the closing parenthesis, where the second argument is
  // missing.
  const Case cases[] = {
      {"", 0},   {"1 +", 3},   {"(1 + 2", 0}, {"foo(2)", 0},   {"unknown + 1", 0}, {"2 3", 2},
      {"1e", 0}, {"3 = 4", 2}, {"2**3", 2},   {"atan2(1)", 7}, {")", 0},
  };
  for (const auto& c : cases) {
    const EvaluationOutcome out = Eval(c.text);
    EXPECT_FALSE(out.ok) << c.text;
    EXPECT_FALSE(out.error.empty()) << c.text;
    EXPECT_EQ(out.position, c.position) << c.text;
  }
}

TEST(ExpressionEvaluator, HostileNestingFailsCleanly) {
  // The first two formulas are well formed, so only their depth can make them fail; 150 levels
  // must still be accepted.
  for (const std::string& text :
       {std::string(100000, '(') + "1" + std::string(100000, ')'), std::string(100000, '-') + "1",
        "2" + std::string(50000, '^') + "2", "sqrt(" + std::string(100000, '(')}) {
    const EvaluationOutcome out = Eval(text);
    EXPECT_FALSE(out.ok);
  }
  const std::string deep = std::string(150, '(') + "1" + std::string(150, ')');
  EXPECT_TRUE(Eval(deep).ok);
}

TEST(ExpressionEvaluator, CompiledFormIsReusedWithNewBindings) {
  const CompileOutcome compiled =
      CompileExpression("a*b + a", [](std::string_view n) -> std::optional<std::size_t> {
        if (n == "a") return 0;
        if (n == "b") return 1;
        return std::nullopt;
      });
  ASSERT_TRUE(compiled.expression);
  const std::vector<Complex> first = {2.0, 3.0};
  const std::vector<Complex> second = {1.0, Complex(0, 1)};
  // 2*3 + 2 = 8, then 1*i + 1 = 1 + i; such small whole numbers are exact in floating point, so no
  // tolerance is needed.
  EXPECT_EQ(compiled.expression->Evaluate(first), Complex(8));
  EXPECT_EQ(compiled.expression->Evaluate(second), Complex(1, 1));
}

}  // namespace
}  // namespace kes
