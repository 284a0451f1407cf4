/*
 * Answers measuring calls from fixed figures and turns drawing calls into lines of text in one
 * list, so a test can compare a whole picture, order included, with a list of strings. Measuring
 * leaves the list untouched. Nothing here clears the list, not even Reset, so a picture compared
 * whole needs a fresh surface.
 */
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "typeset/EqCharacters.h"
#include "typeset/EqSurface.h"

namespace kes::test {

// Widths are whole numbers per character (10 px, exponents 7 px), heights fixed (21 and 14), so
// every layout figure can be worked out by hand. Records each drawing call as one line of text.
class FakeEqSurface final : public IEqSurface {
 public:
  static constexpr float kCharWidth = 10;
  static constexpr float kLineHeight = 21;  // EqLineHeight becomes 22.
  static constexpr float kExponentCharWidth = 7;
  static constexpr float kExponentHeight = 14;

  float TextWidth(std::string_view text) const override { return kCharWidth * Length(text); }
  float TextHeight(std::string_view) const override { return kLineHeight; }
  float ExponentTextWidth(std::string_view text) const override {
    return kExponentCharWidth * Length(text);
  }
  float ExponentTextHeight(std::string_view) const override { return kExponentHeight; }

  void Reset(int width, int height) override {
    calls.push_back("reset " + std::to_string(width) + " " + std::to_string(height));
  }
  // The quotes keep the spaces of " - " visible and mark where the coordinates begin for tests
  // that read them back.
  void PrintText(std::string_view text, int x, int y) override {
    calls.push_back("text '" + std::string(text) + "' " + Num(x) + " " + Num(y));
  }
  void PrintExponentText(std::string_view text, int x, int y) override {
    calls.push_back("exp '" + std::string(text) + "' " + Num(x) + " " + Num(y));
  }
  void Line(double x1, double y1, double x2, double y2) override {
    calls.push_back("line " + Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2));
  }
  void Arc(double cx, double cy, double radius, double from, double to) override {
    calls.push_back("arc " + Num(cx) + " " + Num(cy) + " " + Num(radius) + " " + Num(from) + " " +
                    Num(to));
  }

  // The %g format drops trailing zeros, so whole doubles print like integers: 22.0 gives "22",
  // while 1.9 stays "1.9".
  static std::string Num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
  }

  std::vector<std::string> calls;

 private:
  // Counts decoded characters, not bytes, so a two-byte letter such as é is 10 px wide.
  static float Length(std::string_view text) {
    return static_cast<float>(typeset::DecodeUtf8(text).size());
  }
};

}  // namespace kes::test
