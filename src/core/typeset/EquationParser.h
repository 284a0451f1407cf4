#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/MessageService.h"
#include "typeset/EqSurface.h"
#include "typeset/clsOperands.h"

namespace kes {

// The fixed parse messages; they are not taken from the language file.
inline constexpr std::string_view kMsgEqualInParen =
    "Erreur: le symbole d'égalité ne peut pas être dans une parenthèse. Il sera ignoré.";
inline constexpr std::string_view kMsgIncomplete =
    "Erreur: Équation incomplète.  Les symboles en trop seront ignorés.";
inline constexpr std::string_view kMsgBadOperators =
    "Erreur; deux opérateurs incompatibles se suivent (ex. \"-/\", \"/*\", \"-*\", \"^/\").";
inline constexpr std::string_view kMsgTooDeep =
    "Erreur: trop de parenthèses imbriquées. Les symboles en trop seront ignorés.";

// Groups nested deeper than this are skipped, so that parsing, layout, drawing and release all
// recurse within a bounded stack whatever the text.
inline constexpr int32_t kMaxParenDepth = 100;

// The two sides of a parsed equation; RightSide is null when the text has no "=" at top level.
struct ParsedEquation {
  std::unique_ptr<clsOperands> LeftSide;
  std::unique_ptr<clsOperands> RightSide;
  int32_t EqLineHeight = 0;
};

// Reads one equation text into sums, products and fractions, measuring as it goes. Never rejects
// a text: faults are reported through the message service and reading carries on. One object
// serves one request.
class EquationParser {
 public:
  EquationParser(std::string_view text, const IEqMeasurer& measurer, IMessageService& messages);

  ParsedEquation Parse();

 private:
  struct SumState;

  std::unique_ptr<clsOperands> ParseOperands();
  char32_t CharAt(std::size_t pos) const;
  int32_t RoundedWidth(std::string_view text) const;
  void Report(std::string_view text);

  void CloseTerm(clsOperands& sum, SumState& state);
  void AddFactor(SumState& state);
  void ReadExponentGroup(SumState& state);
  void SkipGroup();

  std::u32string EqText;
  // 1-based; a position past the end reads as the end of the text.
  std::size_t EqPos = 1;
  int32_t ParenDepth = 0;
  int32_t EqLineHeight = 0;
  bool TooDeepReported = false;

  const IEqMeasurer& Measurer;
  IMessageService& Messages;
};

}  // namespace kes
