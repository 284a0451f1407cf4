#include "editor/PropKeyFilter.h"

namespace kes {

namespace {

// The characters of a value as the netlist reader writes it: a sign, digits, a point, an
// exponent and the scale and unit letters ("-2.2E+6", "4.7k", "22uF"). Whether they make a value
// is decided when the dialog confirms, where a refusal can name the field.
bool ValueCharacter(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
         c == U'.' || c == U'+' || c == U'-';
}

}  // namespace

bool AcceptPropertyKey(bool formulaPart, int box, const std::string& /*boxText*/, char32_t key) {
  if (formulaPart) return true;
  if (box == 0) return key != U' ';
  return ValueCharacter(key) || key == 8;
}

bool AcceptPropertyEdit(bool formulaPart, int box, std::string_view before,
                        std::string_view after) {
  if (formulaPart || box == 0) return true;
  // The inserted part lies between what the two texts share at their start and at their end.
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  const std::string_view inserted = after.substr(head, after.size() - head - tail);
  for (const char c : inserted) {
    if (!ValueCharacter(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace kes
