# `analyse` prints the script, the equation list or JSON for the example circuits exactly as
# stored beside them (the worked examples of the analysis, and netlists checked by hand), exits
# 1 with the message when the analysis refuses a circuit, and 2 for usage errors and bad files.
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

# Refusals by the analysis: exit 1, the message on standard error, and in the JSON.
expect_refusal(1 "transistor" ${SRC}/examples/npn.kcir)
expect_refusal(1 "transistor" --format json ${SRC}/examples/npn.kcir)
if(NOT out MATCHES "\"key\": \"Transistor_Only_DCAnalysis_MsgBox_Prompt\"")
  message(FATAL_ERROR "the JSON of a refused run lacks its message: ${out}")
endif()
file(WRITE ${WORK}/floating.cir "no ground\nV1 a b 5\nR1 a b 1k\n")
expect_refusal(1 "." ${WORK}/floating.cir)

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
