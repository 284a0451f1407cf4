#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "analysis/CaseText.h"
#include "analysis/EquationAssignment.h"
#include "analysis/ExpressionEvaluator.h"
#include "analysis/PrimeField.h"

namespace kes {
namespace {

// The current laws of a ladder: a source fixes v0, section k joins v(k-1) to vk through Rk and
// vk to ground through Ck (open in DC). The laws determine every unknown, so none may be called
// undetermined, however long the chain of eliminations; when each node has its own law (a
// valid choice in every order: the admittance matrix is symmetric with nonzero principal
// minors), no choice may be replaced either. Shifted, each vk starts from the law of the node
// before it and v1 from the last node's, as the reduction often leaves them.
struct LadderLaws {
  int sections;
  std::vector<std::string> gathered;
  std::vector<std::size_t> classOf;
  std::vector<std::string> names;
  std::vector<std::vector<std::size_t>> attachedLists;

  LadderLaws(int count, bool dc) : sections(count) {
    auto v = [](int k) { return "v" + std::to_string(k); };
    gathered.push_back("'v0 - 0 = VDC1';");
    for (int k = 1; k <= sections; ++k) {
      const std::string n = std::to_string(k);
      std::string law = "(" + v(k - 1) + " - " + v(k) + ")/R" + n;
      if (!dc) law += " - (" + v(k) + " - 0)/(1/(s*C" + n + "))";
      if (k < sections) law += " - (" + v(k) + " - " + v(k + 1) + ")/R" + std::to_string(k + 1);
      gathered.push_back("'" + law + " = 0';");
    }
    for (std::size_t e = 0; e < gathered.size(); ++e) classOf.push_back(e);
    for (int k = 0; k <= sections; ++k) names.push_back(v(k));
    // The script's order: the names sorted as text, v0 v1 v10 v100 ...
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
    for (const auto& name : names) {
      const int k = std::stoi(name.substr(1));
      std::vector<std::size_t> list;
      for (int e = std::max(0, k - 1); e <= std::min(sections, k + 1); ++e) list.push_back(e);
      attachedLists.push_back(list);
    }
  }

  AssignmentInput Input(bool shifted) const {
    AssignmentInput input;
    input.gathered = gathered;
    input.classOf = classOf;
    for (std::size_t u = 0; u < names.size(); ++u) {
      input.unknowns.push_back(names[u]);
      input.attached.emplace_back(attachedLists[u]);
      const int k = std::stoi(names[u].substr(1));
      const int shift = !shifted || k == 0 ? k : k == 1 ? sections : k - 1;
      input.reduced.push_back(static_cast<std::size_t>(shift));
    }
    return input;
  }
};

TEST(EquationAssignment, LongLaddersKeepTheReductionsChoices) {
  for (const auto& [dc, shifted] : {std::pair{true, false}, std::pair{false, false},
                                    std::pair{true, true}, std::pair{false, true}}) {
    SCOPED_TRACE(std::string(dc ? "DC" : "Laplace") + (shifted ? ", shifted" : ", own laws"));
    const LadderLaws ladder(500, dc);
    const AssignmentInput input = ladder.Input(shifted);
    const AssignmentOutcome out = AssignEquations(input);
    EXPECT_TRUE(out.undetermined.empty()) << "first: " << input.unknowns[out.undetermined[0]];
    for (std::size_t u = 0; u < input.unknowns.size() && !shifted; ++u)
      ASSERT_EQ(out.chosen[u], input.reduced[u]) << input.unknowns[u];
  }
}

TEST(EquationAssignment, PastTheWorkBudgetTheReductionsChoicesStandAndSaySoFromWhere) {
  const LadderLaws ladder(50, false);
  AssignmentInput input = ladder.Input(true);
  input.workBudget = 40;
  const AssignmentOutcome out = AssignEquations(input);
  ASSERT_TRUE(out.uncheckedFrom);
  EXPECT_GT(*out.uncheckedFrom, 0u);
  EXPECT_TRUE(out.undetermined.empty());
  for (std::size_t u = *out.uncheckedFrom; u < input.unknowns.size(); ++u)
    EXPECT_EQ(out.chosen[u], input.reduced[u]) << input.unknowns[u];
  input.workBudget = AssignmentInput{}.workBudget;
  EXPECT_FALSE(AssignEquations(input).uncheckedFrom);
}

// A small set of equations in the given unknowns, each unknown starting from the given equation
// (or none), with nothing attached: the choice searches all gathered equations.
struct Synthetic {
  std::vector<std::string> gathered;
  std::vector<std::string> names;
  std::vector<std::optional<std::size_t>> reduced;

