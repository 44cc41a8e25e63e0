# quor_command_names(VAR): the command names quorctl-core --list prints, as a CMake list in
# VAR, for the scripts that write a table from the core's registry. Reads CORE (the program)
# and EMULATOR (a cross build's runner, Wine, whose lines end in CR LF). Fails on a name that
# is not a plain identifier, since the tables quote the names unescaped.
function(quor_command_names var)
  execute_process(COMMAND ${EMULATOR} ${CORE} --list RESULT_VARIABLE rc OUTPUT_VARIABLE listed ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CORE} --list failed (${rc}): ${err}")
  endif()
  string(REPLACE "\r" "" listed "${listed}")
  string(REGEX REPLACE "\n$" "" listed "${listed}")
  string(REPLACE "\n" ";" names "${listed}")
  foreach(n ${names})
    if(NOT n MATCHES "^[A-Za-z0-9_]+$")
      message(FATAL_ERROR "unexpected command name: ${n}")
    endif()
  endforeach()
  set(${var} "${names}" PARENT_SCOPE)
endfunction()
