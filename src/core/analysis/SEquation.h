#pragma once

#include <string>
#include <string_view>

namespace kes {

// One unknown of the circuit and the equations gathered for it, each "'" + left + " = " + right
// + "';", written one after the other.
class SEquation {
 public:
  std::string Variable;
  std::string Equation;

  // Removes every occurrence of SubString from Equation, ignoring case, including occurrences
  // that a cut forms by joining the text around it.
  void DeleteSubString(std::string_view SubString);
};

}  // namespace kes
