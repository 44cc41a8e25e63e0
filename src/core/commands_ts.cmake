# Writes the front ends' list of command names from the core's registry (quorctl-core --list),
# so the typed command table in web/shared/src/commands.ts can be held against what the core
# really registers.
#   cmake -DCORE=<quorctl-core> -DOUT=<file> [-DCHECK=ON [-DNPM=<npm>]] [-DEMULATOR=<runner;args>]
#         -P commands_ts.cmake
# With CHECK the file is only compared: the run fails, naming each command registered but not
# listed and each listed but no longer registered, when the file is not what would be written.
# With NPM as well, the typed table (commands.ts beside the file) is then type-checked against
# the list, which fails naming each command the core registers but the table does not type and
# each one the table types but the core does not register.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/command_list.cmake)
quor_command_names(names)

set(text "// Generated from the core's command registry (quorctl-core --list); do not edit.\n")
string(APPEND text "// After adding, renaming or removing a command: cmake --build build --target commands_ts\n")
string(APPEND text "// commands.ts fails the type check while its table and this list differ.\n\n")
string(APPEND text "/** Every command name the core registers, in byte order. */\n")
string(APPEND text "export type RegisteredCommand =")
foreach(n ${names})
  string(APPEND text "\n  | '${n}'")
endforeach()
string(APPEND text ";\n")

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

string(REGEX MATCHALL "\\| '[A-Za-z0-9_]+'" quoted "${old}")
set(have "")
foreach(q ${quoted})
  string(REGEX REPLACE "^\\| '([A-Za-z0-9_]+)'$" "\\1" q "${q}")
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
message(FATAL_ERROR "${OUT} is not what the core's registry gives.\n${why}"
                    "Run: cmake --build build --target commands_ts, then type the commands in commands.ts")
