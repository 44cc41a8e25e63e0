# Compiles the Windows files of the platform layer (and the Windows credential store) to
# object files with the mingw-w64 cross compiler, so the Windows layer is checked on every
# test run although it cannot run here.
#   cmake -DCXX=... -DSRC=<source dir> -DOUT=<folder> -DINCLUDES=<dir;dir> -P windows_compile.cmake
file(GLOB files ${SRC}/src/platform/*.cpp)
list(FILTER files EXCLUDE REGEX ".*_linux\\.cpp$")
list(APPEND files ${SRC}/src/auth/token_store_windows.cpp)
file(MAKE_DIRECTORY ${OUT})
set(flags -std=c++20 -Wall -Wextra -Wno-unused-parameter -DASIO_STANDALONE -DASIO_NO_DEPRECATED -I${SRC}/src)
foreach(dir ${INCLUDES})
  list(APPEND flags -I${dir})
endforeach()
set(failed "")
foreach(f ${files})
  get_filename_component(name ${f} NAME_WE)
  execute_process(COMMAND ${CXX} ${flags} -c ${f} -o ${OUT}/${name}.obj
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(STATUS "compiled for Windows: ${f}")
  else()
    message("${out}${err}")
    list(APPEND failed ${f})
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "Windows files that do not compile: ${failed}")
endif()
