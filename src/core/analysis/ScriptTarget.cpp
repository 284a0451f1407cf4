/*
 * Turns the equation list of an analysis result into a script that solves it in MATLAB, Octave or
 * SymPy, or hands back the run's own script for the classic target. Plan reads each equation into
 * two trees and sorts the names into groups; MatlabFamily and Sympy then write heading,
 * declarations, equations, solve call and results from that plan. The plan's symbols set links it
 * to the expression printer: a name in the set is printed as a declared symbol, a name outside it
 * is left to be printed as a constant. All names of the plan go to TargetNames before the eq_ and
 * sol names are requested from it.
 */
#include "analysis/ScriptTarget.h"

#include <set>
#include <sstream>

#include "analysis/AnalysisResult.h"
#include "analysis/MatlabScript.h"
#include "analysis/ReservedNames.h"
#include "analysis/TargetExpression.h"

namespace kes {

namespace {

// One listed equation read back into its two sides.
struct ReadEquation {
  std::string unknown;
  TargetExpression left;
  TargetExpression right;
};

// What every new target writes: the equations, and the names in the order of first use.
struct ScriptPlan {
  // Runs parallel to unknowns: equations[k] is the equation listed for unknowns[k], since Plan
  // pushes both together.
  std::vector<ReadEquation> equations;
  std::vector<std::string> unread;      // unknowns whose equation is missing or not understood
  std::vector<std::string> unknowns;    // those solved for, in list order
  std::vector<std::string> parameters;  // the part names and other free symbols
  std::vector<std::string> variables;   // s and t where written
  std::set<std::string> symbols;        // all of the above
};

// The names that the run's own script declares with syms (its second line): there, a part named
// pi or i is a symbol, so it stays one here.
std::set<std::string> DeclaredByRun(const std::string& code) {
  std::set<std::string> declared;
  // The line feed in the pattern keeps a syms on the very first line from matching, and only the
  // first match is read.
  const std::size_t start = code.find("\nsyms ");
  if (start == std::string::npos) return declared;
  const std::size_t end = code.find('\n', start + 1);
  // For "clear\nsyms R1 pi\n" start is 5 and end is 16, so the 5 characters from 11 on are taken:
  // "R1 pi". When no line feed follows, end is npos and substr stops at the end of the code.
  std::istringstream words(code.substr(start + 6, end - start - 6));
  std::string word;
  while (words >> word) declared.insert(word);
  return declared;
}

// The names that the printer can write as constants. Case matters: PI is an ordinary name.
bool IsConstant(const std::string& name) {
  return name == "pi" || name == "i" || name == "j" || name == "Inf" || name == "inf";
}

ScriptPlan Plan(const AnalysisResult& result, AnalysisMode mode) {
  ScriptPlan plan;
  const std::set<std::string> declared = DeclaredByRun(result.code);
  for (const EquationItem& item : result.equations) {
    // The split is at the first "=". A second one would land in the right side, where the
    // expression reader refuses it, so the equation counts as unread.
    const std::size_t is = item.equation.find('=');
    std::optional<TargetExpression> left, right;
    if (is != std::string::npos) {
      left = TargetExpression::Read(std::string_view(item.equation).substr(0, is));
      right = TargetExpression::Read(std::string_view(item.equation).substr(is + 1));
    }
    if (!left || !right) {
      // Still an unknown where other equations name it: a free symbol, not a positive part.
      plan.unread.push_back(item.unknown);
      plan.symbols.insert(item.unknown);
      continue;
    }
    plan.unknowns.push_back(item.unknown);
    plan.symbols.insert(item.unknown);
    plan.equations.push_back({item.unknown, std::move(*left), std::move(*right)});
  }
  // s is declared even when no equation names it, because the result lines pass it to partfrac or
  // apart.
  if (mode == AnalysisMode::SDomain) {
    plan.variables.push_back("s");
    plan.symbols.insert("s");
  }
  // This pass waits until every unknown is in symbols. In a single pass, an unknown that an
  // earlier equation names before its own turn would be taken for a positive parameter.
  for (const ReadEquation& eq : plan.equations) {
    for (const TargetExpression* side : {&eq.left, &eq.right}) {
      for (const std::string& name : side->Names()) {
        if (plan.symbols.contains(name)) continue;
        // Left out of symbols, pi reaches the printer as a constant; if the run declared it, it
        // becomes a parameter like any part name.
        if (IsConstant(name) && !declared.contains(name)) continue;
        // s and t go to the variables, which are declared without the positive assumption that
        // parameters get.
        plan.symbols.insert(name);
        (name == "s" || name == "t" ? plan.variables : plan.parameters).push_back(name);
      }
    }
  }
  return plan;
}

// The order here is also the order of the clear line in the MATLAB and Octave scripts.
std::vector<std::string> AllNames(const ScriptPlan& plan) {
  std::vector<std::string> names = plan.variables;
  names.insert(names.end(), plan.unknowns.begin(), plan.unknowns.end());
  names.insert(names.end(), plan.parameters.begin(), plan.parameters.end());
  names.insert(names.end(), plan.unread.begin(), plan.unread.end());
  return names;
}

// The names R1 and C1 with the separator ", " give "R1, C1", each as TargetNames spells it; an
// empty list gives an empty text.
std::string Joined(const std::vector<std::string>& names, const TargetNames& safe,
                   std::string_view separator) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : std::string(separator)) + safe(n);
  return out;
}

