#include "export/EquationMath.h"

#include <gtest/gtest.h>

namespace kes {
namespace {

std::string Latex(std::string_view text) {
  const MathReading r = ReadMath(text);
  return r.tree ? MathLatex(*r.tree) : "error: " + r.error;
}

std::string MathMl(std::string_view text) {
  const MathReading r = ReadMath(text);
  return r.tree ? MathMathMl(*r.tree) : "error: " + r.error;
}

// Names as they read in a report: one letter with its number below, a part's current with what
// and whose below, longer words upright, anything else whole.
TEST(EquationMath, NamesAreSubscriptedWhereItReadsRight) {
  const struct {
    const char* name;
    const char* latex;
  } cases[] = {
      {"R1", "R_{1}"},
      {"v0", "v_{0}"},
      {"s", "s"},
      {"IB_Q1", "I_{\\mathrm{B,Q1}}"},
      {"B_NPN0", "B_{\\mathrm{NPN0}}"},
      {"VDC0", "\\mathrm{VDC}_{0}"},
      {"Rload", "\\mathrm{Rload}"},
      {"my_long_name", "\\mathrm{my\\_long\\_name}"},
      {"pi", "\\pi"},
  };
  for (const auto& c : cases) EXPECT_EQ(Latex(c.name), c.latex) << c.name;
}

// Fractions, products and powers, with parentheses exactly where the order of operations needs
// them: a dropped pair would change the equation a student copies into a report.
TEST(EquationMath, OperatorsKeepTheirMeaning) {
  const struct {
    const char* text;
    const char* latex;
  } cases[] = {
      {"(v0 - v1)/R0 - IB_NPN0 = 0", "\\frac{v_{0} - v_{1}}{R_{0}} - I_{\\mathrm{B,NPN0}} = 0"},
      {" - B_NPN0 * IB_NPN0 + (v3 - v2)/R1 = 0",
       "-B_{\\mathrm{NPN0}} \\cdot I_{\\mathrm{B,NPN0}} + \\frac{v_{3} - v_{2}}{R_{1}} = 0"},
      {"a - (b - c)", "a - \\left(b - c\\right)"},
      {"a - (-b)", "a - \\left(-b\\right)"},
      {"(a + b)*c", "\\left(a + b\\right) \\cdot c"},
      {"a*(b*c)", "a \\cdot b \\cdot c"},
      {"(a*b)^2", "\\left(a \\cdot b\\right)^{2}"},
      {"s^-1", "s^{-1}"},
      {"2e-06*s", "2 \\cdot 10^{-6} \\cdot s"},
      {"(1e3)^2", "\\left(1 \\cdot 10^{3}\\right)^{2}"},
      {"a .* b ./ c", "\\frac{a \\cdot b}{c}"},
      {"sqrt(R1)*exp(-t)", "\\sqrt{R_{1}} \\cdot \\exp\\left(-t\\right)"},
      {"-(a + b)", "-\\left(a + b\\right)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Latex(c.text), c.latex) << c.text;
}

TEST(EquationMath, MathMlIsPresentationMarkup) {
  EXPECT_EQ(MathMl("IB_Q1/R1 = 2e-3"),
            "<mrow><mfrac><msub><mi>I</mi><mi>B,Q1</mi></msub><msub><mi>R</mi><mn>1</mn></msub>"
            "</mfrac><mo>=</mo><mrow><mn>2</mn><mo>&#x22C5;</mo><msup><mn>10</mn><mrow>"
            "<mo>&#x2212;</mo><mn>3</mn></mrow></msup></mrow></mrow>");
  EXPECT_EQ(MathMl("(a - b)*c"),
            "<mrow><mrow><mo>(</mo><mrow><mi>a</mi><mo>&#x2212;</mo><mi>b</mi></mrow><mo>)</mo>"
            "</mrow><mo>&#x22C5;</mo><mi>c</mi></mrow>");
}

// Text that is no arithmetic is refused with where, and nesting too deep to write is refused
// instead of exhausting the stack.
TEST(EquationMath, FaultsNameTheirPlace) {
  EXPECT_EQ(Latex("a + * b"), "error: unexpected character at character 5");
  EXPECT_EQ(Latex("(a + b"), "error: missing \")\" at character 7");
  EXPECT_EQ(Latex("a = b = c"), "error: unexpected character at character 7");
  EXPECT_EQ(Latex(std::string(5000, '(') + "a" + std::string(5000, ')')),
            "error: nesting too deep at character 201");
  EXPECT_EQ(Latex(std::string(5000, '-') + "a"), "error: nesting too deep at character 201");

  const ExportText doc = EquationsLatexDocument({{"v0", "v0 = 1"}, {"v1", "v1 = (2"}});
  EXPECT_EQ(doc.error,
            "the equation of v1 does not read as arithmetic: missing \")\" at character 8");
  EXPECT_TRUE(doc.text.empty());
}

}  // namespace
}  // namespace kes
