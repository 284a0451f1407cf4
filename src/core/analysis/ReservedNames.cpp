#include "analysis/ReservedNames.h"

#include <algorithm>
#include <stdexcept>

namespace kes {

namespace {

using Names = std::vector<std::string_view>;

// The functions a value or formula may call (ValueGrammar.cpp): the MATLAB and Octave scripts
// call them by these names, so a symbol of the same name would hide them.
constexpr std::string_view kGrammarFunctions[] = {
    "atan2", "hypot", "power",     "sqrt",  "exp",     "log",     "log10",   "log2",    "sin",
    "cos",   "tan",   "asin",      "acos",  "atan",    "sinh",    "cosh",    "tanh",    "abs",
    "real",  "imag",  "conj",      "angle", "sign",    "asinh",   "acosh",   "atanh",   "erf",
    "erfc",  "gamma", "heaviside", "dirac", "besselj", "bessely", "besseli", "besselk", "nthroot"};

// Words that "clear NAME ..." reads as options rather than names, in MATLAB or Octave.
constexpr std::string_view kClearOptions[] = {"all",       "classes", "functions", "global",
                                              "import",    "java",    "mex",       "variables",
                                              "exclusive", "regexp"};

// MATLAB R2024b: the keywords of iskeyword, the constants and functions that its documentation
// advises against as variable names (i, j, pi, Inf, NaN, eps, ans), the options of syms and the
// functions this script calls.
Names Matlab() {
  Names n = {"break",      "case",   "catch",    "classdef", "continue", "else",      "elseif",
             "end",        "for",    "function", "global",   "if",       "otherwise", "parfor",
             "persistent", "return", "spmd",     "switch",   "try",      "while",     "ans",
             "eps",        "i",      "j",        "pi",       "Inf",      "inf",       "NaN",
             "nan",        "clear",  "integer",  "matrix",   "positive", "rational",  "real",
             "syms",       "sym",    "solve",    "simplify", "partfrac", "vpa"};
  n.insert(n.end(), std::begin(kGrammarFunctions), std::end(kGrammarFunctions));
  n.insert(n.end(), std::begin(kClearOptions), std::end(kClearOptions));
  return n;
}

// GNU Octave 7 to 9 with the symbolic package 3: the keywords of iskeyword, the names that
// sym reads as constants (pi, Inf, NaN, oo, zoo), the assumptions that syms reads as options
// (SymPy's _assume_defined), the imaginary unit and Euler's number as SymPy prints them (a
// symbol I or E would read as the constant in the results), and the functions this script
// calls.
Names Octave() {
  Names n = {"break",
             "case",
             "catch",
             "classdef",
             "continue",
             "do",
             "else",
             "elseif",
             "end",
             "end_try_catch",
             "end_unwind_protect",
             "endarguments",
             "endclassdef",
             "endenumeration",
             "endevents",
             "endfor",
             "endfunction",
             "endif",
             "endmethods",
             "endparfor",
             "endproperties",
             "endspmd",
             "endswitch",
             "endwhile",
             "for",
             "function",
             "global",
             "if",
             "otherwise",
             "parfor",
             "persistent",
             "return",
             "spmd",
             "switch",
             "try",
             "until",
             "unwind_protect",
             "unwind_protect_cleanup",
             "while",
             "pi",
             "Inf",
             "inf",
             "NaN",
             "nan",
             "oo",
             "zoo",
             "I",
             "E",
             "i",
             "j",
             "algebraic",
             "antihermitian",
             "commutative",
             "complex",
             "composite",
             "even",
             "extended_negative",
             "extended_nonnegative",
             "extended_nonpositive",
             "extended_nonzero",
             "extended_positive",
             "extended_real",
             "finite",
             "hermitian",
             "imaginary",
             "infinite",
             "integer",
             "irrational",
             "negative",
             "noninteger",
             "nonnegative",
             "nonpositive",
             "nonzero",
             "odd",
             "polar",
             "positive",
             "prime",
             "rational",
             "real",
             "transcendental",
             "zero",
             "clear",
             "pkg",
             "load",
             "sympref",
             "display",
             "flat",
             "syms",
             "sym",
             "solve",
             "simplify",
             "partfrac",
             "vpa"};
  n.insert(n.end(), std::begin(kGrammarFunctions), std::end(kGrammarFunctions));
  n.insert(n.end(), std::begin(kClearOptions), std::end(kClearOptions));
  return n;
}

// Python 3 with SymPy: the keywords of keyword.kwlist, the names this script binds or calls
// (sp, print) and the constants as SymPy prints them (I, E, pi, oo, zoo, nan), so that no
// printed result shows a symbol that reads as a constant.
Names Sympy() {
  return {"False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
          "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
          "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
          "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield",    "sp",
          "print", "I",        "E",     "pi",     "oo",   "zoo",    "nan"};
}

Names Sorted(Names n) {
  std::sort(n.begin(), n.end());
  n.erase(std::unique(n.begin(), n.end()), n.end());
  return n;
}

}  // namespace

std::span<const std::string_view> ReservedNames(ScriptTarget target) {
  static const Names matlab = Sorted(Matlab());
  static const Names octave = Sorted(Octave());
  static const Names sympy = Sorted(Sympy());
  switch (target) {
    case ScriptTarget::Matlab:
      return matlab;
    case ScriptTarget::Octave:
      return octave;
    case ScriptTarget::Sympy:
      return sympy;
    case ScriptTarget::Classic:
      break;
  }
  return {};
}

TargetNames::TargetNames(ScriptTarget target, const std::vector<std::string>& names)
    : target_(target) {
  used_.insert(names.begin(), names.end());
  for (const std::string& name : names) {
    if (map_.contains(name)) continue;
    const std::span<const std::string_view> reserved = ReservedNames(target);
    if (!std::binary_search(reserved.begin(), reserved.end(), std::string_view(name))) {
      map_.emplace(name, name);
      continue;
    }
    std::string safe = Fresh(name + "_");
    map_.emplace(name, safe);
    renamed_.emplace_back(name, std::move(safe));
  }
}

bool TargetNames::Taken(const std::string& name) const {
  const std::span<const std::string_view> reserved = ReservedNames(target_);
  return used_.contains(name) ||
         std::binary_search(reserved.begin(), reserved.end(), std::string_view(name));
}

std::string TargetNames::Fresh(std::string base) {
  while (Taken(base)) base += '_';
  used_.insert(base);
  return base;
}

const std::string& TargetNames::operator()(const std::string& name) const {
  const auto it = map_.find(name);
  if (it == map_.end()) throw std::logic_error("a name the script did not declare: " + name);
  return it->second;
}

}  // namespace kes
