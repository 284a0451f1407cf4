/*
 * Feeds equation strings to EquationParser and checks the tree it returns and the messages it
 * shows. One parameterised test takes its cases from two tables and compares trees through
 * TreeText, which covers signs, factors, groups and exponents but no sizes. The separate tests
 * therefore check widths, heights and the nesting limit on the operand objects, using measurers
 * with fixed figures so that the expected pixels can be added up by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordingMessages.h"
#include "typeset/EquationParser.h"
#include "typeset/FakeEqSurface.h"
#include "typeset/TreeText.h"

namespace kes {
namespace {

constexpr std::string_view EqualInParen = kMsgEqualInParen;
constexpr std::string_view Incomplete = kMsgIncomplete;
constexpr std::string_view BadOps = kMsgBadOperators;
// Stands for a null right side, as for "a/b/c", which has no "=". It has to differ from "+", which
// TreeText gives for a right side that exists but is empty, as in "a = ".
constexpr const char* kNoRightSide = "<none>";

struct ParseCase {
  std::string text;
  std::string left;
  std::string right;
  std::vector<std::string_view> messages;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; a failing row is then named by its equation instead of a byte dump.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class ParseCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCases, GivesTreeAndMessages) {
  const ParseCase& c = GetParam();
  test::FakeEqSurface surface;
  test::RecordingMessages messages;
  ParsedEquation eq = EquationParser(c.text, surface, messages).Parse();

  ASSERT_NE(eq.LeftSide, nullptr);
  EXPECT_EQ(test::TreeText(*eq.LeftSide), c.left);
  EXPECT_EQ(eq.RightSide ? test::TreeText(*eq.RightSide) : kNoRightSide, c.right);
  std::vector<std::string> shown;
  for (const Message& m : messages.shown) {
    shown.push_back(m.text);
    EXPECT_EQ(m.title, "");
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
  }
  // Comparing whole lists checks number and order too, so a repeated message fails the row.
  EXPECT_EQ(shown, std::vector<std::string>(c.messages.begin(), c.messages.end()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Plain, ParseCases,
    ::testing::Values(
        ParseCase{"v1 - v2 = 0", "+v1 -v2", "+0", {}},
        ParseCase{"-a = b", "-a", "+b", {}},
        ParseCase{"- -a = b", "+a", "+b", {}},
        ParseCase{"a*-b = c", "-a*b", "+c", {}},
        ParseCase{"a + = b", "+a +", "+b", {Incomplete}},
        ParseCase{"= b", "+", "+b", {Incomplete}},
        ParseCase{"", "+", kNoRightSide, {Incomplete}},
        ParseCase{"a */ b = c", "+a*b", "+c", {BadOps}},
        ParseCase{"*a", "+a", kNoRightSide, {BadOps}},
        ParseCase{"a*", "+a", kNoRightSide, {Incomplete}},
        ParseCase{"(a = b) = c", "+(+ab)", "+c", {EqualInParen}},
        ParseCase{"a b = c", "+ab", "+c", {}},
        ParseCase{"2(x+1) = y", "+(+x +1)", "+y", {}},
        ParseCase{"(x+1)2 = y", "+(+x +1)", "+y", {}},
        ParseCase{"(a+b = c", "+(+a +bc)", kNoRightSide, {EqualInParen}},
        ParseCase{"a = b = c", "+a", "+b", {}},
        ParseCase{"a/b*c = d", "+a*c/b", "+d", {}},
        ParseCase{"a/b/c", "+a/b*c", kNoRightSide, {}},
        ParseCase{"2*(x+1)/y", "+2*(+x +1)/y", kNoRightSide, {}},
        ParseCase{"a = ", "+a", "+", {Incomplete}},
        ParseCase{"() = 0", "+(+)", "+0", {Incomplete}},
        ParseCase{"a) = b", "+a", kNoRightSide, {}},
        ParseCase{")a = b", "+", kNoRightSide, {Incomplete}},
        ParseCase{"a - = b", "+a -", "+b", {Incomplete}},
        ParseCase{"x_1.5 # ! = 0", "+x_1.5", "+0", {}},
        ParseCase{"é1 + \xE2\x88\x82x = Ω", "+é1 +x", "+Ω", {}},
        ParseCase{"a\xFF\xC3z = b", "+az", "+b", {}}));

// The exponent follows "^" as far as the tokens allow; see the parser for the rule.
INSTANTIATE_TEST_SUITE_P(
    Exponents, ParseCases,
    ::testing::Values(ParseCase{"s^2 + 1 = 0", "+s^{2} +1", "+0", {}},
                      ParseCase{"s^2-1", "+s^{2} -1", kNoRightSide, {}},
                      ParseCase{"(60*2*pi)^2", "+(+60*2*pi)^{2}", kNoRightSide, {}},
                      ParseCase{"s^-1", "+s^{-1}", kNoRightSide, {}},
                      ParseCase{"s^ - -1", "+s^{1}", kNoRightSide, {}},
                      ParseCase{"s^(-1)", "+s^{-1}", kNoRightSide, {}},
                      ParseCase{"s^-(1)", "+s^{-1}", kNoRightSide, {}},
                      ParseCase{"s^(n + (1))", "+s^{n+(1)}", kNoRightSide, {}},
                      ParseCase{"s^(1)x", "+s^{1}", kNoRightSide, {}},
                      ParseCase{"s^2(x)", "+s^{x}", kNoRightSide, {}},
                      ParseCase{"s^2^3", "+s^{2^3}", kNoRightSide, {}},
                      ParseCase{"a*s^2/b^2", "+a*s^{2}/b^{2}", kNoRightSide, {}},
                      ParseCase{"^2", "+2", kNoRightSide, {}},
                      ParseCase{"s^ = 0", "+s", "+0", {Incomplete}},
                      ParseCase{"s^/2", "+s^{2}", kNoRightSide, {BadOps}},
                      ParseCase{"s^() = 0", "+s", "+0", {Incomplete}},
                      ParseCase{"s^(a = b", "+s^{ab}", kNoRightSide, {EqualInParen}},
                      ParseCase{"b^(c", "+b^{c}", kNoRightSide, {}}));

