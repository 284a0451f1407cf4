#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/AnalysisResult.h"

namespace kes {

// An equation of the list read as arithmetic, to be written as mathematics: the operators of
// the equation texts (+ - * / ^, their element-wise forms, unary signs, parentheses, calls)
// with names and numbers spelt as in the text.
struct MathNode {
  enum class Kind { Number, Name, Negate, Add, Sub, Mul, Div, Pow, Call, Equals } kind;
  std::string text;  // Number, Name, Call: as written
  std::vector<std::unique_ptr<MathNode>> args;
};

struct MathReading {
  std::unique_ptr<MathNode> tree;
  std::string error;  // when tree is null: what is wrong, at which 1-based character
};

// Reads "left = right", or one expression when there is no "=".
MathReading ReadMath(std::string_view text);

// How a name is shown: the main letters, upright when they are more than one letter, and a
// subscript. "R1" is R with 1 below, "IB_Q1" is I with "B,Q1" below, "VDC0" is upright VDC with
// 0 below; a name that reads no such way is shown whole and upright.
struct NameParts {
  std::string main;
  bool upright = false;
  std::string sub;
};
NameParts SplitName(std::string_view name);

// The reading as LaTeX math (no $...$) and as presentation MathML (the children of <math>).
std::string MathLatex(const MathNode& node);
std::string MathMathMl(const MathNode& node);

struct ExportText {
  std::string text;
  std::string error;
};

// One equation for the clipboard: LaTeX math ("v_{0} = \\frac{...}{s}") or a MathML <math>
// element; the error text instead when it does not read as arithmetic.
ExportText EquationLatex(std::string_view equation);
ExportText EquationMathMlElement(std::string_view equation);

// Whole documents of the equation list, one equation per line with the unknown it solves: a
// LaTeX article that pdflatex compiles (amsmath), and a MathML document a browser shows. An
// equation that does not read fails the whole document with the error naming its unknown.
ExportText EquationsLatexDocument(const std::vector<EquationItem>& items);
ExportText EquationsMathMlDocument(const std::vector<EquationItem>& items);

}  // namespace kes
