#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kes {

// One side of a listed equation, read back from its text into a tree, so that each target
// prints it in its own syntax. The text follows the value grammar (ValueGrammar.h) around the
// writer's own names: numbers, names, calls, + - * / ^, signs and parentheses, with MATLAB's
// precedence (^ binds tighter than a sign and groups from the left).
class TargetExpression {
 public:
  enum class Kind { Number, Name, Negate, Plus, Add, Sub, Mul, Div, Pow, Call, Group };
  struct Node {
    Kind kind;
    std::string text;  // the number as written, the name, the function
    std::vector<std::size_t> operands;
  };

  // Nothing when the text is not of the grammar.
  static std::optional<TargetExpression> Read(std::string_view text);

  // Every name that is not called, in the order of first appearance, once each.
  std::vector<std::string> Names() const;

  const std::vector<Node>& Nodes() const { return nodes_; }
  std::size_t Root() const { return root_; }

 private:
  friend class TargetExpressionParser;
  std::vector<Node> nodes_;
  std::size_t root_ = 0;
};

// How a target writes what the tree holds.
struct TargetSyntax {
  bool python = false;  // "**" and the sp. functions; otherwise MATLAB syntax with sym
  bool octave = false;  // with MATLAB syntax: Octave's sym reads a decimal's text exactly
  // The script's name of a declared symbol, or nothing for a name that is a constant.
  std::function<std::optional<std::string>(const std::string& name)> symbol;
};

// The expression in the target's syntax. Numbers stay exact: a decimal becomes (sym(7)/10) in
// MATLAB, sym('0.7') in Octave, sp.Rational('0.7') in Python, and an operation on plain integers
// that the consumer would compute in floating point (a division, a power, a function's argument)
// gets an exact integer first.
std::string PrintTargetExpression(const TargetExpression& e, const TargetSyntax& syntax);

}  // namespace kes
