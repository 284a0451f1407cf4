# `tf` prints H(s) with its gains, poles and zeros; --freq adds the response as CSV; the JSON
# carries the members tools read; a netlist's AC source is the default input; bad names and
# options are usage errors (2).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${CLI} tf ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(rc "${rc}" PARENT_SCOPE)
endfunction()

function(expect_text want)
  run(${ARGN})
  if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
    message(FATAL_ERROR "tf ${ARGN}: rc=${rc}\n--- produced:\n${out}\n--- expected:\n${want}\n--- stderr:\n${err}")
  endif()
endfunction()

function(expect_status want pattern)
  run(${ARGN})
  if(NOT rc EQUAL want OR NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "tf ${ARGN}: rc=${rc} (want ${want})\nstderr=${err}\nwanted: ${pattern}")
  endif()
endfunction()

# An RC low-pass driven by V1's AC value, beside a DC source V2 that the measurement zeroes.
file(WRITE ${WORK}/rc.cir "rc\nV2 b 0 3\nR2 b out 1k\nV1 in 0 DC 0 AC 1\nR1 in out 1k\nC1 out 0 1u\n.end\n")

expect_text("H(s) = R2/(R1 + R2)\ninput: VDC1\noutput: v(out)\ndc gain: R2/(R1 + R2)\nhf gain: R2/(R1 + R2)\n"
            --in V1 --out out ${SRC}/examples/divider.cir)
expect_text("H(s) = 1000/(s + 2000)\ninput: VDC1\noutput: v(out)\ndc gain: 1/2\nhf gain: 0\npole: -2000\n"
            --numeric --out out ${WORK}/rc.cir)
# A net named ac is no AC value: V2 stays the zeroed source.
file(WRITE ${WORK}/acnet.cir "acnet\nV2 ac 0 3\nR2 ac out 1k\nV1 in 0 DC 0 AC 1\nR1 in out 1k\nC1 out 0 1u\n.end\n")
expect_text("H(s) = 1000/(s + 2000)\ninput: VDC1\noutput: v(out)\ndc gain: 1/2\nhf gain: 0\npole: -2000\n"
            --numeric --out out ${WORK}/acnet.cir)
expect_text("Z(s) = 1000000/(s + 2000)\noutput: Z(out,0)\ndc gain: 500\nhf gain: 0\npole: -2000\n"
            --numeric --zin out,0 ${WORK}/rc.cir)

# CSV: the header and one row per point, the magnitude at the pole's frequency 1/sqrt(2) of the
# DC gain 1/2.
run(--out out --format csv --freq 318.30988618379067:1000:2 ${WORK}/rc.cir)
string(REPLACE "\n" ";" lines "${out}")
list(LENGTH lines count)
list(GET lines 0 header)
list(GET lines 1 first)
if(NOT rc EQUAL 0 OR NOT header STREQUAL "frequency_hz,magnitude,magnitude_db,phase_deg,real,imag"
   OR NOT count EQUAL 3 OR NOT first MATCHES "^318\\.3[0-9]*,0\\.35355339059327[0-9]*,")
  message(FATAL_ERROR "csv: rc=${rc}\n${out}\n${err}")
endif()

# JSON: the members, and one response row of four numbers per frequency.
run(--out out --format json --freq 1:1000:4 ${WORK}/rc.cir)
string(JSON input GET "${out}" input)
string(JSON expression GET "${out}" h expression)
string(JSON pole GET "${out}" poles 0 0)
string(JSON dc GET "${out}" dc_gain)
string(JSON rows LENGTH "${out}" response)
string(JSON row LENGTH "${out}" response 0)
if(NOT rc EQUAL 0 OR NOT input STREQUAL "VDC1" OR NOT expression MATCHES "R2/" OR
   NOT pole EQUAL -2000 OR NOT dc STREQUAL "R2/(R1 + R2)" OR NOT rows EQUAL 4 OR NOT row EQUAL 4)
  message(FATAL_ERROR "json: rc=${rc}\n${out}\n${err}")
endif()

# Two sources and no AC value: the input must be named.
file(WRITE ${WORK}/two.cir "two\nV2 b 0 3\nR2 b out 1k\nV1 in 0 5\nR1 in out 1k\n.end\n")
expect_status(2 "name the input source with --in" --out out ${WORK}/two.cir)
expect_status(2 "usage" --in V1 --out out --freq 1:2 ${SRC}/examples/divider.cir)
expect_status(2 "usage" --in V1 ${SRC}/examples/divider.cir)
expect_status(2 "Not a node of the circuit: nowhere" --in V1 --out nowhere ${SRC}/examples/divider.cir)
expect_status(2 "Not an independent source of the circuit: R1" --in R1 --out out ${SRC}/examples/divider.cir)
