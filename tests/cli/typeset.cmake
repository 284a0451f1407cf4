# typeset writes a PNG of the equation; parse faults are reported on standard error, one per line,
# and the picture of what could be read is still written.
file(MAKE_DIRECTORY ${WORK})
set(png ${WORK}/equation.png)
file(REMOVE ${png})
execute_process(COMMAND ${CLI} typeset "(v0 - v1)/R0 - (v1 - 0)/R1 = 0" ${png}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 3 AND NOT HAS_QT)
  message(STATUS "typeset: built without Qt, skipped")
  return()
endif()
if(NOT rc EQUAL 0 OR NOT EXISTS ${png})
  message(FATAL_ERROR "typeset: rc=${rc} err=${err}")
endif()
file(READ ${png} header LIMIT 8 HEX)
if(NOT header STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "typeset: not a PNG file (${header})")
endif()
if(err MATCHES "Erreur")
  message(FATAL_ERROR "typeset: a sound equation gave messages: ${err}")
endif()

set(bad ${WORK}/bad.png)
file(REMOVE ${bad})
execute_process(COMMAND ${CLI} typeset "a + = b" ${bad} RESULT_VARIABLE rc ERROR_VARIABLE err)
string(FIND "${err}" "Erreur: Équation incomplète.  Les symboles en trop seront ignorés.\n" at)
if(NOT rc EQUAL 0 OR at EQUAL -1 OR NOT EXISTS ${bad})
  message(FATAL_ERROR "typeset a + = b: rc=${rc} err=${err}")
endif()

execute_process(COMMAND ${CLI} typeset "a = b" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "typeset without an output file: rc=${rc}")
endif()
execute_process(COMMAND ${CLI} typeset "a = b" ${WORK}/no/such/dir/x.png
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "cannot write")
  message(FATAL_ERROR "typeset to a missing folder: rc=${rc} err=${err}")
endif()

# Past the file-size limit the picture cannot be written and the earlier one stays whole.
file(COPY_FILE ${png} ${WORK}/keep.png)
execute_process(COMMAND sh -c "ulimit -f 1 && exec \"$0\" \"$@\"" ${CLI} typeset
  "(v0 - v1)/R0 - (v1 - 0)/R1 + (v0 - v2)/(s*C0) = 0" ${WORK}/keep.png
  RESULT_VARIABLE rc ERROR_VARIABLE err)
file(GLOB leftovers ${WORK}/.kes*)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${png} ${WORK}/keep.png
  RESULT_VARIABLE differs)
if(NOT rc EQUAL 1 OR NOT err MATCHES "File too large" OR differs OR leftovers)
  message(FATAL_ERROR "typeset past the size limit: rc=${rc} err=${err} differs=${differs} left=${leftovers}")
endif()
