#include "editor/PropKeyFilter.h"

namespace kes {

bool AcceptPropertyKey(bool formulaPart, int box, const std::string& boxText, char32_t key) {
  if (formulaPart) return true;
  if (box == 0) return key != U' ';
  if (key == U'.') return boxText.find('.') == std::string::npos;
  return (key >= U'0' && key <= U'9') || key == 8;
}

}  // namespace kes
