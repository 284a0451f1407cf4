#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kes {

class SEquations;

// The reduction stops after this many passes over one unknown's equations.
inline constexpr int kReductionPassLimit = 1000;
inline constexpr const char* kPassLimitText =
    "Infinite loop detected while sorting equations. The sub-routine will be interrupted.";
inline constexpr const char* kPassLimitTitle = "Need a break.";

// The equations of every unknown, in the order of the unknowns (the collection's order), each
// equation given by its number among the gathered ones. Equations with equal classes are the
// same text without regard to case.
struct EquationLists {
  std::vector<std::vector<std::size_t>> items;
  std::vector<std::size_t> classOf;  // per gathered equation
};

// Reduces each unknown's list to one equation: each unknown, in order, keeps the first of its
// equations that no later unknown holds as its whole list, and takes it away from every later
// unknown. Returns false when an unknown needed kReductionPassLimit passes; the lists are then
// left as far as they got.
//
// Equal to the reduction on texts (ReduceTexts) as long as every equation text holds a single
// "';" at its end and no other quote or semicolon, so that a text occurrence is a whole equation.
bool ReduceLists(EquationLists& lists);

// The same reduction, literally on the texts of the collection: the reference for equations of
// any shape.
bool ReduceTexts(SEquations& equations);

// True when text is "'" + body + "';" with no quote or semicolon in body.
bool IsPlainEquationText(const std::string& text);

}  // namespace kes
