# Compiles every module meant to run on Windows to object files with the mingw-w64 cross
# compiler, so the Windows side is checked on every test run although it cannot run here.
# The files are compiled in parallel by a generated Ninja file in OUT, so a rerun compiles
# only what changed (header dependencies included).
#   cmake -DCXX=... -DNINJA=... -DJOBS=N -DSRC=<source dir> -DOUT=<folder>
#         -DMODULES=<m,m> -DINCLUDES=<dir,dir> [-DEXTRA=<file,file>] [-DLAUNCHER=ccache] -P windows_compile.cmake
# (lists separated by commas, which pass through a test's command line unchanged)
# Left out: the Linux files (*_linux.cpp, the GTK window in platform/gui) and the tools that
# run on the build machine only (the embedding and record-type generators).
set(host_only src/window/embed_tool.cpp src/core/records_ts.cpp)
foreach(list MODULES INCLUDES EXTRA)
  string(REPLACE "," ";" ${list} "${${list}}")
endforeach()

set(files ${EXTRA})
foreach(m ${MODULES})
  file(GLOB module_files ${SRC}/src/${m}/*.cpp)
  list(APPEND files ${module_files})
endforeach()
list(FILTER files EXCLUDE REGEX ".*_linux\\.cpp$")
foreach(f ${host_only})
  list(REMOVE_ITEM files ${SRC}/${f})
endforeach()

set(flags "-std=c++20 -Wall -Wextra -Wno-unused-parameter -DASIO_STANDALONE -DASIO_NO_DEPRECATED -DCURL_STATICLIB -DU_STATIC_IMPLEMENTATION -DLIBARCHIVE_STATIC -I${SRC}/src")
foreach(dir ${INCLUDES})
  string(APPEND flags " -I${dir}")
endforeach()
set(ninja "rule cxx\n  command = ${LAUNCHER} ${CXX} ${flags} -MD -MF $out.d -c $in -o $out\n  depfile = $out.d\n  deps = gcc\n  description = Windows object $in\n")
foreach(f ${files})
  file(RELATIVE_PATH rel ${SRC} ${f})
  if(rel MATCHES "^\\.\\.")  # a generated source from the build folder
    get_filename_component(rel ${f} NAME)
    set(rel generated/${rel})
  endif()
  string(REGEX REPLACE "\\.cpp$" ".obj" obj ${rel})
  string(APPEND ninja "build ${obj}: cxx ${f}\n")
endforeach()
file(MAKE_DIRECTORY ${OUT})
# Rewritten only when it changes, so Ninja's record of what is up to date stays valid.
set(old "")
if(EXISTS ${OUT}/build.ninja)
  file(READ ${OUT}/build.ninja old)
endif()
if(NOT old STREQUAL ninja)
  file(WRITE ${OUT}/build.ninja "${ninja}")
endif()

list(LENGTH files count)
message(STATUS "compiling ${count} files for Windows")
execute_process(COMMAND ${NINJA} -C ${OUT} -k 0 -j ${JOBS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Windows files that do not compile: see the errors above")
endif()
