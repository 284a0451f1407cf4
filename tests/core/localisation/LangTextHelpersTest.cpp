/*
 * Compares the text helpers' results byte for byte: squeezing spaces, turning break marks into
 * carriage returns, folding keys, and choosing between UTF-8 and Windows-1252 for file bytes. The
 * helpers are called directly, with no file on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "localisation/LangText.h"
#include "localisation/TextEncoding.h"

namespace kes {
namespace {

TEST(LangTextHelpers, CollapseSpaces) {
  EXPECT_EQ(CollapseSpaces("a   b  c "), "a b c ");
  EXPECT_EQ(CollapseSpaces("  "), " ");
  EXPECT_EQ(CollapseSpaces("a\t\tb"), "a\t\tb");
}

TEST(LangTextHelpers, ExpandLineBreaks) {
  EXPECT_EQ(ExpandLineBreaks("one/ntwo/Nthree"), "one\rtwo\rthree");
  // The first slash is followed by another slash and stays, the second takes the first n and
  // becomes "\r", and the last n and slash are left alone.
  EXPECT_EQ(ExpandLineBreaks("//nn/"), "/\rn/");
  EXPECT_EQ(ExpandLineBreaks("/n/n"), "\r\r");
  EXPECT_EQ(ExpandLineBreaks("a\\nb"), "a\\nb");
}

TEST(LangTextHelpers, KeysLowercasedWithAccentedCapitals) {
  EXPECT_EQ(NormaliseLangKey("MainForm_BtnHelp  X"), "mainform_btnhelp x");
  // The multiplication sign sits among the accented capitals in Latin-1 but has no small form;
  // shifting it like a letter would turn it into the division sign.
  EXPECT_EQ(NormaliseLangKey("\xC3\x89T\xC3\x89 \xC3\x97"), "\xC3\xA9t\xC3\xA9 \xC3\x97");
}

TEST(LangFileEncoding, Utf8WhenValidOtherwiseWindows1252) {
  struct Row {
    std::string bytes;
    bool utf8;
    std::string decoded;
  };
  // One bad sequence sends the whole string through Windows-1252, byte by byte: ED A0 80 becomes
  // i-acute, a no-break space and the euro sign.
  const Row rows[] = {
      {"plain", true, "plain"},
      {"\xC3\xA9t\xC3\xA9", true, "\xC3\xA9t\xC3\xA9"},
      {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
      {"\xEF\xBB\xBFx", true, "x"},
      {"\xE9t\xE9", false, "\xC3\xA9t\xC3\xA9"},
      {"\xC3", false, "\xC3\x83"},                                              // cut short
      {"\xC0\xAF", false, "\xC3\x80\xC2\xAF"},                                  // overlong
      {"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},                  // surrogate
      {"\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},  // beyond Unicode
      {"\x81\x9F", false, "\xC2\x81\xC5\xB8"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(IsValidUtf8(r.bytes), r.utf8) << r.bytes;
    EXPECT_EQ(DecodeLangFileBytes(r.bytes), r.decoded) << r.bytes;
  }
}

}  // namespace
}  // namespace kes
