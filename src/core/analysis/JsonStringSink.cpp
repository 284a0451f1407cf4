#include "analysis/JsonStringSink.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <nlohmann/json.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kes {

namespace {

// Per ASCII byte: what stands for it inside a JSON string, the byte itself when empty.
const std::array<std::string_view, 128>& AsciiEscapes() {
  static const std::array<std::string_view, 128> table = [] {
    static std::array<char[7], 32> controls{};
    std::array<std::string_view, 128> t{};
    constexpr char kHex[] = "0123456789abcdef";
    for (unsigned c = 0; c < 32; ++c) {
      char* u = controls[c];
      u[0] = '\\';
      u[1] = 'u';
      u[2] = '0';
      u[3] = '0';
      u[4] = kHex[c >> 4];
      u[5] = kHex[c & 15];
      t[c] = std::string_view(u, 6);
    }
    t['\b'] = "\\b";
    t['\t'] = "\\t";
    t['\n'] = "\\n";
    t['\f'] = "\\f";
    t['\r'] = "\\r";
    t['"'] = "\\\"";
    t['\\'] = "\\\\";
    return t;
  }();
  return table;
}

// Per byte: whether it stands for itself inside a JSON string.
const std::array<bool, 256>& PlainBytes() {
  static const std::array<bool, 256> table = [] {
    std::array<bool, 256> t{};
    for (unsigned c = 0x20; c < 0x80; ++c) t[c] = c != '"' && c != '\\';
    return t;
  }();
  return table;
}

#if defined(__SSE2__)
// One bit for each of the sixteen bytes that does not stand for itself. As signed bytes, those
// above ASCII are negative, so one comparison finds them with the control bytes.
unsigned SpecialBytes(__m128i bytes) {
  const __m128i special = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                                       _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
  return static_cast<unsigned>(_mm_movemask_epi8(special));
}
#endif

// The end of the run of bytes that stand for themselves from i on.
std::size_t PlainRunEnd(std::string_view text, std::size_t i) {
  const auto& plain = PlainBytes();
#if defined(__SSE2__)
  // Sixteen bytes at a time.
  while (i + 16 <= text.size()) {
    const unsigned mask =
        SpecialBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i)));
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
    i += 16;
  }
#endif
  while (i < text.size() && plain[static_cast<unsigned char>(text[i])]) ++i;
  return i;
}

}  // namespace

std::size_t EscapeJsonInto(char* out, std::string_view text) {
  const auto& escapes = AsciiEscapes();
  char* at = out;
  std::size_t i = 0;
  while (i < text.size()) {
#if defined(__SSE2__)
    // Sixteen bytes at a time are copied whole and the copy kept up to the first byte that does
    // not stand for itself: a script's lines are short, and a call to copy each run would cost
    // more than its bytes. The room out has for the worst case (kJsonEscapeGrowth bytes a byte)
    // holds the sixteen bytes wherever they start.
    while (i + 16 <= text.size()) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
      const unsigned mask = SpecialBytes(bytes);
      if (mask == 0) {
        i += 16;
        at += 16;
        continue;
      }
      const auto plain = static_cast<std::size_t>(std::countr_zero(mask));
      i += plain;
      at += plain;
      const auto c = static_cast<unsigned char>(text[i]);
      if (c >= 0x80) break;
      // A line's end, the most common by far, in one step.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        std::memcpy(at, "\\r\\n", 4);
        at += 4;
        i += 2;
        continue;
      }
      const std::string_view escape = escapes[c];
      std::memcpy(at, escape.data(), escape.size());
      at += escape.size();
      ++i;
    }
    if (i == text.size()) break;
#endif
    const std::size_t run = PlainRunEnd(text, i);
    std::memcpy(at, text.data() + i, run - i);
    at += run - i;
    i = run;
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      const std::string_view escape = escapes[c];
      std::memcpy(at, escape.data(), escape.size());
      at += escape.size();
      ++i;
      continue;
    }
    // The library's UTF-8 decoder starts afresh at every ASCII byte (an unfinished sequence
    // before one is replaced as at the end of the text): a run of bytes above ASCII is escaped
    // by it alone, with the same result. It writes at most three bytes for each (a
    // replacement character for a broken sequence).
    std::size_t end = i;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
    const std::string quoted = nlohmann::json(std::string(text.substr(i, end - i)))
                                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::memcpy(at, quoted.data() + 1, quoted.size() - 2);
    at += quoted.size() - 2;
    i = end;
  }
  return static_cast<std::size_t>(at - out);
}

void AppendJsonEscaped(std::string& out, std::string_view text) {
  const std::size_t size = out.size();
  out.resize(size + kJsonEscapeGrowth * text.size());
  out.resize(size + EscapeJsonInto(out.data() + size, text));
}

void JsonStringSink::Write(std::string_view piece) {
  // The text is cut only after an ASCII byte, where escaping starts afresh: only a run of bytes
  // above ASCII at the end, which the next piece may go on, is held.
  std::size_t cut = piece.size();
  while (cut > 0 && static_cast<unsigned char>(piece[cut - 1]) >= 0x80) --cut;
  if (cut == 0) {
    pending_.append(piece);
    return;
  }
  if (pending_.empty()) {
    Pass(piece.substr(0, cut));
  } else {
    pending_.append(piece.substr(0, cut));
    Pass(pending_);
  }
  pending_.assign(piece.substr(cut));
}

void JsonStringSink::Finish() {
  Pass(pending_);
  pending_.clear();
  Emit();
}

void JsonStringSink::Pass(std::string_view text) {
  // The text goes in steps of a few kilobytes, cut after an ASCII byte, so that the buffer stays
  // near a piece in size instead of growing to the worst case of a whole piece.
  constexpr std::size_t kStep = 4096;
  constexpr std::size_t kCapacity = kScriptPieceSize + kJsonEscapeGrowth * kStep;
  if (!escaped_) escaped_ = std::unique_ptr<char[]>(new char[kCapacity]);  // left uninitialised
  while (!text.empty()) {
    std::size_t step = std::min(text.size(), kStep);
    if (step < text.size()) {
      while (step > 0 && static_cast<unsigned char>(text[step - 1]) >= 0x80) --step;
      if (step == 0) {
        // A run of bytes above ASCII longer than a step is escaped whole, in a buffer of its own.
        std::string whole;
        std::size_t end = 0;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
        AppendJsonEscaped(whole, text.substr(0, end));
        Emit();
        for (std::size_t from = 0; from < whole.size(); from += kScriptPieceSize) {
          out_.Write(std::string_view(whole).substr(from, kScriptPieceSize));
        }
        text.remove_prefix(end);
        continue;
      }
    }
    held_ += EscapeJsonInto(escaped_.get() + held_, text.substr(0, step));
    text.remove_prefix(step);
    if (held_ >= kScriptPieceSize) Emit();
  }
}

void JsonStringSink::Emit() {
  std::string_view rest(escaped_.get(), held_);
  while (!rest.empty()) {
    const std::string_view piece = rest.substr(0, kScriptPieceSize);
    out_.Write(piece);
    rest.remove_prefix(piece.size());
  }
  held_ = 0;
}

}  // namespace kes
