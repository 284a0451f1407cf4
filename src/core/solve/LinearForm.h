#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "analysis/ExpressionEvaluator.h"
#include "solve/ExactNumber.h"
#include "solve/Polynomials.h"

namespace kes {

// A value that is affine in the unknowns: (sum of coefficient * unknown + constant) / denominator,
// every part a polynomial of the ring. Reading an equation into this form is where a term that
// is not linear in the unknowns shows.
template <class Ring>
struct LinearForm {
  using Poly = typename Ring::Poly;
  std::vector<std::pair<std::size_t, Poly>> terms;  // by unknown, ascending, none zero
  Poly constant;
  Poly denominator;

  explicit LinearForm(const Ring& ring) : constant(ring), denominator(ring) {
    fmpz_t one;
    fmpz_init_set_ui(one, 1);
    denominator = ring.Constant(one);
    fmpz_clear(one);
  }
  bool HasUnknowns() const { return !terms.empty(); }
};

// What a slot of an equation stands for: an unknown, or a symbol of the ring.
struct SlotBinding {
  bool unknown = false;
  std::size_t index = 0;
};

enum class FormFault {
  None,
  Nonlinear,  // a product, quotient or power of unknowns
  Inexact     // a function, a complex or infinite number, a division by zero
};

namespace linear_form_detail {

// The highest power an exponent may ask for: enough for any filter, and no way to build a
// polynomial of unbounded size from a short text.
inline constexpr long kMaxExponent = 64;

template <class Ring>
void Scale(LinearForm<Ring>& form, const typename Ring::Poly& factor) {
  for (auto& term : form.terms) term.second = Mul(term.second, factor);
  form.constant = Mul(form.constant, factor);
}

template <class Ring>
void DropZeros(LinearForm<Ring>& form) {
  std::erase_if(form.terms, [](const auto& term) { return IsZero(term.second); });
}

// a + sign * b, over a common denominator.
template <class Ring>
LinearForm<Ring> Combine(const Ring& ring, LinearForm<Ring> a, LinearForm<Ring> b, bool subtract) {
  if (!Equal(a.denominator, b.denominator)) {
    const auto da = a.denominator;
    Scale(a, b.denominator);
    Scale(b, da);
    a.denominator = Mul(a.denominator, b.denominator);
  }
  LinearForm<Ring> sum(ring);
  sum.denominator = a.denominator;
  sum.constant = subtract ? Sub(a.constant, b.constant) : Add(a.constant, b.constant);
  std::size_t i = 0, j = 0;
  while (i < a.terms.size() || j < b.terms.size()) {
    if (j == b.terms.size() || (i < a.terms.size() && a.terms[i].first < b.terms[j].first)) {
      sum.terms.push_back(std::move(a.terms[i++]));
    } else if (i == a.terms.size() || b.terms[j].first < a.terms[i].first) {
      auto term = std::move(b.terms[j++]);
      if (subtract) term.second = Neg(term.second);
      sum.terms.push_back(std::move(term));
    } else {
      auto term = std::move(a.terms[i++]);
      term.second =
          subtract ? Sub(term.second, b.terms[j].second) : Add(term.second, b.terms[j].second);
      ++j;
      sum.terms.push_back(std::move(term));
    }
  }
  DropZeros(sum);
  return sum;
}

// form * numerator / denominator.
template <class Ring>
void MultiplyBy(LinearForm<Ring>& form, const typename Ring::Poly& numerator,
                const typename Ring::Poly& denominator) {
  Scale(form, numerator);
  form.denominator = Mul(form.denominator, denominator);
  DropZeros(form);
}

template <class Ring>
FormFault Power(const Ring& ring, LinearForm<Ring>& base, const LinearForm<Ring>& exponent) {
  Integer top, bottom;
  if (exponent.HasUnknowns() || !AsInteger(exponent.constant, top) ||
      !AsInteger(exponent.denominator, bottom)) {
    return base.HasUnknowns() ? FormFault::Nonlinear : FormFault::Inexact;
  }
  if (fmpz_is_zero(bottom.get()) || !fmpz_divisible(top.get(), bottom.get()))
    return FormFault::Inexact;
  fmpz_divexact(top.get(), top.get(), bottom.get());
  if (!fmpz_fits_si(top.get())) return FormFault::Inexact;
  const long n = fmpz_get_si(top.get());
  if (n > kMaxExponent || n < -kMaxExponent) return FormFault::Inexact;
  if (n == 1) return FormFault::None;
  if (base.HasUnknowns() && n != 0) return FormFault::Nonlinear;
  LinearForm<Ring> result(ring);
  result.constant = result.denominator;
  if (n == 0) {
    base = std::move(result);
    return FormFault::None;
  }
  if (n < 0 && IsZero(base.constant)) return FormFault::Inexact;
  for (long k = 0; k < (n < 0 ? -n : n); ++k) {
    result.constant = Mul(result.constant, n < 0 ? base.denominator : base.constant);
    result.denominator = Mul(result.denominator, n < 0 ? base.constant : base.denominator);
  }
  base = std::move(result);
  return FormFault::None;
}

}  // namespace linear_form_detail

// Reads a compiled expression as an affine form in the unknowns. slots gives, per slot of the
// expression, what it stands for.
template <class Ring>
FormFault ReadLinearForm(const Ring& ring, const CompiledExpression& expression,
                         std::span<const SlotBinding> slots, LinearForm<Ring>& out) {
  using namespace linear_form_detail;
  using Code = CompiledExpression::Code;
  std::vector<LinearForm<Ring>> stack;
  Integer numerator, denominator;
  for (const CompiledExpression::Op& op : expression.Ops()) {
    switch (op.code) {
      case Code::Constant: {
        if (op.value.imag() != 0 ||
            !ShortestDecimalFraction(op.value.real(), numerator, denominator))
          return FormFault::Inexact;
        LinearForm<Ring> form(ring);
        form.constant = ring.Constant(numerator.get());
        form.denominator = ring.Constant(denominator.get());
        stack.push_back(std::move(form));
        break;
      }
      case Code::Slot: {
        if (op.slot >= slots.size()) return FormFault::Inexact;
        LinearForm<Ring> form(ring);
        if (slots[op.slot].unknown) {
          form.terms.emplace_back(slots[op.slot].index, form.denominator);
        } else {
          form.constant = ring.Generator(slots[op.slot].index);
        }
        stack.push_back(std::move(form));
        break;
      }
      case Code::Negate: {
        LinearForm<Ring>& form = stack.back();
        for (auto& term : form.terms) term.second = Neg(term.second);
        form.constant = Neg(form.constant);
        break;
      }
      case Code::Call: {
        if (op.function != CompiledExpression::PowerFunction) return FormFault::Inexact;
        LinearForm<Ring> exponent = std::move(stack.back());
        stack.pop_back();
        if (const FormFault fault = Power(ring, stack.back(), exponent); fault != FormFault::None)
          return fault;
        break;
      }
      default: {
        LinearForm<Ring> b = std::move(stack.back());
        stack.pop_back();
        LinearForm<Ring> a = std::move(stack.back());
        stack.pop_back();
        switch (op.code) {
          case Code::Add:
          case Code::Sub:
            stack.push_back(Combine(ring, std::move(a), std::move(b), op.code == Code::Sub));
            break;
          case Code::Mul:
            if (a.HasUnknowns() && b.HasUnknowns()) return FormFault::Nonlinear;
            if (a.HasUnknowns()) std::swap(a, b);
            MultiplyBy(b, a.constant, a.denominator);
            stack.push_back(std::move(b));
            break;
          case Code::Div:
          case Code::LeftDiv: {
            if (op.code == Code::LeftDiv) std::swap(a, b);
            if (b.HasUnknowns()) return FormFault::Nonlinear;
            if (IsZero(b.constant)) return FormFault::Inexact;
            MultiplyBy(a, b.denominator, b.constant);
            stack.push_back(std::move(a));
            break;
          }
          case Code::Pow:
            if (const FormFault fault = Power(ring, a, b); fault != FormFault::None) return fault;
            stack.push_back(std::move(a));
            break;
          default:
            return FormFault::Inexact;
        }
        break;
      }
    }
  }
  if (stack.size() != 1) return FormFault::Inexact;
  out = std::move(stack.back());
  return FormFault::None;
}

}  // namespace kes
