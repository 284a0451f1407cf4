# `analyse` prints the script, the equation list or JSON for the example circuits exactly as
# stored beside them (the worked examples of the analysis, and netlists checked by hand), exits
# 1 with the message when the analysis refuses a circuit, 2 for usage errors and bad files, and
# 4 when the equations written leave unknowns undetermined.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_output expected)
  execute_process(COMMAND ${CLI} analyse ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  file(READ ${SRC}/examples/${expected} want)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
    message(FATAL_ERROR "analyse ${ARGN}: rc=${rc}\n--- produced:\n${out}\n--- expected (${expected}):\n${want}\n--- stderr:\n${err}")
  endif()
endfunction()

function(expect_refusal expect_rc pattern)
  execute_process(COMMAND ${CLI} analyse ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL expect_rc OR NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "analyse ${ARGN}: rc=${rc} (want ${expect_rc})\nstderr=${err}\nwanted: ${pattern}\nout=${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The worked examples: the divider in the S domain, symbolic and numeric, as script and list;
# the diode and the NPN circuits in DC.
expect_output(divider.expected.txt ${SRC}/examples/divider.kcir)
expect_output(divider.expected.txt --format script ${SRC}/examples/divider.kcir)
expect_output(divider-numeric.expected.txt --numeric ${SRC}/examples/divider.kcir)
expect_output(divider-equations.expected.txt --format=equations ${SRC}/examples/divider.kcir)
expect_output(diode-dc.expected.txt --dc --format equations ${SRC}/examples/diode.kcir)
expect_output(npn-dc.expected.txt --format equations --dc ${SRC}/examples/npn.kcir)

# Netlists.
expect_output(divider-netlist-dc.expected.txt --dc --numeric --format equations ${SRC}/examples/divider.cir)
expect_output(amplifier-dc.expected.txt --dc --numeric --format equations ${SRC}/examples/amplifier.cir)
expect_output(sources-dc.expected.txt --dc --numeric --format equations ${SRC}/examples/sources.cir)
expect_output(divider-netlist.expected.json --format json ${SRC}/examples/divider.cir)
expect_output(npn-dc.expected.json --dc --format json ${SRC}/examples/npn.kcir)

# Script targets: classic is the default, the others are written from the equations; a target
# the program does not know is a usage error.
expect_output(divider.expected.txt --target classic ${SRC}/examples/divider.kcir)
expect_output(divider-matlab.expected.txt --target matlab ${SRC}/examples/divider.cir)
expect_output(divider-octave.expected.txt --target=octave ${SRC}/examples/divider.cir)
expect_output(divider-sympy.expected.txt --target sympy ${SRC}/examples/divider.cir)
expect_output(amplifier-dc-sympy.expected.txt --dc --numeric --target sympy ${SRC}/examples/amplifier.cir)
expect_refusal(2 "usage:.*--target classic\\|matlab\\|octave\\|sympy" --target maple ${SRC}/examples/divider.cir)
expect_refusal(2 "usage:" ${SRC}/examples/divider.cir --target)
execute_process(COMMAND ${CLI} analyse --format json --target octave ${SRC}/examples/divider.cir
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
string(JSON script GET "${out}" script)
string(JSON target GET "${out}" target)
if(NOT rc EQUAL 0 OR NOT "${target}" STREQUAL "octave"
   OR NOT script MATCHES "^% S-domain node equations for GNU Octave"
   OR NOT script MATCHES "sol = solve\\(eq_v0, eq_v2, v0, v2\\)")
  message(FATAL_ERROR "analyse --format json --target octave: rc=${rc}\n${out}")
endif()

# A script of many pieces comes out whole and the same in both formats.
set(chain "chain\nV1 n0 0 1\n")
foreach(k RANGE 1 300)
  math(EXPR before "${k} - 1")
  string(APPEND chain "R${k} n${before} n${k} 1k\n")
endforeach()
file(WRITE ${WORK}/chain.cir "${chain}R301 n300 0 1k\n")
execute_process(COMMAND ${CLI} analyse ${WORK}/chain.cir OUTPUT_VARIABLE script RESULT_VARIABLE rc)
execute_process(COMMAND ${CLI} analyse --format json ${WORK}/chain.cir OUTPUT_VARIABLE out
                RESULT_VARIABLE rc_json)
string(JSON inside GET "${out}" script)
# The captured output has its CR LF line ends turned into LF; the JSON string keeps them.
string(REPLACE "\r\n" "\n" inside "${inside}")
string(LENGTH "${script}" length)
string(REGEX MATCH "'parfrac', s\\)\n$" ends_whole "${script}")
if(NOT rc EQUAL 0 OR NOT rc_json EQUAL 0 OR length LESS 1000000 OR NOT ends_whole
   OR NOT inside STREQUAL script)
  message(FATAL_ERROR "chain: rc=${rc}/${rc_json}, ${length} bytes, cut or not the same in JSON")
endif()

# Refusals by the analysis: exit 1, the message on standard error, and in the JSON.
expect_refusal(1 "transistor" ${SRC}/examples/npn.kcir)
expect_refusal(1 "transistor" --format json ${SRC}/examples/npn.kcir)
if(NOT out MATCHES "\"key\": \"Transistor_Only_DCAnalysis_MsgBox_Prompt\"")
  message(FATAL_ERROR "the JSON of a refused run lacks its message: ${out}")
endif()
file(WRITE ${WORK}/floating.cir "no ground\nV1 a b 5\nR1 a b 1k\n")
expect_refusal(1 "." ${WORK}/floating.cir)
# A source across the collector and emitter of a saturated transistor closes a loop of fixed
# voltages; an active collector into a DC capacitor has no path.
file(WRITE ${WORK}/loop.cir "loop\nVS c 0 5\nVIN in 0 5\nRB in b 10k\nQ1 c b 0 QN mode=saturated\n.model QN NPN\n")
expect_refusal(1 "Q1: the fixed voltage of this diode or transistor closes a loop" --dc ${WORK}/loop.cir)
file(WRITE ${WORK}/open.cir "open\nVIN in 0 5\nRB in b 100k\nC1 c 0 1u\nQ1 c b 0 QN\n.model QN NPN\n")
expect_refusal(1 "Q1: the collector current of this active transistor has no path" --dc --format json ${WORK}/open.cir)
if(NOT out MATCHES "\"key\": \"CollectorCurrentOpen_MsgBox_Prompt\"")
  message(FATAL_ERROR "the JSON of a refused run lacks its message: ${out}")
endif()

# Equations that contradict each other: a refusal, exit 1, naming the parts.
file(WRITE ${WORK}/contradiction.cir "t\nV1 c 0 1\nE1 a 0 b c 1\nE2 b 0 a 0 1\n")
expect_refusal(1 "no solution: .*: E1, E2, VDC1\n$" ${WORK}/contradiction.cir)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a refused run printed: ${out}")
endif()

# Equations that leave unknowns free: written, exit 4, every free unknown in the warning and in
# the JSON.
file(WRITE ${WORK}/cutset.cir "t\nV1 a 0 5\nR1 a 0 1k\nC1 a b 1u\nR2 b c 1k\nC2 c 0 1u\n")
expect_refusal(4 "warning: .*: v2, v3\n$" --dc --format equations ${WORK}/cutset.cir)
if(NOT out MATCHES "^v0\tv0 - 0 = VDC1\n")
  message(FATAL_ERROR "the list of a run with free unknowns: ${out}")
endif()
expect_refusal(4 "v2, v3" --dc --format json ${WORK}/cutset.cir)
if(NOT out MATCHES "\"key\": \"Undetermined_MsgBox_Prompt\",\n      \"text\": \"[^\"]*: v2, v3\"")
  message(FATAL_ERROR "the JSON warning of free unknowns: ${out}")
endif()

# Usage errors and bad files: exit 2.
expect_refusal(2 "usage")
expect_refusal(2 "usage" --format tex ${SRC}/examples/divider.kcir)
expect_refusal(2 "usage" --format)
expect_refusal(2 "usage" --fast ${SRC}/examples/divider.kcir)
expect_refusal(2 "usage" ${SRC}/examples/divider.kcir ${SRC}/examples/diode.kcir)
expect_refusal(2 "nothing.kcir: " ${WORK}/nothing.kcir)
file(WRITE ${WORK}/bad.kcir "{\"format\": \"kestrelion-circuit\", \"version\": 1, \"parts\": [{\"name\": \"R0\"}], \"nodes\": []}")
expect_refusal(2 "bad.kcir: /parts/0: the member \"class\" is missing" ${WORK}/bad.kcir)
file(WRITE ${WORK}/bad.sp "t\nR1 a 0 1k\nV1 a 0 PWL(0 0 1 1)\n")
expect_refusal(2 "bad.sp: line 3: the source function PWL is not supported" ${WORK}/bad.sp)

# What the import leaves out is said on standard error and in the JSON warnings; the run succeeds.
file(WRITE ${WORK}/ac.cir "ac\nV1 in 0 AC 1\nR1 in 0 1k\n")
execute_process(COMMAND ${CLI} analyse --format json ${WORK}/ac.cir OUTPUT_VARIABLE out
                ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT err MATCHES "ac.cir: line 2: the AC value of V1 is ignored"
   OR NOT out MATCHES "\"warnings\": \\[\n    {\n      \"key\": null,\n      \"text\": \"line 2: the AC")
  message(FATAL_ERROR "AC note: rc=${rc}\nerr=${err}\nout=${out}")
endif()

# Impulse sources from a netlist: in the S domain each is its weight, in DC it is zero.
expect_output(impulse.expected.txt --numeric --format equations ${SRC}/examples/impulse.cir)
expect_output(impulse-dc.expected.txt --dc --numeric --format equations ${SRC}/examples/impulse.cir)
file(WRITE ${WORK}/bad-impulse.cir "t\nR1 a 0 1k\nV1 a 0 DIRAC(1m 2m)\n")
expect_refusal(2 "bad-impulse.cir: line 3: DIRAC needs one value, its weight: V1 a 0 DIRAC\\(1m 2m\\)"
               ${WORK}/bad-impulse.cir)

# Output that cannot be written is an error, not a result.
if(EXISTS /dev/full)
  execute_process(COMMAND ${CLI} analyse ${SRC}/examples/divider.kcir OUTPUT_FILE /dev/full
                  ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "cannot write the output")
    message(FATAL_ERROR "analyse > /dev/full: rc=${rc}, stderr=${err}")
  endif()
endif()
