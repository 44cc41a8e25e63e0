cmake_minimum_required(VERSION 3.20)
# Fails when a file outside the event table sends an event by name: every event goes out
# through base::emit or base::emit_for (base/event_table.h), so its name and payload are the
# ones declared in base/events.def and the page's event map written from it. A sink that wraps
# another (the launch's, which names the profile) forwards what it was given and is allowed.
# Run as: cmake -DSRC=<source dir> -P this file.
file(GLOB_RECURSE sources ${SRC}/src/*.cpp ${SRC}/src/*.h)
set(allowed ${SRC}/src/base/event_table.h ${SRC}/src/launch/progress.cpp)
set(found "")
foreach(f ${sources})
  if(f IN_LIST allowed)
    continue()
  endif()
  file(READ ${f} text)
  string(REPLACE ";" "," text "${text}")
  string(REGEX MATCHALL "[^\n]*(\\.|->)emit(_for)?[ \t]*\\([^\n]*" hits "${text}")
  foreach(h ${hits})
    string(STRIP "${h}" h)
    file(RELATIVE_PATH rel ${SRC} ${f})
    string(APPEND found "  ${rel}: ${h}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Events go out through base::emit<base::event::NAME> (base/event_table.h), declared in "
                      "src/base/events.def, not by name:\n${found}")
endif()
