# kestrelion's own options: --help and --version answer without a display (no platform plugin is
# given and none may be needed); an unknown option or a second file is a usage error, reported
# before any window opens.
function(run expect_rc out_regex err_regex)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL expect_rc OR NOT out MATCHES "${out_regex}" OR NOT err MATCHES "${err_regex}")
    message(FATAL_ERROR "${ARGN}: rc=${rc} (want ${expect_rc})\nout=[${out}]\nerr=[${err}]")
  endif()
endfunction()

run(0 "^Usage: kestrelion .*--version" "^$" --unset=QT_QPA_PLATFORM ${APP} --help)
run(0 "^kestrelion ${VERSION}\n$" "^$" --unset=QT_QPA_PLATFORM ${APP} --version)
run(0 "^kestrelion ${VERSION}\n$" "^$" --unset=QT_QPA_PLATFORM ${APP} some.kcir --version)
run(2 "^$" "unknown option '--bogus'" ${APP} --bogus)
run(2 "^$" "'a.kcir' and 'b.kcir'" ${APP} a.kcir b.kcir)
run(2 "^$" "'a.kcir' and '--help'" ${APP} a.kcir -- --help)
