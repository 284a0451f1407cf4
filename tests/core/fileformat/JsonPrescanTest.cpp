/*
 * Checks the scan of JSON text for deep nesting and repeated members, including the line number it
 * reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "fileformat/JsonPrescan.h"

namespace kes {
namespace {

TEST(JsonPrescan, RefusesNestingBeyondTheLimitWithItsLine) {
  // The outer object is level 1, so the 40 brackets reach level 41.
  std::string deep = "{\n\"a\":" + std::string(40, '[') + std::string(40, ']') + "}";
  EXPECT_EQ(PrescanJson(deep), "line 2: the JSON is nested deeper than 32 levels");
  std::string fine = std::string(32, '[') + std::string(32, ']');
  EXPECT_EQ(PrescanJson(fine), "");
}

TEST(JsonPrescan, BracketsInsideStringsDoNotCount) {
  // The escaped quote does not end the string, so the braces after it are still text.
  std::string text = "{\"a\": \"" + std::string(100, '[') + "\\\"{{{\"}";
  EXPECT_EQ(PrescanJson(text), "");
}

TEST(JsonPrescan, RefusesAMemberGivenTwiceInOneObjectOnly) {
  EXPECT_EQ(PrescanJson("{\"a\": 1,\n \"a\": 2}"),
            "line 2: the member \"a\" is given twice in one object");
  EXPECT_EQ(PrescanJson("[{\"a\": 1}, {\"a\": 2}]"), "");
  EXPECT_EQ(PrescanJson("{\"a\": {\"a\": \"a\"}}"), "");
  EXPECT_EQ(PrescanJson("[\"a\", \"a\"]"), "");
}

}  // namespace
}  // namespace kes
