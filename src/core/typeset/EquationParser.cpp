#include "typeset/EquationParser.h"

#include "typeset/EqCharacters.h"
#include "typeset/TypesetArithmetic.h"

namespace kes {

using typeset::EncodeUtf8;
using typeset::IsNameCharacter;
using typeset::RoundHalfEven;

namespace {

constexpr char32_t kEndOfText = static_cast<char32_t>(-1);
constexpr int32_t kParenPairWidth = 16;

// Exponents. After "^" the characters that follow fill the factor's exponent instead of its
// base: name characters are appended; signs before the first of them set ExponentSign; a "(" reads
// everything up to its matching ")" literally (spaces dropped, nested parentheses kept) as the
// exponent, so "^(-1)" gives the exponent text "-1" and "^(n+1)" gives "n+1". The exponent ends
// where the factor ends: at "+" or "-" after an exponent character, at "*", "/", ")", "=" or the
// end of the text. A further "^" after exponent characters is kept in the exponent text. A "^"
// with no base before it only awaits a factor.
//
// The exponent is drawn in the smaller font right after its base (after the right parenthesis for
// a group), with the top of its box raised by EqLineHeight / 8 above the top of the base. The
// factor's width and extents include the exponent's box.
int32_t ExponentRaiseFor(int32_t eqLineHeight) {
  return eqLineHeight / 8;
}

}  // namespace

struct EquationParser::SumState {
  clsOperand Term;
  bool InDenom = false;
  clsFactor Factor;
  bool AwaitingFactor = true;
  // After "^": characters fill the exponent.
  bool InExponent = false;
  // The exponent was a parenthesised group: later name characters are ignored.
  bool ExponentClosed = false;

  clsFactors& List() { return InDenom ? Term.Denom : Term.Numer; }

