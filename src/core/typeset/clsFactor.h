#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace kes {

class clsOperands;

// One factor of a product: nothing yet, a name or number, or a parenthesised group, with an
// optional raised exponent after it.
class clsFactor {
 public:
  clsFactor();
  ~clsFactor();
  clsFactor(clsFactor&&) noexcept;
  clsFactor& operator=(clsFactor&&) noexcept;

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(Value_); }
  bool IsText() const { return std::holds_alternative<std::string>(Value_); }
  bool IsGroup() const { return std::holds_alternative<std::unique_ptr<clsOperands>>(Value_); }

  // The name or number; empty unless the value is a text.
  const std::string& Text() const;
  // The group; null unless the value is a group.
  const clsOperands* Group() const;

  // Appends to the text (an empty factor becomes a text); a group ignores it.
  void AppendText(std::string_view characters);
  // Replaces whatever the factor held.
  void SetGroup(std::unique_ptr<clsOperands> group);

  // Stored only while the value is a text; otherwise setting has no effect.
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);

  // The base's extents (text or group, without parentheses) plus the exponent's box.
  int32_t Width() const;
  int32_t Height() const { return TopHeight() + BottomHeight(); }
  int32_t TopHeight() const;
  int32_t BottomHeight() const;
  // The extents of the base alone.
  int32_t BaseWidth() const;
  int32_t BaseTopHeight() const;
  int32_t BaseBottomHeight() const;

  // The exponent text as read (without its sign) and its sign, +1 or -1.
  std::string Exponent;
  int32_t ExponentSign = 1;

  bool HasExponent() const { return !Exponent.empty(); }
  // The exponent as drawn: its sign (when negative) and its text.
  std::string ExponentText() const;
  // The exponent's box: width and height in the small font, and how far its top stands above
  // the top of the base. Only counted while there is an exponent.
  void SetExponentBox(int32_t width, int32_t height, int32_t raise);
  int32_t ExponentWidth() const { return HasExponent() ? ExponentWidth_ : 0; }
  int32_t ExponentRaise() const { return ExponentRaise_; }

 private:
  std::variant<std::monostate, std::string, std::unique_ptr<clsOperands>> Value_;
  int32_t Width_ = 0;
  int32_t Height_ = 0;
  int32_t ExponentWidth_ = 0;
  int32_t ExponentHeight_ = 0;
  int32_t ExponentRaise_ = 0;
};

}  // namespace kes
