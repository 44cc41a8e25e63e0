cmake_minimum_required(VERSION 3.20)
# Fails when a file outside the JSON reader itself calls the JSON library's own parsing
# functions. Those build trees of any depth and accept any length, so a document from a
# service, a jar, a child process or a page could crash the core or take all its memory;
# the reader in src/base/json.cpp caps both. Run as: cmake -DSRC=<source dir> -P this file.
file(GLOB_RECURSE sources ${SRC}/src/*.cpp ${SRC}/src/*.h ${SRC}/src/*.hpp)
set(allowed ${SRC}/src/base/json.cpp)
set(patterns
  "(json|Json|basic_json<[^>]*>)::(parse|sax_parse|accept)[ \t]*\\("
  "from_(cbor|msgpack|bson|ubjson|bjdata)[ \t]*\\("
  "parse_event_t"
  "json_sax"
  "detail::parser"
  "\"_json")
set(found "")
foreach(f ${sources})
  if(f IN_LIST allowed)
    continue()
  endif()
  file(READ ${f} text)
  string(REPLACE ";" "," text "${text}")
  foreach(p ${patterns})
    string(REGEX MATCHALL "[^\n]*${p}[^\n]*" hits "${text}")
    foreach(h ${hits})
      string(STRIP "${h}" h)
      file(RELATIVE_PATH rel ${SRC} ${f})
      string(APPEND found "  ${rel}: ${h}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "JSON text must be read through parse_strict, parse_lenient or parse_lenient_outermost "
                      "(base/json.h), not the library's own parser:\n${found}")
endif()