  void NewFactor() {
    Factor = clsFactor();
    AwaitingFactor = true;
    InExponent = false;
    ExponentClosed = false;
  }
};

EquationParser::EquationParser(std::string_view text, const IEqMeasurer& measurer,
                               IMessageService& messages)
    : EqText(typeset::DecodeUtf8(text)), Measurer(measurer), Messages(messages) {}

ParsedEquation EquationParser::Parse() {
  int32_t height = RoundHalfEven(static_cast<double>(Measurer.TextHeight("0")) + 1.0);
  EqLineHeight = height / 2 * 2;
  ParenDepth = 0;
  EqPos = 1;
  TooDeepReported = false;

  ParsedEquation result;
  result.EqLineHeight = EqLineHeight;
  result.LeftSide = ParseOperands();
  if (CharAt(EqPos) == U'=') {
    ++EqPos;
    result.RightSide = ParseOperands();
  }
  return result;
}

char32_t EquationParser::CharAt(std::size_t pos) const {
  if (pos < 1 || pos > EqText.size()) return kEndOfText;
  return EqText[pos - 1];
}

int32_t EquationParser::RoundedWidth(std::string_view text) const {
  return RoundHalfEven(Measurer.TextWidth(text));
}

void EquationParser::Report(std::string_view text) {
  Message message;
  message.text = std::string(text);
  message.buttons = MsgButtons::Ok;
  Messages.Show(message);
}

std::unique_ptr<clsOperands> EquationParser::ParseOperands() {
  auto sum = std::make_unique<clsOperands>();
  SumState state;

  for (;;) {
    const char32_t c = CharAt(EqPos);
    if (c == kEndOfText || c == U')' || (c == U'=' && ParenDepth == 0)) {
      if (state.AwaitingFactor) Report(kMsgIncomplete);
      CloseTerm(*sum, state);
      return sum;
    }

    if (c == U'=') {
      Report(kMsgEqualInParen);
    } else if (c == U'+' || c == U'-') {
      const int32_t sign = c == U'-' ? -1 : 1;
      if (state.InExponent && state.AwaitingFactor) {
        if (state.Factor.Exponent.empty()) {
          state.Factor.ExponentSign *= sign;
        } else {
          state.Factor.Exponent += static_cast<char>(c);
        }
      } else if (state.AwaitingFactor) {
        state.Term.Sign *= sign;
      } else {
        CloseTerm(*sum, state);
        state.Term = clsOperand();
        state.Term.Sign = sign;
        state.InDenom = false;
        state.NewFactor();
      }
    } else if (c == U'*' || c == U'/') {
      if (state.AwaitingFactor) {
        Report(kMsgBadOperators);
      } else {
        AddFactor(state);
        state.InDenom = c == U'/';
        if (state.List().Count() >= 1) state.List().GrowWidth(RoundedWidth(" * "));
        state.NewFactor();
      }
    } else if (c == U'^') {
      if (!state.Factor.IsEmpty()) {
        if (state.InExponent && !state.AwaitingFactor && state.Factor.HasExponent())
          state.Factor.Exponent += '^';
        state.InExponent = true;
        state.ExponentClosed = false;
      }
      state.AwaitingFactor = true;
    } else if (c == U'(') {
      if (state.InExponent) {
        ReadExponentGroup(state);
      } else {
        ++EqPos;
        state.AwaitingFactor = false;
        if (ParenDepth >= kMaxParenDepth) {
          if (!TooDeepReported) Report(kMsgTooDeep);
          TooDeepReported = true;
          SkipGroup();
        } else {
          state.List().GrowWidth(kParenPairWidth);
          ++ParenDepth;
          state.Factor.SetGroup(ParseOperands());
          --ParenDepth;
        }
      }
    } else if (IsNameCharacter(c)) {
      const std::string character = EncodeUtf8(c);
      if (state.InExponent) {
        if (!state.ExponentClosed) state.Factor.Exponent += character;
      } else if (!state.Factor.IsGroup()) {
        const bool wasEmpty = state.Factor.IsEmpty();
        state.Factor.AppendText(character);
        // A factor that becomes a text always gets its line height, even when something skipped
        // (a group nested too deep) left no factor awaited.
        if (state.AwaitingFactor || wasEmpty) state.Factor.SetHeight(EqLineHeight);
      }
      state.AwaitingFactor = false;
    }
    ++EqPos;
  }
}

void EquationParser::CloseTerm(clsOperands& sum, SumState& state) {
  if (sum.Count() >= 1 || state.Term.Sign != 1)
    state.Term.SignWidth = RoundedWidth(state.Term.Sign == 1 ? " + " : " - ");
  AddFactor(state);
  sum.Add(std::move(state.Term));
}

void EquationParser::AddFactor(SumState& state) {
  clsFactor& factor = state.Factor;
  // A name is measured whole, as it is printed: kerning makes the sum of its characters' widths
  // differ from it by several pixels, which would misplace or cut what follows.
  if (factor.IsText()) factor.SetWidth(RoundedWidth(factor.Text()));
  if (factor.HasExponent()) {
    const std::string text = factor.ExponentText();
    factor.SetExponentBox(RoundHalfEven(Measurer.ExponentTextWidth(text)),
                          RoundHalfEven(Measurer.ExponentTextHeight(text)),
                          ExponentRaiseFor(EqLineHeight));
  }
  state.List().Add(std::move(factor));
  factor = clsFactor();
}

// Reads "(...)" after "^" as literal exponent text and leaves EqPos on its ")" (or the end).
void EquationParser::ReadExponentGroup(SumState& state) {
  std::string text;
  int depth = 1;
  for (++EqPos;; ++EqPos) {
    const char32_t c = CharAt(EqPos);
    if (c == kEndOfText) break;
    if (c == U'(') ++depth;
    if (c == U')' && --depth == 0) break;
    if (c == U'=') {
      Report(kMsgEqualInParen);
    } else if (IsNameCharacter(c) || c == U'(' || c == U')' || c == U'+' || c == U'-' ||
               c == U'*' || c == U'/' || c == U'^') {
      text += EncodeUtf8(c);
    }
  }
  if (text.empty()) Report(kMsgIncomplete);
  state.Factor.Exponent = text;
  state.AwaitingFactor = false;
  state.ExponentClosed = true;
}

// Passes over a group nested too deep, leaving EqPos on its ")" (or the end).
void EquationParser::SkipGroup() {
  std::size_t depth = 1;
  for (;; ++EqPos) {
    const char32_t c = CharAt(EqPos);
    if (c == kEndOfText) return;
    if (c == U'(') ++depth;
    if (c == U')' && --depth == 0) return;
  }
}

}  // namespace kes