  AssignmentOutcome Assign(std::size_t workBudget = AssignmentInput{}.workBudget,
                           std::size_t tableBudget = AssignmentInput{}.tableBudget) const {
    std::vector<std::size_t> classOf;
    for (std::size_t e = 0; e < gathered.size(); ++e) {
      std::size_t first = e;
      for (std::size_t k = 0; k < e; ++k) {
        if (CompareNoCase(gathered[k], gathered[e]) == 0) {
          first = k;
          break;
        }
      }
      classOf.push_back(first);
    }
    AssignmentInput input;
    input.workBudget = workBudget;
    input.tableBudget = tableBudget;
    input.gathered = gathered;
    input.classOf = classOf;
    for (std::size_t u = 0; u < names.size(); ++u) {
      input.unknowns.push_back(names[u]);
      input.attached.emplace_back();
      input.reduced.push_back(u < reduced.size() ? reduced[u] : std::nullopt);
    }
    return AssignEquations(input);
  }
};

// An equation the chosen ones contradict is named with exactly the chosen equations whose
// combination contradicts it; one they imply is not, however it is written.
TEST(EquationAssignment, AnUnchosenEquationMustHoldForTheChosenOnes) {
  struct Case {
    const char* what;
    Synthetic set;
    std::optional<Contradiction> contradiction;
  };
  const Case cases[] = {
      {"a saturated junction's own Vbe beside the fixed one",
       {{"'v1 - 0 = 0.6';", "'v2 - 0 = 0.2';", "'v1 - 0 = 0.7';"}, {"v1", "v2"}, {0, 1}},
       Contradiction{2, {0}}},
      {"the same voltage written twice", {{"'v1 - 0 = 0.7';", "'v1 = 7/10';"}, {"v1"}, {0}}, {}},
      {"the same text but for case", {{"'V1 = VK';", "'v1 = vk';"}, {"v1"}, {0}}, {}},
      {"two sources of different names on one node",
       {{"'v0 - 0 = VDC1';", "'v0 = VDC2';"}, {"v0"}, {0}},
       Contradiction{1, {0}}},
      {"a sum the others imply",
       {{"'a - b = 1';", "'b - c = 2';", "'c = R*I';", "'a = 3 + I*R';"},
        {"a", "b", "c"},
        {0, 1, 2}},
       {}},
      {"a sum the others contradict",
       {{"'a - b = 1';", "'b - c = 2';", "'c = R*I';", "'a = 4 + I*R';"},
        {"a", "b", "c"},
        {0, 1, 2}},
       Contradiction{3, {0, 1, 2}}},
      // The second law was reduced by the first on its way; its share cancels.
      {"a law contradicted by one of two that reduced it",
       {{"'x + y = 1';", "'x + 2*y = 4';", "'x + 2*y = 9';"}, {"x", "y"}, {0, 1}},
       Contradiction{2, {1}}},
      {"a current law that names no unknown",
       {{"'v0 = 1';", "' + I1 - I2 = 0';"}, {"v0"}, {0}},
       Contradiction{1, {}}},
      {"an empty current law", {{"'v0 = 1';", "' = 0';"}, {"v0"}, {0}}, {}},
      {"after a formula the evaluator cannot read, nothing is claimed",
       {{"'v0 = besselj(0, 1)';", "'v0 = 2';"}, {"v0"}, {0}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AssignmentOutcome out = c.set.Assign();
    EXPECT_EQ(out.contradiction.has_value(), c.contradiction.has_value());
    if (!c.contradiction || !out.contradiction) continue;
    EXPECT_EQ(out.contradiction->equation, c.contradiction->equation);
    EXPECT_EQ(out.contradiction->chosen, c.contradiction->chosen);
  }
}

// Every unknown whose value the chosen equations leave free is undetermined, not one per missing
// rank; one fixed by a difference of free ones is not.
TEST(EquationAssignment, UndeterminedAreAllTheUnknownsTheChosenEquationsLeaveFree) {
  struct Case {
    const char* what;
    Synthetic set;
    std::vector<std::size_t> undetermined;
  };
  const Case cases[] = {
      {"a floating difference", {{"'a - b = 1';"}, {"a", "b"}, {0}}, {0, 1}},
      {"a chain hanging from a free end, beside a fixed unknown",
       {{"'a - b = 0';", "'b - 2*c = 0';", "'d = 1';"}, {"a", "b", "c", "d"}, {0, 1, {}, 2}},
       {0, 1, 2}},
      {"a difference of free unknowns is fixed",
       {{"'a - b = 1';", "'c = a - b';"}, {"a", "b", "c"}, {0, {}, 1}},
       {0, 1}},
      {"a contradiction leaves the last unknown without an equation",
       {{"'a - b = 1';", "'b - c = 1';", "'a - c = 3';"}, {"a", "b", "c"}, {0, 1, 2}},
       {0, 1, 2}},
      {"every unknown fixed", {{"'a - b = 1';", "'b = 2';"}, {"a", "b"}, {0, 1}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.set.Assign().undetermined, c.undetermined);
  }
}

// Random integer systems that fill in as they are eliminated, over more unknowns than one sweep
// of the rows takes at once: the choices, the contradiction and the free unknowns come out as
// exactly as on sparse ones.
TEST(EquationAssignment, SystemsThatFillInAreCheckedExactly) {
  constexpr int kUnknowns = 40;
  std::mt19937 random(7);
  std::vector<std::vector<int>> rows(kUnknowns, std::vector<int>(kUnknowns + 1, 0));
  for (int r = 0; r < kUnknowns; ++r) {
    for (int c = 0; c <= kUnknowns; ++c) {
      // Half the coefficients zero, the own one never: the rows start sparse.
      if (c != r && c < kUnknowns && random() % 2 == 0) continue;
      rows[r][c] = static_cast<int>(random() % 9 + 1) * (random() % 2 == 0 ? 1 : -1);
    }
  }
  auto text = [](const std::vector<int>& row) {
    std::string left;
    for (int c = 0; c < kUnknowns; ++c) {
      if (row[c] != 0) left += " + " + std::to_string(row[c]) + "*x" + std::to_string(c);
    }
    return "'" + left + " = " + std::to_string(row[kUnknowns]) + "';";
  };
  auto sum = [](const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> out(a.size());
    for (std::size_t c = 0; c < a.size(); ++c) out[c] = a[c] + b[c];
    return out;
  };
  Synthetic full;
  for (int u = 0; u < kUnknowns; ++u) {
    full.gathered.push_back(text(rows[u]));
    full.names.push_back("x" + std::to_string(u));
    full.reduced.push_back(static_cast<std::size_t>(u));
  }
  std::vector<std::size_t> all(kUnknowns);
  std::iota(all.begin(), all.end(), std::size_t{0});

  struct Case {
    const char* what;
    Synthetic set;
    std::optional<Contradiction> contradiction;
    std::vector<std::size_t> undetermined;
  };
  Case cases[] = {
      {"every unknown fixed by its own equation", full, {}, {}},
      {"a sum of two equations with another constant", full, Contradiction{kUnknowns, {0, 5}}, {}},
      {"one equation the sum of two earlier ones", full, {}, all},
  };
  std::vector<int> contradicted = sum(rows[0], rows[5]);
  contradicted[kUnknowns] += 1;
  cases[1].set.gathered.push_back(text(contradicted));
  cases[2].set.gathered[7] = text(sum(rows[3], rows[4]));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AssignmentOutcome out = c.set.Assign();
    EXPECT_FALSE(out.uncheckedFrom);
    // With little room for the lists but enough for the table, the check still finishes, with
    // the same outcome; with little room for both it gives way.
    const AssignmentOutcome roomier = c.set.Assign(200, AssignmentInput{}.tableBudget);
    EXPECT_FALSE(roomier.uncheckedFrom);
    EXPECT_EQ(roomier.chosen, out.chosen);
    EXPECT_EQ(roomier.undetermined, out.undetermined);
    ASSERT_EQ(roomier.contradiction.has_value(), out.contradiction.has_value());
    if (c.contradiction) {
      EXPECT_EQ(roomier.contradiction->equation, c.contradiction->equation);
    }
    EXPECT_TRUE(c.set.Assign(200, 200).uncheckedFrom);
    EXPECT_EQ(out.undetermined, c.undetermined);
    ASSERT_EQ(out.contradiction.has_value(), c.contradiction.has_value());
    if (c.contradiction) {
      EXPECT_EQ(out.contradiction->equation, c.contradiction->equation);
      EXPECT_EQ(out.contradiction->chosen, c.contradiction->chosen);
    }
    if (c.undetermined.empty()) {
      for (std::size_t u = 0; u < kUnknowns; ++u) EXPECT_EQ(out.chosen[u], u);
    }
  }
}

// Values of formulas in the field, with every name bound to the same random element per name.
std::optional<PrimeField::Element> InField(const std::string& text) {
  std::vector<std::string> names;
  const CompileOutcome compiled = CompileExpression(text, [&](std::string_view name) {
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) it = names.insert(names.end(), std::string(name));
    return std::optional<std::size_t>(static_cast<std::size_t>(it - names.begin()));
  });
  EXPECT_TRUE(compiled.expression) << text << ": " << compiled.error;
  std::vector<PrimeField::Element> slots;
  for (const auto& name : names) slots.push_back(PrimeField::Opaque(7, name.size(), name[0]));
  const auto program = FieldProgram::From(*compiled.expression);
  if (!program) return std::nullopt;
  FieldProgram::Scratch scratch;
  std::vector<FieldFraction> values;
  if (!program->Evaluate(slots, 1, scratch, values)) return std::nullopt;
  return PrimeField::Mul(values[0].numerator, *PrimeField::Inverse(values[0].denominator));
}

// Sixteen products of the largest elements are the most a single reduction takes.
TEST(PrimeField, DotProductsAreSumsOfProducts) {
  using F = PrimeField;
  std::mt19937_64 random(3);
  for (const bool largest : {true, false}) {
    std::vector<F::Element> a, b;
    for (int k = 0; k < 16; ++k) {
      a.push_back(largest ? F::Modulus - 1 : random() % F::Modulus);
      b.push_back(largest ? F::Modulus - 1 - k : random() % F::Modulus);
    }
    for (std::size_t count = 0; count <= a.size(); ++count) {
      F::Element sum = 0;
      for (std::size_t k = 0; k < count; ++k) sum = F::Add(sum, F::Mul(a[k], b[k]));
      EXPECT_EQ(F::DotProduct(a.data(), b.data(), count), sum) << count;
    }
  }
}

TEST(PrimeField, FormulasAreEqualExactlyWhenTheyAreEqualAsFormulas) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"(a + b)^2", "a^2 + 2*a*b + b^2", true},
      {"1/(s*C)*(s*C)", "1", true},
      {"0.1 + 0.2", "0.3", true},  // decimals as written, not as rounded binary
      {"4.7e-9*1e12", "4700", true},
      {"2i*2i", "-4", true},
      {"a^-2", "1/(a*a)", true},
      {"a\\b", "b/a", true},
      {"power(a, 3)", "a*a*a", true},
      {"sqrt(a)", "sqrt(a)", true},
      {"(a - b)/R", "(a - b)/R + 1e-300", false},
      {"sqrt(a)*sqrt(a)", "a", false},  // no identities of functions: they are unrelated values
      {"a^0.5", "sqrt(a)", false},
      {"pi", "3.14159", false},
  };
  for (const auto& c : cases) {
    const auto a = InField(c.a);
    const auto b = InField(c.b);
    ASSERT_TRUE(a && b) << c.a << " | " << c.b;
    EXPECT_EQ(*a == *b, c.equal) << c.a << " | " << c.b;
  }
}