// The opening comment lines: what the script is for, and the names it had to change.
std::string Heading(std::string_view comment, std::string_view what, const TargetNames& safe,
                    std::string_view where) {
  std::string out = std::string(comment) + " " + std::string(what) + kLineEnd;
  if (!safe.Renamed().empty()) {
    out += std::string(comment) + " Renamed because " + std::string(where) + " reserves the name:";
    bool first = true;
    for (const auto& [from, to] : safe.Renamed()) {
      out += (first ? " " : ", ") + from + " -> " + to;
      first = false;
    }
    out += kLineEnd;
  }
  return out;
}

std::string Domain(AnalysisMode mode) {
  return mode == AnalysisMode::SDomain ? "S-domain node equations" : "DC node equations";
}

// MATLAB and Octave share one writer. They differ in the heading, the package lines, the way
// decimals are printed and the argument form of solve.
std::string MatlabFamily(ScriptTarget target, const AnalysisResult& result, AnalysisMode mode,
                         bool numeric) {
  const bool octave = target == ScriptTarget::Octave;
  const ScriptPlan plan = Plan(result, mode);
  TargetNames safe(target, AllNames(plan));
  // The callback holds plan and safe by reference, so syntax must not outlive them.
  const TargetSyntax syntax{false, octave,
                            [&](const std::string& name) -> std::optional<std::string> {
                              if (!plan.symbols.contains(name)) return std::nullopt;
                              return safe(name);
                            }};
  // Made once and kept parallel to plan.equations, because the clear line, the assignments and the
  // solve call must all use the same names.
  std::vector<std::string> eqNames;
  for (const ReadEquation& eq : plan.equations)
    eqNames.push_back(safe.Fresh("eq_" + safe(eq.unknown)));
  const std::string sol = safe.Fresh("sol");

  std::string out =
      octave
          ? Heading("%",
                    Domain(mode) +
                        " for GNU Octave with the symbolic package (it needs Python 3 with "
                        "SymPy; on Debian: apt-get install octave octave-symbolic "
                        "python3-sympy)",
                    safe, "Octave")
          : Heading("%",
                    Domain(mode) + " for MATLAB with the Symbolic Math Toolbox (syntax of R2024b)",
                    safe, "MATLAB");
  // In Octave syms and sym come from the symbolic package, so it has to be loaded before the
  // declarations below.
  if (octave)
    out += std::string("pkg load symbolic") + kLineEnd + "sympref display flat" + kLineEnd;
  for (const std::string& unknown : plan.unread) {
    out += "% " + safe(unknown) + ": no equation" + kLineEnd;
  }
  // Only the script's own names are cleared. sol is always appended, so the line never becomes a
  // bare clear, which would empty the whole workspace.
  std::string cleared = "clear";
  for (const std::string& n : AllNames(plan)) cleared += " " + safe(n);
  for (const std::string& n : eqNames) cleared += " " + n;
  out += cleared + " " + sol + kLineEnd;
  // Unknowns may come out negative or complex, so they are declared without an assumption; only
  // the parameters are positive.
  std::vector<std::string> free = plan.variables;
  free.insert(free.end(), plan.unknowns.begin(), plan.unknowns.end());
  free.insert(free.end(), plan.unread.begin(), plan.unread.end());
  if (!free.empty()) out += "syms " + Joined(free, safe, " ") + kLineEnd;
  if (!plan.parameters.empty())
    out += "syms " + Joined(plan.parameters, safe, " ") + " positive" + kLineEnd;
  // A single "=" assigns and "==" builds the symbolic equation, as in "eq_V1 = V1/R1 == I1;".
  for (std::size_t k = 0; k < plan.equations.size(); ++k) {
    const ReadEquation& eq = plan.equations[k];
    out += eqNames[k] + " = " + PrintTargetExpression(eq.left, syntax) +
           " == " + PrintTargetExpression(eq.right, syntax) + ";" + kLineEnd;
  }
  // Without a readable equation there is nothing to solve, so the script ends after its
  // declarations.
  if (plan.equations.empty()) return out;
  std::string list;
  for (const std::string& n : eqNames) list += (list.empty() ? "" : ", ") + n;
  const std::string unknowns = Joined(plan.unknowns, safe, ", ");
  // Octave's solve takes equations and unknowns as separate arguments; MATLAB's as two arrays.
  out += sol + " = solve(" +
         (octave ? list + ", " + unknowns : "[" + list + "], [" + unknowns + "]") + ");" + kLineEnd;
  // With one unknown, solve gives its value rather than a structure.
  const bool single = plan.unknowns.size() == 1;
  for (const std::string& unknown : plan.unknowns) {
    // The structure's fields carry the names of the symbols solved for, so the spelling must be
    // the one used in syms.
    const std::string value = single ? sol : sol + "." + safe(unknown);
    std::string shown = mode == AnalysisMode::SDomain ? "partfrac(simplify(" + value + "), s)"
                                                      : "simplify(" + value + ")";
    if (numeric) shown = "vpa(" + shown + ", 4)";
    // No semicolon, so that the result is displayed. Assigning to the unknown's name replaces its
    // symbol, which is harmless to later lines because they read their values from sol.
    out += safe(unknown) + " = " + shown + kLineEnd;
  }
  return out;
}

