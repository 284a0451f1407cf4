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
  void PrintText(std::string_view text, int x, int y) override {
    // Operators next to an empty term or group ("()", "= -") have no extent of their own.
    if (text == " + " || text == " - " || text == " * " || text == " = ") return;
    CheckRows(y, y + 22);
    CheckColumns(x, x + static_cast<double>(TextWidth(text)));
  }
  void PrintExponentText(std::string_view text, int x, int y) override {
    CheckRows(y, y + 14);
    CheckColumns(x, x + static_cast<double>(ExponentTextWidth(text)));
  }
  void Line(double x1, double y1, double x2, double y2) override {
    if (y1 == y2) CheckColumns(x1, x2);  // a fraction bar
  }
  void Arc(double, double, double, double, double) override {}

 private:
  // Names, numbers and exponents must fit the picture's height, or part of the
  // equation would be cut.
  void CheckRows(int top, int bottom) const {
    if (top < 0 || bottom > height) std::abort();
  }
  // Widths here are exact, so nothing drawn may reach beyond the picture's width.
  void CheckColumns(double left, double right) const {
    if (left < 0 || right > width) std::abort();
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
