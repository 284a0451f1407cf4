# One place for the warning flags every target of the project uses.
add_library(kes_warnings INTERFACE)
target_compile_options(kes_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  -Woverloaded-virtual)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(kes_warnings INTERFACE -Wshadow=local)
endif()
if(KES_WERROR)
  target_compile_options(kes_warnings INTERFACE -Werror)
endif()
