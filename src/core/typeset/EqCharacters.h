#pragma once

#include <string>
#include <string_view>

namespace kes::typeset {

// Code points of a UTF-8 text; each invalid byte reads as U+FFFD, which is no name character.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(char32_t c);

// Letters (accented ones too), digits, "_" and ".".
bool IsNameCharacter(char32_t c);

}  // namespace kes::typeset
