# `export` writes the schematic (SVG, PDF, PNG), the equation list (LaTeX, MathML, SVG, PDF, PNG)
# and the SPICE netlist, each checked by its consumer where one is installed: xmllint for SVG
# and MathML, pdflatex for LaTeX, ngspice for the netlist's operating point. Golden files for
# the small examples sit beside them in examples/.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
find_program(XMLLINT xmllint)
find_program(PDFLATEX pdflatex)
find_program(NGSPICE ngspice)
find_program(PYTHON python3)
find_program(RSVG rsvg-convert)
find_program(GHOSTSCRIPT gs)

function(export expected_rc)
  execute_process(COMMAND ${CLI} export ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "export ${ARGN}: rc=${rc}, expected ${expected_rc}; err=${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_golden produced expected)
  file(READ ${produced} got)
  file(READ ${SRC}/examples/${expected} want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "export: ${produced} differs from ${expected}:\n${got}\n--- expected:\n${want}")
  endif()
endfunction()

function(xml_valid file)
  if(NOT XMLLINT)
    message(STATUS "export: xmllint is missing, ${file} not parsed")
    return()
  endif()
  execute_process(COMMAND ${XMLLINT} --noout ${file} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "export: xmllint refuses ${file}: ${err}")
  endif()
endfunction()

# A second renderer of each kind where one is installed: librsvg for SVG, Ghostscript for PDF.
function(renders file)
  if(file MATCHES "\\.svg$" AND RSVG)
    execute_process(COMMAND ${RSVG} ${file} -o ${file}.png RESULT_VARIABLE rc ERROR_VARIABLE err)
  elseif(file MATCHES "\\.pdf$" AND GHOSTSCRIPT)
    execute_process(COMMAND ${GHOSTSCRIPT} -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m
                            -sOutputFile=${file}.png ${file}
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
  else()
    return()
  endif()
  if(NOT rc EQUAL 0 OR NOT EXISTS ${file}.png OR NOT err STREQUAL "")
    message(FATAL_ERROR "export: ${file} does not render: rc=${rc} ${err}")
  endif()
endfunction()

function(starts_with file hex)
  string(LENGTH ${hex} n)
  math(EXPR bytes "${n} / 2")
  file(READ ${file} head LIMIT ${bytes} HEX)
  if(NOT head STREQUAL hex)
    message(FATAL_ERROR "export: ${file} starts ${head}, not ${hex}")
  endif()
endfunction()

# The equations as LaTeX and MathML: golden files, parsed, compiled where pdflatex is present.
export(0 ${SRC}/examples/divider.kcir ${WORK}/divider.tex)
expect_golden(${WORK}/divider.tex divider-equations.expected.tex)
export(0 ${SRC}/examples/divider.kcir ${WORK}/divider.mml)
expect_golden(${WORK}/divider.mml divider-equations.expected.mml)
export(0 --dc ${SRC}/examples/npn.kcir ${WORK}/npn.tex)
expect_golden(${WORK}/npn.tex npn-dc.expected.tex)
export(0 --dc ${SRC}/examples/npn.kcir ${WORK}/npn.mml)
expect_golden(${WORK}/npn.mml npn-dc.expected.mml)
export(0 ${SRC}/examples/impulse.cir ${WORK}/impulse.tex)
expect_golden(${WORK}/impulse.tex impulse.expected.tex)
foreach(f divider.mml npn.mml)
  xml_valid(${WORK}/${f})
endforeach()
function(latex_compiles file)
  if(NOT PDFLATEX)
    return()
  endif()
  execute_process(COMMAND ${PDFLATEX} -interaction=nonstopmode -halt-on-error ${file}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "export: pdflatex refuses ${file}:\n${log}")
  endif()
endfunction()
if(NOT PDFLATEX)
  message(STATUS "export: pdflatex is missing, the LaTeX documents were not compiled")
endif()
foreach(f divider npn impulse)
  latex_compiles(${WORK}/${f}.tex)
endforeach()

# One chosen equation; an unknown the list does not solve is an error.
export(0 --unknown v1 ${SRC}/examples/divider.kcir ${WORK}/v1.tex)
file(READ ${WORK}/v1.tex one)
if(one MATCHES "v_\\{0\\} &\\\\colon" OR NOT one MATCHES "v_\\{1\\} &\\\\colon")
  message(FATAL_ERROR "export --unknown v1: ${one}")
endif()
export(2 --unknown v9 ${SRC}/examples/divider.kcir ${WORK}/v9.tex)
if(NOT err MATCHES "no equation of the list solves 'v9'" OR EXISTS ${WORK}/v9.tex)
  message(FATAL_ERROR "export --unknown v9: ${err}")
endif()
# The analysis's refusal is passed on, and nothing is written.
export(1 ${SRC}/examples/npn.kcir ${WORK}/npn-s.tex)
if(NOT err MATCHES "only be analysed in DC" OR EXISTS ${WORK}/npn-s.tex)
  message(FATAL_ERROR "export of a transistor in the S domain: ${err}")
endif()

# The netlist: golden for the amplifier; in ngspice the operating point of each circuit without
# semiconductors is the exact DC solution.
export(0 ${SRC}/examples/amplifier.cir ${WORK}/amplifier.cir)
expect_golden(${WORK}/amplifier.cir amplifier.expected.cir)
file(WRITE ${WORK}/passives.cir [=[
Passive parts and every source kind ngspice reads, around three nodes
V1 a 0 DC 10
R1 a b 2k
L1 b c 1m
R2 c 0 3k
C1 b 0 1u
I1 0 c 1m
V2 d 0 SIN(0 1 50)
R3 d c 5k
E1 e 0 c 0 2
R4 e 0 1k
G1 0 f b 0 1m
R5 f 0 1k
.end
]=])
if(NGSPICE AND PYTHON)
  foreach(f ${SRC}/examples/divider.kcir ${SRC}/examples/divider.cir ${SRC}/examples/sources.cir
            ${WORK}/passives.cir)
    get_filename_component(base ${f} NAME_WE)
    set(net ${WORK}/${base}-out.cir)
    export(0 ${f} ${net})
    file(READ ${net} text)
    string(REPLACE ".end\n" ".control\nop\nprint all\n.endc\n.end\n" text "${text}")
    file(WRITE ${net} "${text}")
    # ngspice exits 1 in batch mode when only a control block ran: its answer is what counts.
    execute_process(COMMAND ${NGSPICE} -b ${net} OUTPUT_FILE ${WORK}/${base}.op
                    ERROR_VARIABLE err TIMEOUT 60)
    execute_process(COMMAND ${CLI} solve --dc --numeric ${f} OUTPUT_FILE ${WORK}/${base}.exact
                    RESULT_VARIABLE rc2)
    if(NOT rc2 EQUAL 0)
      message(FATAL_ERROR "export: solve (rc=${rc2}) failed on ${f}")
    endif()
    execute_process(COMMAND ${PYTHON} ${SRC}/tests/cli/spice_op.py ${WORK}/${base}.op
                            ${WORK}/${base}.exact RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "export: ngspice's operating point of ${net} is not the DC solution: ${err}")
    endif()
  endforeach()
else()
  message(STATUS "export: ngspice or python3 is missing, the netlists were not simulated")
endif()

# A formula that is no gain of a node-voltage difference has no SPICE form.
file(READ ${SRC}/examples/sources.cir sources)
string(REPLACE "E1 b 0 a 0 3" "E1 b 0 a 0 3\nR9 b 0 1k" sources "${sources}")
file(WRITE ${WORK}/formula.cir "${sources}")
execute_process(COMMAND ${CLI} convert ${WORK}/formula.cir ${WORK}/formula.kcir RESULT_VARIABLE rc)
file(READ ${WORK}/formula.kcir kcir)
string(REPLACE "\"3*(v1 - 0)\"" "\"v1*v1\"" kcir "${kcir}")
file(WRITE ${WORK}/formula.kcir "${kcir}")
export(1 ${WORK}/formula.kcir ${WORK}/formula-out.cir)
if(NOT err MATCHES "E1: the formula 'v1\\*v1' is not a gain" OR EXISTS ${WORK}/formula-out.cir)
  message(FATAL_ERROR "export of a product formula: ${err}")
endif()

# Usage: an unknown extension, a scale for anything but PNG, analysis options for a netlist.
export(2 ${SRC}/examples/divider.kcir ${WORK}/divider.doc)
export(2 --scale 2 ${SRC}/examples/divider.kcir ${WORK}/divider.svg)
export(2 --scale 3 ${SRC}/examples/divider.kcir ${WORK}/divider.png)
export(2 --dc ${SRC}/examples/divider.kcir ${WORK}/divider.cir)
# A folder that does not exist cannot be written into.
export(1 ${SRC}/examples/divider.kcir ${WORK}/missing/divider.cir)

# The pictures, in a build with Qt: SVG parsed, PDF and PNG by their signatures, the PNG scales.
execute_process(COMMAND ${CLI} export ${SRC}/examples/divider.kcir ${WORK}/divider.svg
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 3 AND NOT HAS_QT)
  message(STATUS "export: built without Qt, the pictures skipped")
  return()
endif()
# Every example in every format.
file(GLOB examples RELATIVE ${SRC}/examples ${SRC}/examples/*.kcir ${SRC}/examples/*.cir)
list(FILTER examples EXCLUDE REGEX "expected")
foreach(f ${examples})
  string(REPLACE "." "_" base ${f})
  export(0 ${SRC}/examples/${f} ${WORK}/${base}.svg)
  xml_valid(${WORK}/${base}.svg)
  renders(${WORK}/${base}.svg)
  export(0 ${SRC}/examples/${f} ${WORK}/${base}.pdf)
  starts_with(${WORK}/${base}.pdf 255044462d)  # %PDF-
  renders(${WORK}/${base}.pdf)
  set(eq)
  if(f MATCHES "npn|diode|amplifier")
    set(eq --dc)
  endif()
  export(0 --equations ${eq} ${SRC}/examples/${f} ${WORK}/${base}-eq.svg)
  xml_valid(${WORK}/${base}-eq.svg)
  renders(${WORK}/${base}-eq.svg)
  export(0 --equations ${eq} ${SRC}/examples/${f} ${WORK}/${base}-eq.pdf)
  starts_with(${WORK}/${base}-eq.pdf 255044462d)
  renders(${WORK}/${base}-eq.pdf)
  export(0 ${eq} ${SRC}/examples/${f} ${WORK}/${base}-eq.mml)
  xml_valid(${WORK}/${base}-eq.mml)
  export(0 ${eq} ${SRC}/examples/${f} ${WORK}/${base}-eq.tex)
  latex_compiles(${WORK}/${base}-eq.tex)
  export(0 ${SRC}/examples/${f} ${WORK}/${base}-net.cir)
endforeach()
set(sizes)
foreach(scale 1 2 4)
  export(0 --scale ${scale} ${SRC}/examples/divider.kcir ${WORK}/divider-${scale}.png)
  starts_with(${WORK}/divider-${scale}.png 89504e470d0a1a0a)
  file(READ ${WORK}/divider-${scale}.png header LIMIT 24 HEX)
  string(SUBSTRING ${header} 32 8 w)
  math(EXPR w "0x${w}")
  list(APPEND sizes ${w})
endforeach()
list(GET sizes 0 w1)
list(GET sizes 1 w2)
list(GET sizes 2 w4)
math(EXPR twice "2 * ${w1}")
math(EXPR four "4 * ${w1}")
if(NOT w2 EQUAL twice OR NOT w4 EQUAL four)
  message(FATAL_ERROR "export --scale: widths ${sizes}")
endif()
# The 1x picture is the copy itself.
execute_process(COMMAND ${CLI} render --copy ${SRC}/examples/divider.kcir ${WORK}/copy.png)
file(SHA256 ${WORK}/copy.png copy)
file(SHA256 ${WORK}/divider-1.png one)
if(NOT copy STREQUAL one)
  message(FATAL_ERROR "export --scale 1 differs from the copied picture")
endif()
