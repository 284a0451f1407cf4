# One place for the warning flags every target of the project uses.
add_library(kes_warnings INTERFACE)
target_compile_options(kes_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  -Woverloaded-virtual)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(kes_warnings INTERFACE -Wshadow=local)
  # GCC 12 warns of overlapping copies inside std::string's operator+ once it is inlined at -O2
  # (GCC bug 105329): a false alarm on every "text" + std::string.
  if(CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12 AND CMAKE_CXX_COMPILER_VERSION
                                                              VERSION_LESS 14)
    target_compile_options(kes_warnings INTERFACE -Wno-restrict)
  endif()
endif()
if(KES_WERROR)
  target_compile_options(kes_warnings INTERFACE -Werror)
endif()
