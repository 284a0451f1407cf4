/*
 * Compares a result's script size with a limit and, when it is larger, builds the message that
 * replaces the script, filling both sizes into the session's text.
 */
#include "app/ScriptView.h"

#include <string>
#include <string_view>

#include "analysis/MatlabScript.h"
#include "app/Session.h"

namespace kes {

namespace {

// Rounded up, so that a script just past the limit never reads as the limit itself.
std::string Megabytes(std::uint64_t bytes) {
  // For example, 2'000'000 bytes give "2" and 2'000'001 give "3".
  return std::to_string((bytes + 999'999) / 1'000'000);
}

void ReplaceAll(std::string& text, std::string_view mark, const std::string& by) {
  // The search resumes after the inserted text, so a replacement containing the mark cannot loop
  // forever.
  for (std::size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
}

}  // namespace

ScriptView ScriptViewFor(const Session& ctx, const AnalysisResult& result, std::uint64_t limit) {
  const std::uint64_t size = ScriptSize(result);
  // A script of exactly the limit is still shown.
  if (size <= limit) return {};
  AnalysisMessage message{"ScriptTooLong_MsgBox_Prompt", "SoftWare_Limitation_MsgBox_Title", "", "",
                          MsgIcon::Exclamation};
  message.text = ctx.Text(message.promptKey);
  ReplaceAll(message.text, "%1", Megabytes(size));
  ReplaceAll(message.text, "%2", Megabytes(limit));
  message.title = ctx.Text(message.titleKey);
  return {false, std::move(message)};
}

}  // namespace kes
