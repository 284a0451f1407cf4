#pragma once

#include "platform/Clipboard.h"

class QImage;

namespace kes::gui {

// The system clipboard through QClipboard; pictures go there as images.
class QtClipboard final : public IClipboard {
 public:
  void Clear() override;
  // The text is put there unchanged, CR LF line ends included.
  void SetText(const std::string& text) override;
  void SetImage(const QImage& image);
};

}  // namespace kes::gui
