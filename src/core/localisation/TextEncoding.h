#pragma once

#include <string>
#include <string_view>

namespace kes {

bool IsValidUtf8(std::string_view bytes);

// The language file is 8-bit text: UTF-8 when its bytes are valid UTF-8 (a leading byte-order
// mark is dropped), otherwise Windows-1252, converted here to UTF-8.
std::string DecodeLangFileBytes(std::string_view bytes);

}  // namespace kes
