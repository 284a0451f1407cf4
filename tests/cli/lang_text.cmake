# `text KEY` prints one text of the language file in the language of --lang (default en); keys
# ignore case; a key without text is exit status 1; a program without its language file says
# where the file belongs; an installed program finds the file in share/kestrelion.
function(run expect_rc expect_out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expect_rc OR NOT out STREQUAL expect_out)
    message(FATAL_ERROR "${ARGN}: rc=${rc} (want ${expect_rc})\nout=[${out}]\nwant=[${expect_out}]\nerr=${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

run(0 "S-domain equations\n" ${CLI} text MainForm_btnSDomain)
run(0 "Équations domaine S\n" ${CLI} --lang fr text MAINFORM_BTNSDOMAIN)
run(0 "Ganzen Schaltplan kopieren\n" ${CLI} --lang=DE text MainForm_BtnCopyFullCircuit)
run(0 "Aide\n" ${CLI} --lang fr text HELPMSGBOX_TITLE)

execute_process(COMMAND ${CLI} --lang es text HelpMsgBox_Prompt OUTPUT_VARIABLE out RESULT_VARIABLE rc)
string(REGEX MATCHALL "\n" breaks "${out}")
list(LENGTH breaks lines)
if(NOT rc EQUAL 0 OR lines LESS 4 OR out MATCHES "/n|\r")
  message(FATAL_ERROR "help text: rc=${rc} lines=${lines} out=${out}")
endif()

run(1 "" ${CLI} text No_Such_Key)
if(NOT err MATCHES "No_Such_Key")
  message(FATAL_ERROR "missing key: err=${err}")
endif()
run(1 "" ${CLI} --lang xx text MainForm_btnSDomain)
run(2 "" ${CLI} --lang)
run(2 "" ${CLI} text)

# Without a language file beside it (nor installed), the program names the folder it expects.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/alone/bin)
file(COPY ${CLI} DESTINATION ${WORK}/alone/bin)
get_filename_component(cli_name ${CLI} NAME)
file(REAL_PATH ${WORK}/alone/bin bin_dir)
run(1 "" ${WORK}/alone/bin/${cli_name} text MainForm_btnSDomain)
set(want "Cannot find the language file, LANGUAGE.INI; it should be located in sub-directory \"${bin_dir}/LANGUAGE\".")
string(FIND "${err}" "${want}" at)
if(at EQUAL -1 OR NOT err MATCHES "File not found")
  message(FATAL_ERROR "missing file: err=${err}\nwant=${want}")
endif()

# An installed program, with folder and file names in another letter case.
file(MAKE_DIRECTORY ${WORK}/inst/bin ${WORK}/inst/share/kestrelion/language)
file(COPY ${CLI} DESTINATION ${WORK}/inst/bin)
file(COPY_FILE ${SRC}/resources/LANGUAGE/LANGUAGE.INI ${WORK}/inst/share/kestrelion/language/language.ini)
run(0 "Análisis en CC\n" ${WORK}/inst/bin/${cli_name} --lang es text MainForm_btnDCAnalysis)

# A language file that is there but no text file is named with the reason, and the command goes on
# without texts.
file(MAKE_DIRECTORY ${WORK}/broken/bin/LANGUAGE)
file(COPY ${CLI} DESTINATION ${WORK}/broken/bin)
file(WRITE ${WORK}/broken/bin/LANGUAGE/LANGUAGE.INI "")
file(REAL_PATH ${WORK}/broken/bin broken_dir)
run(1 "" ${WORK}/broken/bin/${cli_name} text MainForm_btnSDomain)
set(want "File error: Cannot read the language file, \"${broken_dir}/LANGUAGE/LANGUAGE.INI\": it is empty.")
string(FIND "${err}" "${want}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "empty language file: err=${err}\nwant=${want}")
endif()
