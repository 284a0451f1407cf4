#pragma once

#include <cctype>
#include <string>

namespace kes::test {

// A table row's test name from the row's description: GoogleTest takes letters, digits and '_'.
struct RowName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string n = info.param.name;
    for (char& ch : n)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
  }
};

}  // namespace kes::test
