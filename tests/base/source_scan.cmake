cmake_minimum_required(VERSION 3.20)
# Fails naming every line of src/ that matches PATTERN, outside the files ALLOW names: the rules
# "only this file may do that" (the JSON reader alone parses, the event table alone sends) are
# each one such scan.
#   cmake -DSRC=<source dir> -DPATTERN=<regex> -DALLOW=<path,...> -DWHY=<text> -P this file
# PATTERN is matched within one line; ALLOW holds paths relative to SRC, separated by commas;
# WHY opens the failure message, which then lists "file: line" for each hit.
foreach(v SRC PATTERN WHY)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "source_scan.cmake needs -D${v}")
  endif()
endforeach()
file(GLOB_RECURSE sources ${SRC}/src/*.cpp ${SRC}/src/*.h ${SRC}/src/*.hpp)
string(REPLACE "," ";" allow "${ALLOW}")
list(TRANSFORM allow PREPEND "${SRC}/")
set(found "")
foreach(f ${sources})
  if(f IN_LIST allow)
    continue()
  endif()
  file(READ ${f} text)
  string(REPLACE ";" "," text "${text}")
  string(REGEX MATCHALL "[^\n]*(${PATTERN})[^\n]*" hits "${text}")
  foreach(h ${hits})
    string(STRIP "${h}" h)
    file(RELATIVE_PATH rel ${SRC} ${f})
    string(APPEND found "  ${rel}: ${h}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${WHY}:\n${found}")
endif()
