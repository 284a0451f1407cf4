#pragma once

#include <string>

namespace kes {

// The system clipboard. Pictures are put there by the GUI's canvas implementations.
class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual void Clear() = 0;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace kes
