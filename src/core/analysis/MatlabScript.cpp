#include "analysis/MatlabScript.h"

namespace kes {

namespace {

void AppendSubstitution(std::string& code, const std::string& target, const std::string& by) {
  code += "eq_";
  code += target;
  code += " = subs(eq_";
  code += target;
  code += ", ";
  code += by;
  code += ", solve(eq_";
  code += by;
  code += ", ";
  code += by;
  code += "), 0);";
  code += kLineEnd;
}

}  // namespace

void AppendScriptBody(std::string& code, const std::vector<ScriptEntry>& entries, bool numeric) {
  std::vector<const std::string*> used;
  std::size_t nameLength = 0;
  for (const auto& e : entries) {
    if (e.equation.empty()) continue;
    used.push_back(&e.variable);
    nameLength += e.variable.size();
  }
  const std::size_t n = used.size();
  // Each sweep line holds two names and 33 fixed characters.
  const std::size_t average = n ? nameLength / n : 0;
  code.reserve(code.size() + n * (n > 0 ? n - 1 : 0) * (2 * average + 35) + entries.size() * 96);

  for (const auto& e : entries) {
    if (e.equation.empty()) continue;
    code += "eq_" + e.variable + " = " + e.equation + kLineEnd;
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) AppendSubstitution(code, *used[j], *used[i]);
  }
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = i; j-- > 0;) AppendSubstitution(code, *used[j], *used[i]);
  }
  for (const std::string* v : used) code += *v + " = solve(eq_" + *v + ", " + *v + ");" + kLineEnd;
  for (const auto& e : entries) {
    if (numeric) {
      code +=
          e.variable + " = vpa(maple('convert', " + e.variable + ", 'parfrac', s), 4)" + kLineEnd;
    } else {
      code += e.variable + " = maple('convert', " + e.variable + ", 'parfrac', s)" + kLineEnd;
    }
  }
}

}  // namespace kes
