#include <gtest/gtest.h>

#include <clocale>
#include <locale>

// Number formats and collation must never depend on the machine running the tests.
int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
