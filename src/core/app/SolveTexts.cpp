#include "app/SolveTexts.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace kes {

namespace {

void ReplaceAll(std::string& text, std::string_view mark, const std::string& by) {
  // The search goes on behind the inserted text, so a replacement that contains the mark itself
  // cannot loop forever.
  for (std::size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
}

}  // namespace

std::string ShortNumber(double value, int digits) {
  // printf would write these in lower case; the spellings here are MATLAB's.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  char buffer[64];
  // Large and small values switch to an exponent: 1234567 at 6 digits gives "1.23457e+06".
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
  return buffer;
}

std::string TooLargeText(const ITextSource* texts, double estimatedTerms, double termLimit,
                         bool numeric) {
  // With numeric values already, solving with them is no way out.
  std::string text = TextOrKey(
      texts, numeric ? "Solve_TooLargeNumeric_MsgBox_Prompt" : "Solve_TooLarge_MsgBox_Prompt");
  // As many digits as it takes to tell the estimate from the limit it passed.
  const std::string limit = ShortNumber(termLimit, 3);
  std::string estimate = ShortNumber(estimatedTerms, 3);
  for (int digits = 4; estimate == limit && digits <= 17; ++digits)
    estimate = ShortNumber(estimatedTerms, digits);
  ReplaceAll(text, "%1", estimate);
  ReplaceAll(text, "%2", limit);
  return text;
}

std::string BrokenModeText(const ITextSource* texts, const ModeCheck& check) {
  if (check.holds) return {};
  std::string text = TextOrKey(texts, "Solve_ModeBroken");
  // The bound is broken, so the value lies on its wrong side: the needed side is the other.
  const std::string needed = (check.value < check.limit ? ">= " : "<= ") + ShortNumber(check.limit);
  ReplaceAll(text, "%1", check.part);
  ReplaceAll(text, "%2", TextOrKey(texts, check.mode));
  ReplaceAll(text, "%3", check.quantity);
  ReplaceAll(text, "%4", ShortNumber(check.value));
  ReplaceAll(text, "%5", needed);
  return text;
}

}  // namespace kes
