# `convert` lays netlists out as circuit files, reproduces circuit files byte for byte, and
# refuses bad input with exit status 2 and one line naming the file and the fault, leaving an
# existing output untouched.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expect_rc)
  execute_process(COMMAND ${CLI} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "${ARGN}: rc=${rc} (want ${expect_rc})\nout=${out}\nerr=${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(same_file produced expected)
  file(READ ${produced} a)
  file(READ ${expected} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${produced} differs from ${expected}:\n${a}")
  endif()
endfunction()

function(refused expect_rc pattern)
  run(${expect_rc} ${ARGN})
  if(NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "${ARGN}: wanted a message matching '${pattern}', got: ${err}")
  endif()
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${ARGN}: wanted one line, got: ${err}")
  endif()
endfunction()

# A netlist becomes the stored layout, and that file converts to itself.
run(0 convert ${SRC}/examples/divider.cir ${WORK}/divider.kcir)
same_file(${WORK}/divider.kcir ${SRC}/examples/divider-netlist.kcir)
foreach(name divider diode npn divider-netlist)
  run(0 convert ${SRC}/examples/${name}.kcir ${WORK}/${name}.again.kcir)
  same_file(${WORK}/${name}.again.kcir ${SRC}/examples/${name}.kcir)
endforeach()

# Bad input of each kind, and the output left as it was.
file(WRITE ${WORK}/keep.kcir "precious")
file(WRITE ${WORK}/bad.cir "title\nR1 a 0 1k\nM1 d g s 0 nmos\n")
refused(2 "bad.cir: line 3: the element kind 'M' is not supported" convert ${WORK}/bad.cir ${WORK}/keep.kcir)
file(WRITE ${WORK}/bad.kcir "{\"format\": \"kestrelion-circuit\", \"version\": 1, \"parts\": [], \"nodes\": [{\"name\": \"v0\", \"branches\": []}]}")
refused(2 "bad.kcir: /nodes/0/branches: a node has at least one wire" convert ${WORK}/bad.kcir ${WORK}/keep.kcir)
file(WRITE ${WORK}/syntax.kcir "{\n\"format\": \n}")
refused(2 "syntax.kcir: line 3: JSON syntax error" convert ${WORK}/syntax.kcir ${WORK}/keep.kcir)
refused(2 "missing.cir: No such file" convert ${WORK}/missing.cir ${WORK}/keep.kcir)
file(READ ${WORK}/keep.kcir kept)
if(NOT kept STREQUAL "precious")
  message(FATAL_ERROR "a refused conversion changed its output: ${kept}")
endif()

# A netlist larger than the canvas can be analysed but not converted.
set(big "big\nV1 n0 0 1\n")
foreach(i RANGE 0 199)
  math(EXPR j "${i} + 1")
  string(APPEND big "R${i} n${i} n${j} 1\n")
endforeach()
file(WRITE ${WORK}/big.cir "${big}")
refused(2 "do not fit on the 1153 x 865 canvas" convert ${WORK}/big.cir ${WORK}/big.kcir)
if(EXISTS ${WORK}/big.kcir)
  message(FATAL_ERROR "a netlist too large for the canvas was converted")
endif()

# An existing output is replaced whole, and nothing is left beside it.
run(0 convert ${SRC}/examples/diode.kcir ${WORK}/keep.kcir)
same_file(${WORK}/keep.kcir ${SRC}/examples/diode.kcir)
file(GLOB leftovers ${WORK}/.kes*)
if(leftovers)
  message(FATAL_ERROR "temporary files left: ${leftovers}")
endif()

# A link is followed and the file it names replaced; the link stays a link and the file keeps its
# permissions.
file(MAKE_DIRECTORY ${WORK}/real)
file(WRITE ${WORK}/real/named.kcir "old")
file(CHMOD ${WORK}/real/named.kcir PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
file(CREATE_LINK real/named.kcir ${WORK}/link.kcir SYMBOLIC)
run(0 convert ${SRC}/examples/diode.kcir ${WORK}/link.kcir)
same_file(${WORK}/real/named.kcir ${SRC}/examples/diode.kcir)
execute_process(COMMAND stat -c %a ${WORK}/real/named.kcir OUTPUT_VARIABLE mode
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_SYMLINK ${WORK}/link.kcir OR NOT mode STREQUAL "640")
  message(FATAL_ERROR "convert through a link: symlink=${IS_SYMLINK} mode=${mode}")
endif()

# Targets that are no regular file are refused, named, and left as they are.
execute_process(COMMAND mkfifo ${WORK}/pipe.kcir)
refused(2 "pipe.kcir: it is a FIFO" convert ${SRC}/examples/diode.kcir ${WORK}/pipe.kcir)
refused(2 "/dev/null: it is a device" convert ${SRC}/examples/diode.kcir /dev/null)
refused(2 "real: it is a folder" convert ${SRC}/examples/diode.kcir ${WORK}/real)
if(NOT EXISTS /dev/null OR IS_DIRECTORY /dev/null OR NOT IS_DIRECTORY ${WORK}/real)
  message(FATAL_ERROR "a refused target was changed")
endif()

# Past the file-size limit the write fails: the old file stays whole and nothing is left beside.
file(WRITE ${WORK}/limited.kcir "precious")
execute_process(COMMAND sh -c "ulimit -f 1 && exec \"$0\" \"$@\"" ${CLI} convert
  ${SRC}/examples/npn.kcir ${WORK}/limited.kcir RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${WORK}/limited.kcir kept)
file(GLOB leftovers ${WORK}/.kes*)
if(NOT rc EQUAL 2 OR NOT err MATCHES "limited.kcir: cannot write the file: File too large"
   OR NOT kept STREQUAL "precious" OR leftovers)
  message(FATAL_ERROR "convert past the size limit: rc=${rc} err=${err} kept=${kept} left=${leftovers}")
endif()
refused(2 "cannot create a file" convert ${SRC}/examples/diode.kcir ${WORK}/no/such/dir/x.kcir)
run(2 convert ${SRC}/examples/diode.kcir)
run(2 convert a b c)
