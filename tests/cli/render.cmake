# render draws a circuit as the canvas shows it (always the whole canvas) or, with --copy, as the
# copied picture: cropped to what was drawn, clamped to the canvas, with a 6-pixel white margin.
file(MAKE_DIRECTORY ${WORK})

# Width and height of a PNG, from its header chunk.
function(png_size file out)
  file(READ ${file} header LIMIT 24 HEX)
  if(NOT header MATCHES "^89504e470d0a1a0a")
    message(FATAL_ERROR "render: ${file} is not a PNG file (${header})")
  endif()
  string(SUBSTRING ${header} 32 8 w)
  string(SUBSTRING ${header} 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  set(${out} "${w}x${h}" PARENT_SCOPE)
endfunction()

function(render expected_rc)
  execute_process(COMMAND ${CLI} render ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 3 AND NOT HAS_QT)
    message(STATUS "render: built without Qt, skipped")
    set(skip TRUE PARENT_SCOPE)
    return()
  endif()
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "render ${ARGN}: rc=${rc}, expected ${expected_rc}; err=${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

set(screen ${WORK}/divider.png)
set(copy ${WORK}/divider-copy.png)
file(REMOVE ${screen} ${copy})
render(0 ${SRC}/examples/divider.kcir ${screen})
if(skip)
  return()
endif()
png_size(${screen} size)
if(NOT size STREQUAL "1153x865")
  message(FATAL_ERROR "render: the screen picture is ${size}, not the whole canvas")
endif()

# The divider's wires alone span x 104..336 and y 104..280; labels and symbols only add to that.
render(0 --copy ${SRC}/examples/divider.kcir ${copy})
png_size(${copy} size)
string(REPLACE "x" ";" wh ${size})
list(GET wh 0 w)
list(GET wh 1 h)
if(w LESS 245 OR h LESS 189 OR w GREATER 400 OR h GREATER 300)
  message(FATAL_ERROR "render --copy: the divider's picture is ${size}")
endif()

# Parts without labels make an extent that no font changes: a ground is 25 x 24 and counts its
# right and bottom edges. The second one reaches the canvas's corner, where the copy is clamped.
file(WRITE ${WORK}/grounds.kcir [=[
{
  "format": "kestrelion-circuit",
  "version": 1,
  "parts": [
    {"name": "GND0", "class": "GND", "left": 100, "top": 100, "rotation": 0, "flipped": false, "reversed": false, "values": []},
    {"name": "GND1", "class": "GND", "left": 1128, "top": 841, "rotation": 0, "flipped": false, "reversed": false, "values": []}
  ],
  "nodes": []
}
]=])
render(0 ${WORK}/grounds.kcir ${WORK}/grounds.png --copy)
png_size(${WORK}/grounds.png size)
if(NOT size STREQUAL "1065x777")
  message(FATAL_ERROR "render --copy: two grounds give ${size}, expected 1065x777")
endif()

# A netlist is laid out as for the canvas.
render(0 ${SRC}/examples/divider.cir ${WORK}/divider-netlist.png --copy)

# Errors: usage, an unreadable file, a netlist too large to draw (2); a PNG that cannot be
# written (1).
render(2 ${SRC}/examples/divider.kcir)
render(2 --grid ${SRC}/examples/divider.kcir ${WORK}/x.png)
render(2 ${WORK}/no-such-file.kcir ${WORK}/x.png)
if(NOT err MATCHES "no-such-file.kcir")
  message(FATAL_ERROR "render of a missing file does not name it: ${err}")
endif()
set(lines "big\nV1 n1 0 1\n")
foreach(i RANGE 1 400)
  math(EXPR j "${i} + 1")
  string(APPEND lines "R${i} n${i} n${j} 1k\n")
endforeach()
string(APPEND lines "R0 n401 0 1\n.end\n")
file(WRITE ${WORK}/big.cir "${lines}")
render(2 ${WORK}/big.cir ${WORK}/x.png)
if(NOT err MATCHES "do not fit on the 1153 x 865 canvas")
  message(FATAL_ERROR "render of a large netlist: ${err}")
endif()
if(EXISTS ${WORK}/x.png)
  message(FATAL_ERROR "render: a refused circuit left a picture")
endif()
# An empty circuit still has a canvas to show, but no copy to make.
file(WRITE ${WORK}/empty.kcir [=[
{"format": "kestrelion-circuit", "version": 1, "parts": [], "nodes": []}
]=])
render(0 ${WORK}/empty.kcir ${WORK}/empty.png)
render(2 ${WORK}/empty.kcir ${WORK}/x.png --copy)
if(NOT err MATCHES "nothing to copy" OR EXISTS ${WORK}/x.png)
  message(FATAL_ERROR "render --copy of an empty circuit: ${err}")
endif()
render(1 ${SRC}/examples/divider.kcir ${WORK}/no/such/dir/x.png)
if(NOT err MATCHES "cannot write")
  message(FATAL_ERROR "render to a missing folder: ${err}")
endif()

# Past the file-size limit the picture cannot be written: the earlier one stays whole and no
# temporary file is left beside it.
file(MAKE_DIRECTORY ${WORK}/limit)
file(COPY_FILE ${screen} ${WORK}/limit/keep.png)
execute_process(COMMAND sh -c "ulimit -f 8 && exec \"$0\" \"$@\"" ${CLI} render
  ${SRC}/examples/npn.kcir ${WORK}/limit/keep.png RESULT_VARIABLE rc ERROR_VARIABLE err)
file(GLOB leftovers ${WORK}/limit/.kes*)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${screen} ${WORK}/limit/keep.png
  RESULT_VARIABLE differs)
if(NOT rc EQUAL 1 OR NOT err MATCHES "cannot write '.*keep.png': cannot write the file: File too large"
   OR differs OR leftovers)
  message(FATAL_ERROR "render past the size limit: rc=${rc} err=${err} differs=${differs} left=${leftovers}")
endif()

execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE out)
if(NOT out MATCHES "render FILE OUT.png \\[--copy\\]")
  message(FATAL_ERROR "--help does not show render: ${out}")
endif()
