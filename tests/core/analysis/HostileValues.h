#pragma once

#include <string>
#include <vector>

namespace kes::test {

// Values and formulas that must never reach the symbolic engine, each with the refusal's key and
// what the message shows after it. Those that would run code create the file kes_made in the
// current folder when the engine evaluates them.
struct HostileValue {
  std::string text;
  const char* prompt;
  std::string shown;
};

inline const char* kUnsafeCharacter = "UnsafeValue_MsgBox_Prompt";
inline const char* kUnsafeName = "UnsafeName_MsgBox_Prompt";
inline const char* kUnsafeSyntax = "UnsafeSyntax_MsgBox_Prompt";

inline std::vector<HostileValue> HostileValues() {
  return {
      // A formula that closes the source's parenthesis and comments out the rest of the law.
      {"__import__(\"os\").system(\"touch kes_made\")) #", kUnsafeCharacter, "\"\"\""},
      // A resistance whose comment hides the end of its equation.
      {"1000+0*__import__(\"os\").system(\"touch kes_made\") #", kUnsafeCharacter, "\"\"\""},
      {"1+0*__import__(chr(111))", kUnsafeName, "\"__import__\""},
      {"exec(chr(116)+chr(111))", kUnsafeName, "\"exec\""},
      {"2*eval(s)", kUnsafeName, "\"eval\""},
      {"system(1)", kUnsafeName, "\"system\""},
      {"R0(1)", kUnsafeName, "\"R0\""},
      {"__class__", kUnsafeName, "\"__class__\""},
      {"1+os", kUnsafeName, "\"os\""},
      {"!touch kes_made", kUnsafeCharacter, "\"!\""},
      {"1 # x", kUnsafeCharacter, "\"#\""},
      {"1 % x", kUnsafeCharacter, "\"%\""},
      {"R0.real", kUnsafeCharacter, "\".\""},
      {"[1]", kUnsafeCharacter, "\"[\""},
      {"@f", kUnsafeCharacter, "\"@\""},
      {"1\\2", kUnsafeCharacter, "\"\\\""},
      {"1 = 1", kUnsafeCharacter, "\"=\""},
      {"1\xEF\xBC\x8B"
       "2",
       kUnsafeCharacter, "\"\xEF\xBC\x8B\" (U+FF0B)"},             // fullwidth plus
      {"2*R\xD0\xB0", kUnsafeCharacter, "\"\xD0\xB0\" (U+0430)"},  // Cyrillic a
      {"1\xFF", kUnsafeCharacter, "\"\\xFF\""},
      {"1\x1B", kUnsafeCharacter, "\"\\x1B\""},
      {"4.7k", kUnsafeSyntax, "\"4.7k\""},
      {"1+", kUnsafeSyntax, "\"1+\""},
      {"", kUnsafeSyntax, "\"\""},
  };
}

// Values that read: the forms numbers take in the program's files and dialogs, and formulas of
// the circuit's names, constants and functions. The circuit has R0, v0 and v1.
inline std::vector<std::string> ValidValues() {
  return {"1000",      "1E+15",        "0.000000000001", "2.2e-08",     ".5",
          "5.",        "-1",           "\t7 ",           "2*(v1 - v0)", "besselj(0, 1)",
          "s^-2*pi/t", "sqrt(R0)*Inf", "atan2(1, -v1)",  "r0 * V1",     "+(-(2))^-.5"};
}

}  // namespace kes::test
