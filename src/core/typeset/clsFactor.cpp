/*
 * Keeps a factor's value in a variant and derives its extents above and below the baseline from
 * it: a text uses stored measures, a group asks its inner sum, an empty factor gives 0. The
 * exponent's box is then combined with those of the base. Measures must be set before the factor
 * joins a product, which reads them once.
 */
#include "typeset/clsFactor.h"

#include <algorithm>

#include "typeset/TypesetArithmetic.h"
#include "typeset/clsOperands.h"

namespace kes {

using typeset::AddClamped;
using typeset::ClampToInt32;
using typeset::HalfRounded;

// Defined here, where clsOperands is complete, because deleting through a unique_ptr needs the
// full type.
clsFactor::clsFactor() = default;
clsFactor::~clsFactor() = default;
clsFactor::clsFactor(clsFactor&&) noexcept = default;
clsFactor& clsFactor::operator=(clsFactor&&) noexcept = default;

const std::string& clsFactor::Text() const {
  // A static empty string gives the returned reference something lasting to refer to.
  static const std::string none;
  const auto* text = std::get_if<std::string>(&Value_);
  return text ? *text : none;
}

const clsOperands* clsFactor::Group() const {
  const auto* group = std::get_if<std::unique_ptr<clsOperands>>(&Value_);
  return group ? group->get() : nullptr;
}

void clsFactor::AppendText(std::string_view characters) {
  if (IsGroup()) return;
  if (IsEmpty()) Value_ = std::string();
  std::get<std::string>(Value_).append(characters);
}

void clsFactor::SetGroup(std::unique_ptr<clsOperands> group) {
  // A null group becomes an empty sum, so Group() is not null after this call.
  if (!group) group = std::make_unique<clsOperands>();
  Value_ = std::move(group);
}

void clsFactor::SetWidth(int32_t width) {
  if (IsText()) Width_ = width;
}

void clsFactor::SetHeight(int32_t height) {
  if (IsText()) Height_ = height;
}

int32_t clsFactor::BaseWidth() const {
  if (IsText()) return Width_;
  if (const clsOperands* group = Group()) return group->Width();
  return 0;
}

int32_t clsFactor::BaseTopHeight() const {
  if (IsText()) return HalfRounded(Height_);
  if (const clsOperands* group = Group()) return group->TopHeight();
  return 0;
}

int32_t clsFactor::BaseBottomHeight() const {
  if (IsText()) return HalfRounded(Height_);
  if (const clsOperands* group = Group()) return group->BottomHeight();
  return 0;
}

int32_t clsFactor::Width() const {
  return AddClamped(BaseWidth(), ExponentWidth());
}

int32_t clsFactor::TopHeight() const {
  if (!HasExponent()) return BaseTopHeight();
  return std::max(BaseTopHeight(), AddClamped(BaseTopHeight(), ExponentRaise_));
}

int32_t clsFactor::BottomHeight() const {
  if (!HasExponent()) return BaseBottomHeight();
  // The part of the exponent's box that hangs below the baseline. With height 24, base top 9 and
  // raise 2 it is 13, which beats a base bottom of 9; with height 12 it is 1 and the base decides.
  int64_t below = static_cast<int64_t>(ExponentHeight_) - BaseTopHeight() - ExponentRaise_;
  return std::max(BaseBottomHeight(), ClampToInt32(below));
}

std::string clsFactor::ExponentText() const {
  return ExponentSign < 0 ? "-" + Exponent : Exponent;
}

void clsFactor::SetExponentBox(int32_t width, int32_t height, int32_t raise) {
  ExponentWidth_ = width;
  ExponentHeight_ = height;
  ExponentRaise_ = raise;
}

}  // namespace kes
