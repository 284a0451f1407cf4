#pragma once

#include <complex>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kes {

using Complex = std::complex<double>;

// MATLAB-syntax arithmetic on complex scalars: + - * / \ ^ (and their element-wise forms),
// parentheses, unary signs, numbers with exponents and an optional i/j suffix, the constants
// pi, i, j and Inf, and the usual elementary functions. A name that is not built in is bound by
// the caller; a name followed by "(" must be a known function.
//
// The parser refuses nesting deeper than MaxNesting, so hostile input cannot exhaust the stack.
class CompiledExpression {
 public:
  static constexpr int MaxNesting = 200;

  // slots[k] is the value of the k-th bound name (numbered by the resolver given to Compile).
  Complex Evaluate(std::span<const Complex> slots) const;
  // The same, reusing the caller's buffer.
  Complex Evaluate(std::span<const Complex> slots, std::vector<Complex>& scratch) const;

  enum class Code : unsigned char {
    Constant,
    Slot,
    Negate,
    Add,
    Sub,
    Mul,
    Div,
    LeftDiv,
    Pow,
    Call
  };
  struct Op {
    Code code;
    unsigned char function = 0;
    std::size_t slot = 0;
    Complex value{};
  };
  // The program, in postfix order, for evaluation in other number systems.
  std::span<const Op> Ops() const { return ops_; }
  // The function of "power(a, b)", and how many arguments a function takes.
  static constexpr unsigned char PowerFunction = 2;
  static int Arguments(unsigned char function);

 private:
  friend class ExpressionParser;
  std::vector<Op> ops_;
};

// Gives the slot of a name that is not built in, or nothing when the name is unknown.
using SlotResolver = std::function<std::optional<std::size_t>(std::string_view name)>;

struct CompileOutcome {
  std::optional<CompiledExpression> expression;
  std::string error;         // empty on success
  std::size_t position = 0;  // 0-based offset of the fault in the text
};

// A resolver by reference: a plain call for each name, without std::function's wrapping, for
// the thousands of names of one analysis run. What it refers to must outlive it.
class SlotResolverRef {
 public:
  // Refers to nothing when resolve is empty.
  SlotResolverRef(const SlotResolver& resolve)  // NOLINT(google-explicit-constructor)
      : object_(resolve ? const_cast<SlotResolver*>(&resolve) : nullptr),
        call_(&Call<const SlotResolver>) {}
  template <class Resolve>
  requires(!std::is_same_v<std::remove_cv_t<Resolve>, SlotResolver> &&
           !std::is_same_v<std::remove_cv_t<Resolve>, SlotResolverRef>)
      SlotResolverRef(Resolve& resolve)  // NOLINT(google-explicit-constructor)
      : object_(const_cast<void*>(static_cast<const void*>(&resolve))), call_(&Call<Resolve>) {}

  explicit operator bool() const { return object_ != nullptr; }
  std::optional<std::size_t> operator()(std::string_view name) const {
    return call_(object_, name);
  }

 private:
  template <class Resolve>
  static std::optional<std::size_t> Call(void* object, std::string_view name) {
    return (*static_cast<Resolve*>(object))(name);
  }
  void* object_;
  std::optional<std::size_t> (*call_)(void*, std::string_view);
};

CompileOutcome CompileExpression(std::string_view text, const SlotResolver& resolve);
// The same into an expression whose storage is reused (for thousands of equations in a row);
// false on an error, leaving the target incomplete.
bool CompileExpressionInto(std::string_view text, SlotResolverRef resolve,
                           CompiledExpression& target);

// Gives the value of a name that is not built in, or nothing when the name is unknown.
using ValueResolver = std::function<std::optional<Complex>(std::string_view name)>;

struct EvaluationOutcome {
  bool ok = false;
  Complex value{};
  std::string error;
  std::size_t position = 0;
};

// Compiles and evaluates once.
EvaluationOutcome EvaluateExpression(std::string_view text, const ValueResolver& values = {});

}  // namespace kes
