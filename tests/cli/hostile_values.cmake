# A value or formula that is not an expression of the values' grammar stops `analyse` in every
# mode (exit 1, the part and the offending character or name on standard error, no script), from
# a circuit file; a netlist refuses it as it reads (exit 2, the line).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${SRC}/examples/divider.kcir divider)
string(FIND "${divider}" [["name": "R1"]] r1)
string(SUBSTRING "${divider}" ${r1} -1 tail)
string(SUBSTRING "${divider}" 0 ${r1} head)

# Each row: the value as JSON text, then what standard error must hold.
set(rows
  [=[1000+0*__import__(\"os\").system(\"touch kes_made\") #|R1: a value contains the forbidden character """]=]
  [=[1+0*exec(chr(116))|R1: a value contains the unknown name or function "exec"]=]
  [=[1\uff0b2|R1: a value contains the forbidden character "＋" (U+FF0B)]=]
  [=[4.7k|R1: a value is not a well-formed expression: "4.7k"]=])
set(n 0)
foreach(row IN LISTS rows)
  string(FIND "${row}" "|" bar)
  string(SUBSTRING "${row}" 0 ${bar} value)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${row}" ${bar} -1 want)
  string(REPLACE [["value": "1000"]] "\"value\": \"${value}\"" changed "${tail}")
  math(EXPR n "${n} + 1")
  set(file ${WORK}/hostile${n}.kcir)
  file(WRITE ${file} "${head}${changed}")
  foreach(mode "" "--numeric" "--dc" "--dc;--numeric")
    execute_process(COMMAND ${CLI} analyse ${mode} ${file} OUTPUT_VARIABLE out
                    ERROR_VARIABLE err RESULT_VARIABLE rc WORKING_DIRECTORY ${WORK})
    string(FIND "${err}" "${want}" found)
    if(NOT rc EQUAL 1 OR found EQUAL -1 OR NOT out STREQUAL "")
      message(FATAL_ERROR "analyse ${mode} ${value}: rc=${rc}\nstderr=${err}\nwanted: ${want}\nout=${out}")
    endif()
  endforeach()
endforeach()
if(EXISTS ${WORK}/kes_made)
  message(FATAL_ERROR "a hostile value ran")
endif()

file(WRITE ${WORK}/hostile.cir "t\nV1 a 0 1\nR1 a 0 1000+0*__import__(\"os\").system(\"touch kes_made\") #\n")
execute_process(COMMAND ${CLI} analyse ${WORK}/hostile.cir OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
string(FIND "${err}" "hostile.cir: line 3: " found)
if(NOT rc EQUAL 2 OR found EQUAL -1)
  message(FATAL_ERROR "netlist: rc=${rc}\nstderr=${err}\nout=${out}")
endif()
