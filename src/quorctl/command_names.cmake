# Writes the command table the front answers --list from: quorctl-core --list as one C string
# literal per line. The file is rewritten only when the list changed, so adding code to a
# command does not rebuild the front.
#   cmake -DCORE=<quorctl-core> -DOUT=<file> [-DEMULATOR=<runner;args>] -P command_names.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/command_list.cmake)
quor_command_names(names)
set(text "")
foreach(n ${names})
  string(APPEND text "    \"${n}\\n\"\n")
endforeach()
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
