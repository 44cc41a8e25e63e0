# Writes the command table the front answers --list from: quorctl-core --list as one C string
# literal per line. The file is rewritten only when the list changed, so adding code to a
# command does not rebuild the front.
#   cmake -DCORE=<quorctl-core> -DOUT=<file> [-DEMULATOR=<runner;args>] -P command_names.cmake
# A cross build runs the program through its emulator (Wine), whose lines end in CR LF.
execute_process(COMMAND ${EMULATOR} ${CORE} --list RESULT_VARIABLE rc OUTPUT_VARIABLE names ERROR_VARIABLE err)
string(REPLACE "\r" "" names "${names}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${CORE} --list failed (${rc}): ${err}")
endif()
string(REGEX REPLACE "\n$" "" names "${names}")
string(REPLACE "\n" ";" names "${names}")
set(text "")
foreach(n ${names})
  if(NOT n MATCHES "^[A-Za-z0-9_]+$")
    message(FATAL_ERROR "unexpected command name: ${n}")
  endif()
  string(APPEND text "    \"${n}\\n\"\n")
endforeach()
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
