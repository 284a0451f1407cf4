#include "analysis/JsonStringSink.h"

#include <nlohmann/json.hpp>

namespace kes {

void JsonStringSink::Write(std::string_view piece) {
  pending_.append(piece);
  if (pending_.size() < kScriptPieceSize) return;
  // The text is cut only before an ASCII byte: an unfinished UTF-8 sequence before it is
  // replaced the same way whether the text ends there or goes on, and the byte starts afresh.
  std::size_t cut = pending_.size();
  while (cut > 0 && static_cast<unsigned char>(pending_[cut - 1]) >= 0x80) --cut;
  if (cut <= 1) return;
  --cut;
  Pass(std::string_view(pending_).substr(0, cut));
  pending_.erase(0, cut);
}

void JsonStringSink::Finish() {
  Pass(pending_);
  pending_.clear();
}

void JsonStringSink::Pass(std::string_view text) {
  if (text.empty()) return;
  const std::string quoted = nlohmann::json(std::string(text))
                                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string_view escaped = std::string_view(quoted).substr(1, quoted.size() - 2);
  while (!escaped.empty()) {
    const std::string_view piece = escaped.substr(0, kScriptPieceSize);
    out_.Write(piece);
    escaped.remove_prefix(piece.size());
  }
}

}  // namespace kes