// Follows the same steps as MatlabFamily, with each symbol created by its own assignment.
std::string Sympy(const AnalysisResult& result, AnalysisMode mode, bool numeric) {
  const ScriptPlan plan = Plan(result, mode);
  TargetNames safe(ScriptTarget::Sympy, AllNames(plan));
  const TargetSyntax syntax{true, false,
                            [&](const std::string& name) -> std::optional<std::string> {
                              if (!plan.symbols.contains(name)) return std::nullopt;
                              return safe(name);
                            }};
  std::vector<std::string> eqNames;
  for (const ReadEquation& eq : plan.equations)
    eqNames.push_back(safe.Fresh("eq_" + safe(eq.unknown)));
  const std::string sol = safe.Fresh("sol");

  std::string out = Heading(
      "#", Domain(mode) + " for Python 3 with SymPy (pip install sympy; on Debian: python3-sympy)",
      safe, "Python or SymPy");
  for (const std::string& unknown : plan.unread) {
    out += "# " + safe(unknown) + ": no equation" + kLineEnd;
  }
  // The prefix keeps SymPy's functions apart from circuit names in the script.
  out += std::string("import sympy as sp") + kLineEnd;
  for (const std::string& n : plan.variables)
    out += safe(n) + " = sp.Symbol('" + safe(n) + "')" + kLineEnd;
  for (const std::string& n : plan.unknowns)
    out += safe(n) + " = sp.Symbol('" + safe(n) + "')" + kLineEnd;
  for (const std::string& n : plan.unread)
    out += safe(n) + " = sp.Symbol('" + safe(n) + "')" + kLineEnd;
  for (const std::string& n : plan.parameters)
    out += safe(n) + " = sp.Symbol('" + safe(n) + "', positive=True)" + kLineEnd;
  for (std::size_t k = 0; k < plan.equations.size(); ++k) {
    const ReadEquation& eq = plan.equations[k];
    // sp.Eq is needed because "==" in Python compares two expressions at once and gives a truth
    // value instead of an equation.
    out += eqNames[k] + " = sp.Eq(" + PrintTargetExpression(eq.left, syntax) + ", " +
           PrintTargetExpression(eq.right, syntax) + ")" + kLineEnd;
  }
  if (plan.equations.empty()) return out;
  std::string list;
  for (const std::string& n : eqNames) list += (list.empty() ? "" : ", ") + n;
  // linsolve returns a set holding one tuple, which the pattern "(sol,)" unpacks; an inconsistent
  // system gives an empty set and the unpacking raises an error. The tuple follows the order of
  // the unknowns passed, so sol[k] below belongs to unknowns[k].
  out += "(" + sol + ",) = sp.linsolve([" + list + "], [" + Joined(plan.unknowns, safe, ", ") +
         "])" + kLineEnd;
  for (std::size_t k = 0; k < plan.unknowns.size(); ++k) {
    const std::string value = sol + "[" + std::to_string(k) + "]";
    std::string shown = mode == AnalysisMode::SDomain ? "sp.apart(sp.simplify(" + value + "), s)"
                                                      : "sp.simplify(" + value + ")";
    if (numeric) shown = "sp.N(" + shown + ", 4)";
    const std::string& name = safe(plan.unknowns[k]);
    out += name + " = " + shown + kLineEnd;
    // A Python script does not echo assignments, so each value is printed: V1 gives print(f"V1 =
    // {V1}").
    out += "print(f\"" + name + " = {" + name + "}\")" + kLineEnd;
  }
  return out;
}

}  // namespace

std::string_view TargetWord(ScriptTarget target) {
  switch (target) {
    case ScriptTarget::Matlab:
      return "matlab";
    case ScriptTarget::Octave:
      return "octave";
    case ScriptTarget::Sympy:
      return "sympy";
    case ScriptTarget::Classic:
      // Shares the return below with values outside the enumeration.
      break;
  }
  return "classic";
}

// Goes through TargetWord, so the words are spelled in one place. The match is exact, case
// included.
std::optional<ScriptTarget> TargetOfWord(std::string_view word) {
  for (ScriptTarget t : kScriptTargets)
    if (TargetWord(t) == word) return t;
  return std::nullopt;
}

std::string TargetScript(ScriptTarget target, const AnalysisResult& result, AnalysisMode mode,
                         bool numeric) {
  // Tested before the switch, so that the classic target is empty after a refusal too.
  if (result.stopped) return {};
  switch (target) {
    case ScriptTarget::Classic:
      return ScriptText(result);
    case ScriptTarget::Matlab:
    case ScriptTarget::Octave:
      return MatlabFamily(target, result, mode, numeric);
    case ScriptTarget::Sympy:
      return Sympy(result, mode, numeric);
  }
  return {};
}

}  // namespace kes