// clang-format on

TEST(EquationParser, MeasuresSignsSeparatorsAndGroups) {
  test::FakeEqSurface surface;
  test::RecordingMessages messages;
  ParsedEquation eq = EquationParser("-a/b*cc + (x+1) = 0", surface, messages).Parse();
  EXPECT_EQ(eq.EqLineHeight, 22);
  ASSERT_EQ(eq.LeftSide->Count(), 2u);
  const clsOperand& first = eq.LeftSide->Item(1);
  EXPECT_EQ(first.Sign, -1);
  EXPECT_EQ(first.SignWidth, 30);
  EXPECT_EQ(first.Numer.Width(), 10 + 30 + 20);  // a, " * ", cc
  EXPECT_EQ(first.Denom.Width(), 10);
  // Item counts from 1, so this is cc; its height is the rounded line height 22, not the 21 px the
  // surface reports.
  EXPECT_EQ(first.Numer.Item(2).Height(), 22);
  const clsOperand& second = eq.LeftSide->Item(2);
  EXPECT_EQ(second.SignWidth, 30);
  EXPECT_EQ(second.Numer.Width(), 10 + 30 + 10 + 16);  // x, " + ", 1, the parentheses
  // A fraction is as wide as its wider part, here the numerator's 60 against the denominator's 10.
  // With both signs and the group that makes 30 + 60 + 30 + 66 = 186.
  EXPECT_EQ(eq.LeftSide->Width(), 30 + 60 + 30 + 66);
  // A leading plus is not drawn and takes no room, unlike the leading minus above.
  EXPECT_EQ(eq.RightSide->Item(1).SignWidth, 0);
}

TEST(EquationParser, LineHeightIsEvenAfterRounding) {
  struct Row {
    float height;
    int32_t expected;
  };
  // TextHeight + 1 is rounded with halves to even, then an odd value drops to the even below.
  for (Row row : {Row{21.0f, 22}, Row{21.6f, 22}, Row{20.5f, 22}, Row{19.5f, 20}, Row{25.8f, 26}}) {
    struct Measurer final : IEqMeasurer {
      float h = 0;
      float TextWidth(std::string_view) const override { return 10; }
      float TextHeight(std::string_view) const override { return h; }
      float ExponentTextWidth(std::string_view) const override { return 7; }
      float ExponentTextHeight(std::string_view) const override { return 14; }
    } measurer;
    measurer.h = row.height;
    SilentMessageService messages;
    // For 21.6 the sum 22.6 rounds to 23 and drops to 22; for 20.5 the sum 21.5 is a half and goes
    // to the even 22, while 19.5 gives 20.5 and so 20.
    EXPECT_EQ(EquationParser("a", measurer, messages).Parse().EqLineHeight, row.expected)
        << row.height;
  }
}

// 100,000 "(" once overflowed the stack; groups beyond the depth limit are now skipped whole.
TEST(EquationParser, DeepNestingIsCutAtTheLimit) {
  struct Row {
    std::string text;
    std::string tail;
  };
  const std::string open(100000, '(');
  const std::string close(100000, ')');
  // The first text never closes its groups. The second closes all of them, so the "+b" after the
  // last parenthesis shows that skipping stops at the matching one and that parsing carries on at
  // the outermost level.
  for (const Row& row : {Row{open, ""}, Row{open + "a" + close + "+b = c", " +b"}}) {
    test::FakeEqSurface surface;
    test::RecordingMessages messages;
    ParsedEquation eq = EquationParser(row.text, surface, messages).Parse();
    // Exactly one message, although the innermost kept group is left empty, which on its own gives
    // the incomplete message, as the row for "() = 0" shows.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kMsgTooDeep);
    std::string expected;
    for (int i = 0; i < kMaxParenDepth; ++i) expected += "+(";
    expected += "+" + std::string(kMaxParenDepth, ')') + row.tail;
    EXPECT_EQ(test::TreeText(*eq.LeftSide), expected);
    // Each pair of parentheses adds 16 px and the empty innermost term nothing; the tail adds 30
    // for " + " and 10 for b.
    EXPECT_EQ(eq.LeftSide->Width(), 16 * kMaxParenDepth + (row.tail.empty() ? 0 : 40));
  }
}

TEST(EquationParser, TextAfterASkippedGroupStillGetsItsLineHeight) {
  // The parentheses use up the whole depth, so "(z)" is one level too deep and is dropped, while x
  // still belongs to the innermost kept group.
  const std::string text = std::string(kMaxParenDepth, '(') + "(z)x";
  test::FakeEqSurface surface;
  SilentMessageService messages;
  ParsedEquation eq = EquationParser(text, surface, messages).Parse();
  const clsOperands* group = eq.LeftSide.get();
  // Goes down one group per level through the first factor of the first term. The pointers lead
  // into the tree held by eq, which must outlive them.
  for (int i = 0; i < kMaxParenDepth; ++i) group = group->Item(1).Numer.Item(1).Group();
  ASSERT_EQ(test::TreeText(*group), "+x");
  EXPECT_EQ(group->Item(1).Numer.Item(1).Height(), 22);
}

}  // namespace
}  // namespace kes
