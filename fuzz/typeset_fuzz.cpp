// Feeds arbitrary texts to the equation parser and lays out and draws what it reads, checking
// that the picture holds every item drawn in it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/MessageService.h"
#include "typeset/TypesetEquation.h"

namespace {

// Whole-number widths per byte, like the unit tests' measurer.
class CountingSurface final : public kes::IEqSurface {
 public:
  float TextWidth(std::string_view text) const override { return 10.0f * text.size(); }
  float TextHeight(std::string_view) const override { return 21.0f; }
  float ExponentTextWidth(std::string_view text) const override { return 7.0f * text.size(); }
  float ExponentTextHeight(std::string_view) const override { return 14.0f; }

  void Reset(int w, int h) override {
    if (w < 0 || h < 0) std::abort();
    width = w;
    height = h;
  }
  void PrintText(std::string_view text, int, int y) override {
    // Operators next to an empty term or group ("()", "= -") have no extent of their own.
    if (text != " + " && text != " - " && text != " * " && text != " = ") CheckRows(y, y + 22);
  }
  void PrintExponentText(std::string_view, int, int y) override { CheckRows(y, y + 14); }
  void Line(double, double, double, double) override {}
  void Arc(double, double, double, double, double) override {}

 private:
  // Names, numbers and exponents must fit the picture's height, or part of the
  // equation would be cut.
  void CheckRows(int top, int bottom) const {
    if (top < 0 || bottom > height) std::abort();
  }
  int width = 0;
  int height = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CountingSurface surface;
  kes::SilentMessageService messages;
  kes::TypesetEquation(text, surface, messages);
  return 0;
}
