#include "editor/PropKeyFilter.h"

namespace kes {

bool AcceptPropertyKey(bool formulaPart, int box, const std::string& boxText, char32_t key) {
  if (formulaPart) return true;
  if (box == 0) return key != U' ';
  if (key == U'.') return boxText.find('.') == std::string::npos;
  return (key >= U'0' && key <= U'9') || key == 8;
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
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
  }
  if (inserted.find('.') == std::string_view::npos) return true;
  return after.find('.') == after.rfind('.');
}

}  // namespace kes