// Compiles a formula in the names a, b, c (slots 0, 1, 2).
CompiledExpression Compiled(const std::string& text) {
  const CompileOutcome compiled = CompileExpression(text, [](std::string_view name) {
    return std::optional<std::size_t>(static_cast<std::size_t>(name[0] - 'a'));
  });
  EXPECT_TRUE(compiled.expression) << text << ": " << compiled.error;
  return compiled.expression ? *compiled.expression : CompiledExpression{};
}

// Several points at once must give each point the very fraction it gets alone, whichever
// operands vary from point to point (a does, b and c do not).
TEST(PrimeField, PointsEvaluatedTogetherGiveWhatEachGivesAlone) {
  using F = PrimeField;
  const std::size_t lanes = 4;
  const F::Element b = F::FromInteger(7), c = F::FromInteger(12345);
  const F::Element as[lanes] = {0, F::One(), F::FromInteger(3), F::FromInteger(99)};
  std::vector<F::Element> together;
  for (std::size_t l = 0; l < lanes; ++l) together.push_back(as[l]);
  together.insert(together.end(), lanes, b);
  together.insert(together.end(), lanes, c);
  for (const char* text :
       {"(a - b)/c - (a - 0)/(1/(b*c)) + a*b", "b/c + c\\b - b^2", "c\\a", "(b + 1)/a",
        "a^2/(b - c)", "sqrt(a + b) - power(c, a)", "atan2(b, a) + hypot(a, c) - 2i*b"}) {
    const auto program = FieldProgram::From(Compiled(text));
    ASSERT_TRUE(program) << text;
    FieldProgram::Scratch scratch;
    std::vector<FieldFraction> values;
    const bool ok = program->Evaluate(together, lanes, scratch, values);
    bool allAlone = true;
    for (std::size_t l = 0; l < lanes; ++l) {
      const std::vector<F::Element> alone = {as[l], b, c};
      std::vector<FieldFraction> one;
      if (!program->Evaluate(alone, 1, scratch, one)) {
        allAlone = false;
        continue;
      }
      if (!ok) continue;
      EXPECT_EQ(values[l].numerator, one[0].numerator) << text << " at point " << l;
      EXPECT_EQ(values[l].denominator, one[0].denominator) << text << " at point " << l;
    }
    EXPECT_EQ(ok, allAlone) << text;  // a division by a = 0 fails the whole evaluation
  }
}

