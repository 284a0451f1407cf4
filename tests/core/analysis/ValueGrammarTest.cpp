/*
 * Checks that ReadValue either hands an accepted text back unchanged or reports a single fault
 * with its kind, the offending token and a byte offset. The reading tests pass a text, the name
 * predicate kCircuit and an output string, then look at both the returned reading and the string.
 * The last test covers ShownFault, which turns such a fault into short quoted text for display.
 */
#include <gtest/gtest.h>

#include "HostileValues.h"
#include "analysis/ValueGrammar.h"
#include "base/TextCase.h"

namespace kes {
namespace {

// The names of the test circuit: R0, v0, v1, without regard to case.
const KnownName kCircuit = [](std::string_view name) {
  return EqualsNoCase(name, "R0") || EqualsNoCase(name, "v0") || EqualsNoCase(name, "v1");
};

TEST(ValueGrammar, AcceptedTextsAreRebuiltByteForByte) {
  for (const std::string& text : test::ValidValues()) {
    // Starting from old content proves that ReadValue replaces the string instead of appending to
    // it or leaving it alone.
    std::string out = "stale";
    const ValueReading r = ReadValue(text, kCircuit, out);
    EXPECT_EQ(r.fault, ValueFault::None) << text << ": " << r.token;
    EXPECT_EQ(out, text);
  }
}

TEST(ValueGrammar, EachFaultNamesWhatAndWhere) {
  struct Case {
    std::string text;
    ValueFault fault;
    std::string token;
    std::size_t at;
  };
  // Offsets count bytes from zero. The first row shows the order of the checks: exec is an unknown
  // name at 0, yet the quote at 7 is reported. For wrong argument counts the place is where the
  // call should have gone on differently: the comma at 5 in "sin(1, 2)", the closing parenthesis
  // at 7 in "atan2(1)".
  const Case cases[] = {
      // Characters are looked for before anything is read.
      {"exec(1)'", ValueFault::Character, "'", 7},
      {"1k;", ValueFault::Character, ";", 2},
      {"2\n*v1", ValueFault::Character, "\n", 1},
      {"1 \xE2\x80\x89+ 1", ValueFault::Character, "\xE2\x80\x89", 2},  // thin space
      {"1\xE2\x80", ValueFault::Character, "\xE2", 1},                  // cut sequence
      // A stray dot stands where it is met, after what reads before it.
      {"R0.x", ValueFault::Character, ".", 2},
      {"a.b", ValueFault::Name, "a", 0},
      // Names: unknown, called although not a function, with "__", or a function's wrong case.
      {"2*exec (1)", ValueFault::Name, "exec", 2},
      {"v1(2)", ValueFault::Name, "v1", 0},
      {"sin", ValueFault::Name, "sin", 0},
      {"SIN(t)", ValueFault::Name, "SIN", 0},
      {"R0__x", ValueFault::Name, "R0__x", 0},
      {"_R0", ValueFault::Name, "_R0", 0},
      {"1e", ValueFault::Syntax, "1e", 1},
      // Syntax: the fault's place, and the whole text.
      {"   ", ValueFault::Syntax, "   ", 3},
      {"1 2", ValueFault::Syntax, "1 2", 2},
      {"(1", ValueFault::Syntax, "(1", 2},
      {"1)", ValueFault::Syntax, "1)", 1},
      {"()", ValueFault::Syntax, "()", 1},
      {"2^", ValueFault::Syntax, "2^", 2},
      {"1,2", ValueFault::Syntax, "1,2", 1},
      {"sin(1, 2)", ValueFault::Syntax, "sin(1, 2)", 5},
      {"atan2(1)", ValueFault::Syntax, "atan2(1)", 7},
      {"1.2.3", ValueFault::Syntax, "1.2.3", 3},
      {"1..2", ValueFault::Syntax, "1..2", 2},
      {"2i", ValueFault::Syntax, "2i", 1},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    const ValueReading r = ReadValue(c.text, kCircuit, out);
    EXPECT_EQ(r.fault, c.fault) << c.text;
    EXPECT_EQ(r.token, c.token) << c.text;
    EXPECT_EQ(r.at, c.at) << c.text;
    // A refused text leaves an empty string, so neither the old content nor a half-built value can
    // be used by mistake.
    EXPECT_EQ(out, "") << c.text;
  }
}

TEST(ValueGrammar, NestingIsBoundedWithoutExhaustingTheStack) {
  std::string out;
  // The exact limit is not fixed here: 200 nested parentheses must pass, while 100000 parentheses
  // or 300 nested calls must end in a Syntax fault rather than a crash.
  const std::string fine = std::string(200, '(') + "1" + std::string(200, ')');
  EXPECT_EQ(ReadValue(fine, kCircuit, out).fault, ValueFault::None);
  EXPECT_EQ(out, fine);
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_EQ(ReadValue(deep, kCircuit, out).fault, ValueFault::Syntax);
  std::string nested;
  for (int k = 0; k < 300; ++k) nested += "abs(";
  nested += "1" + std::string(300, ')');
  EXPECT_EQ(ReadValue(nested, kCircuit, out).fault, ValueFault::Syntax);
  // Leading signs do not count as nesting, so even 100000 of them are accepted; reading them must
  // not use stack for each sign.
  EXPECT_EQ(ReadValue(std::string(100000, '-') + "1", kCircuit, out).fault, ValueFault::None);
}

TEST(ValueGrammar, ShownFaultsAreReadableAndShort) {
  EXPECT_EQ(ShownFault({ValueFault::Character, "\r", 0}), "\"\\r\"");
  EXPECT_EQ(ShownFault({ValueFault::Character, "\x7F", 0}), "\"\\x7F\"");
  // The four UTF-8 bytes form one character, which is shown as it is and followed by its code
  // point in six digits.
  EXPECT_EQ(ShownFault({ValueFault::Character, "\xF0\x9D\x90\x80", 0}),
            "\"\xF0\x9D\x90\x80\" (U+01D400)");
  // A token of 41 characters is cut to its first 40, with dots marking the cut.
  EXPECT_EQ(ShownFault({ValueFault::Syntax, std::string(41, '1'), 0}),
            "\"" + std::string(40, '1') + "...\"");
}

}  // namespace
}  // namespace kes
