# `solve` prints the exact value of each unknown (worked by hand: the divider, and the stage of
# examples/amplifier.cir whose comments give IB = 43 uA and v(c) = 5.7 V), carries the same
# nodes and parts as `analyse` in its JSON, exits 1 when the analysis or the solver refuses, 2
# for usage errors and bad files, 4 when unknowns are left undetermined.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${CLI} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(rc "${rc}" PARENT_SCOPE)
endfunction()

function(expect_text want)
  run(solve ${ARGN})
  if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
    message(FATAL_ERROR "solve ${ARGN}: rc=${rc}\n--- produced:\n${out}\n--- expected:\n${want}\n--- stderr:\n${err}")
  endif()
endfunction()

function(expect_status want pattern)
  run(solve ${ARGN})
  if(NOT rc EQUAL want OR NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "solve ${ARGN}: rc=${rc} (want ${want})\nstderr=${err}\nwanted: ${pattern}\nout=${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

expect_text("v0 = VDC1/s\nv2 = R2*VDC1/((R1 + R2)*s)\n" ${SRC}/examples/divider.cir)
expect_text("v0 = 5\nv2 = 5/2\n" --dc --numeric --format text ${SRC}/examples/divider.cir)
expect_text("IB_Q1 = 43/1000000\nv0 = 5\nv2 = 7/10\nv3 = 57/10\nv4 = 10\n"
            --dc --numeric ${SRC}/examples/amplifier.cir)
expect_text("v0 = 1/1000\nv2 = 1/(s + 1000)\nv3 = 2/(s + 1000)\n" --numeric
            ${SRC}/examples/impulse.cir)

# JSON: the members of each solution, and nodes and parts exactly as analyse gives them.
run(solve --format json ${SRC}/examples/divider.cir)
set(solved "${out}")
run(analyse --format json ${SRC}/examples/divider.cir)
set(analysed "${out}")
string(JSON unknown GET "${solved}" solutions 1 unknown)
string(JSON numerator GET "${solved}" solutions 1 numerator)
string(JSON denominator GET "${solved}" solutions 1 denominator)
string(JSON message TYPE "${solved}" message)
string(JSON mode GET "${solved}" mode)
if(NOT unknown STREQUAL "v2" OR NOT numerator STREQUAL "R2*VDC1"
   OR NOT denominator STREQUAL "R1*s + R2*s" OR NOT message STREQUAL "NULL" OR NOT mode STREQUAL "s")
  message(FATAL_ERROR "solve --format json: ${solved}")
endif()
foreach(member nodes parts)
  string(JSON mine GET "${solved}" ${member})
  string(JSON theirs GET "${analysed}" ${member})
  if(NOT mine STREQUAL theirs)
    message(FATAL_ERROR "solve's ${member} differ from analyse's:\n${mine}\n---\n${theirs}")
  endif()
endforeach()

# Refusals: the analysis' own, and a formula source squaring a node voltage, named.
expect_status(1 "transistor" ${SRC}/examples/npn.kcir)
run(convert ${SRC}/examples/sources.cir ${WORK}/sources.kcir)
file(READ ${WORK}/sources.kcir circuit)
string(REPLACE "3*(v1 - 0)" "v1*v1" squared "${circuit}")
file(WRITE ${WORK}/squared.kcir "${squared}")
expect_status(1 "not linear.*: E1" --dc --numeric ${WORK}/squared.kcir)
expect_status(1 "not linear" --dc --numeric --format json ${WORK}/squared.kcir)
if(NOT out MATCHES "\"key\": \"Solve_Nonlinear_MsgBox_Prompt\"")
  message(FATAL_ERROR "the JSON of a refused solution lacks its message: ${out}")
endif()

# Usage and files.
expect_status(2 "usage" --format script ${SRC}/examples/divider.cir)
expect_status(2 "usage")
expect_status(2 "." ${WORK}/missing.cir)

# Undetermined unknowns: the others are still solved, exit 4.
file(WRITE ${WORK}/cutset.cir "t\nV1 a 0 5\nR1 a 0 1k\nC1 a b 1u\nR2 b c 1k\nC2 c 0 1u\n")
expect_status(4 "v2, v3" --dc --numeric ${WORK}/cutset.cir)
if(NOT out STREQUAL "v0 = 5\n")
  message(FATAL_ERROR "the determined unknowns of a circuit with free ones: ${out}")
endif()

# --poles: the partial fractions of numeric S-domain values; v(out) = 5/(2 s) is 2.5 / (s - 0).
run(solve --numeric --poles --format json ${SRC}/examples/divider.cir)
string(JSON pole GET "${out}" solutions 1 poles 0)
string(JSON residue GET "${out}" solutions 1 residues 0)
string(REGEX REPLACE "[ \n]" "" pole "${pole}")
string(REGEX REPLACE "[ \n]" "" residue "${residue}")
if(NOT rc EQUAL 0 OR NOT pole STREQUAL "[0.0,0.0]" OR NOT residue STREQUAL "[2.5,0.0]")
  message(FATAL_ERROR "solve --poles: rc=${rc} pole=${pole} residue=${residue}\n${out}")
endif()

# --only: just the named unknowns; a name the list lacks is a usage error that lists its unknowns.
expect_text("v2 = R2*VDC1/((R1 + R2)*s)\n" --only v2 ${SRC}/examples/divider.cir)
expect_status(2 "no unknown v9 .*v0, v2" --only v0,v9 ${SRC}/examples/divider.cir)
# Options the command refuses: values out of range, --time without numeric S-domain values.
foreach(bad "--max-seconds;-1" "--max-seconds=x" "--max-memory" "--digits;0" "--digits;2.5"
            "--only=" "--time" "--time;--dc;--numeric")
  expect_status(2 "usage|--time needs" ${bad} ${SRC}/examples/divider.cir)
endforeach()

# Members that do not apply are absent: no time response without --time, no mode checks in the
# S domain.
run(solve --numeric --format json ${SRC}/examples/divider.cir)
string(JSON has_time ERROR_VARIABLE missing GET "${out}" solutions 1 time)
string(JSON has_checks ERROR_VARIABLE missing_checks GET "${out}" mode_checks)
if(NOT missing OR NOT missing_checks)
  message(FATAL_ERROR "members that do not apply are written: ${out}")
endif()
run(solve --numeric --time --format json ${SRC}/examples/impulse.cir)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "solve --time: rc=${rc}\n${err}")
endif()

# The time limit: a fully symbolic 24-section RC ladder cannot be solved in a second; the limit
# is its own message and exit status, and nothing is written.
set(ladder "ladder\nV1 n0 0 DC 1\n")
foreach(i RANGE 1 24)
  math(EXPR prev "${i} - 1")
  string(APPEND ladder "R${i} n${prev} n${i} 1k\nC${i} n${i} 0 1u\n")
endforeach()
file(WRITE ${WORK}/ladder.cir "${ladder}")
expect_status(5 "longer than the limit of 1 s" --max-seconds 1 --max-terms 0 ${WORK}/ladder.cir)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a solution stopped at its time limit wrote: ${out}")
endif()

# --only on a circuit with free unknowns: the exit status counts the unknowns asked for alone.
run(solve --dc --numeric --only v0 ${WORK}/cutset.cir)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "v0 = 5\n")
  message(FATAL_ERROR "solve --only v0 of a circuit with other free unknowns: rc=${rc} ${out}")
endif()
expect_status(4 "." --dc --numeric --only v0,v2 ${WORK}/cutset.cir)