// One program reused for many formulas converts each number as written, however many
// different ones pass through it.
TEST(PrimeField, AReusedProgramKeepsEveryConstantExact) {
  FieldProgram program;
  FieldProgram::Scratch scratch;
  std::vector<FieldFraction> values;
  const std::vector<PrimeField::Element> slots = {PrimeField::FromInteger(5)};
  for (int round = 0; round < 2; ++round) {
    for (int k = 1; k <= 300; ++k) {
      const std::string left = std::to_string(k / 10) + "." + std::to_string(k % 10) + "e-3*a";
      const std::string right = "a*" + std::to_string(k) + "/10000";
      ASSERT_TRUE(program.Assign(Compiled(left), Compiled(right))) << left;
      ASSERT_TRUE(program.Evaluate(slots, 1, scratch, values)) << left;
      EXPECT_EQ(values[0].numerator, 0u) << left << " = " << right;
    }
  }
}

TEST(PrimeField, DivisionByZeroAndInfinitiesAreUndefined) {
  for (const char* text : {"1/(a - a)", "a\\1 + 0\\a", "Inf - Inf", "1/0", "0^-1", "a*Inf"})
    EXPECT_FALSE(InField(text)) << text;
  EXPECT_TRUE(InField("0/a")) << "zero over a nonzero value is zero";
}

}  // namespace
}  // namespace kes
