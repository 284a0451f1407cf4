#pragma once

#include <string>
#include <string_view>

namespace kes {

// Every run of consecutive spaces becomes one space (tabs are not spaces here).
std::string CollapseSpaces(std::string_view text);

// Every "/n" or "/N" becomes a single carriage return (code 13, no line feed).
std::string ExpandLineBreaks(std::string_view text);

// Leading and trailing spaces removed; tabs and other white space are kept.
std::string_view StripSpaces(std::string_view text);

// Lowercase for the ASCII letters and the accented capitals of Latin-1 (UTF-8 text); language
// files name keys and languages in these letters.
std::string LowerCaseText(std::string_view text);

// The form under which a text key is stored and looked up: lowercased, runs of spaces collapsed.
std::string NormaliseLangKey(std::string_view key);

}  // namespace kes
