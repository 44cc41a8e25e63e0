# Writes the front ends' list of command names and their declared arguments from the core's
# registry (quorctl-core --commands-ts), so the typed command table in web/shared/src/commands.ts
# can be held against what the core really registers and reads.
#   cmake -DCORE=<quorctl-core> -DOUT=<file> [-DCHECK=ON [-DNPM=<npm>]] [-DEMULATOR=<runner;args>]
#         -P commands_ts.cmake
# With CHECK the file is only compared: the run fails, naming each command registered but not
# listed and each listed but no longer registered (or saying that arguments changed), when the
# file is not what would be written. With NPM as well, the typed table (commands.ts beside the
# file) is then type-checked against the list, which fails naming each command the core
# registers but the table does not type, each one the table types but the core does not
# register, and each argument the two spell differently.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/command_list.cmake)
quor_command_names(names)

execute_process(COMMAND ${EMULATOR} ${CORE} --commands-ts RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${CORE} --commands-ts failed (${rc}): ${err}")
endif()
string(REPLACE "\r" "" text "${text}")

if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT CHECK)
  if(NOT "${old}" STREQUAL "${text}")
    file(WRITE ${OUT} "${text}")
  endif()
  return()
endif()
if("${old}" STREQUAL "${text}")
  if(NPM)
    get_filename_component(src ${OUT} DIRECTORY)
    execute_process(COMMAND ${NPM} exec --no -- tsc --noEmit --strict --target es2022 --module esnext
                            --moduleResolution bundler --verbatimModuleSyntax --skipLibCheck ${src}/commands.ts
                    WORKING_DIRECTORY ${src}/.. RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "The typed command table differs from the core's registry:\n${out}${err}")
    endif()
  endif()
  return()
endif()

string(REGEX MATCHALL "\n  \\| '[A-Za-z0-9_]+'" quoted "${old}")
set(have "")
foreach(q ${quoted})
  string(REGEX REPLACE "^\n  \\| '([A-Za-z0-9_]+)'$" "\\1" q "${q}")
  list(APPEND have ${q})
endforeach()
set(unlisted ${names})
if(have)
  list(REMOVE_ITEM unlisted ${have})
endif()
set(gone ${have})
if(names)
  list(REMOVE_ITEM gone ${names})
endif()
set(why "")
if(unlisted)
  list(JOIN unlisted ", " s)
  string(APPEND why "registered but not listed: ${s}\n")
endif()
if(gone)
  list(JOIN gone ", " s)
  string(APPEND why "listed but not registered: ${s}\n")
endif()
if(NOT unlisted AND NOT gone)
  string(APPEND why "the commands' declared arguments changed\n")
endif()
message(FATAL_ERROR "${OUT} is not what the core's registry gives.\n${why}"
                    "Run: cmake --build build --target commands_ts, then type the commands in commands.ts")
