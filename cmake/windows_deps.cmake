# The libraries of the Windows build, from the cross-built prefix (scripts/mingw-deps.sh) and
# the mingw-w64 system folder, as the same imported targets the Linux build gets from its
# package finders. Everything is static. TLS is Schannel's and digests CNG's, so no OpenSSL.

function(quor_static_lib target)
  cmake_parse_arguments(A "" "" "NAMES;HEADER;LINK" ${ARGN})
  set(libs "")
  foreach(n ${A_NAMES})
    find_library(QUOR_LIB_${n} NAMES lib${n}.a ${n} REQUIRED)
    list(APPEND libs ${QUOR_LIB_${n}})
  endforeach()
  find_path(QUOR_INC_${target} ${A_HEADER} REQUIRED)
  string(REPLACE "::" "_" plain ${target})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${QUOR_INC_${target}}
    INTERFACE_LINK_LIBRARIES "${libs};${A_LINK}")
endfunction()

# Debian's libz-mingw-w64-dev has an import library too; the static one is wanted.
find_library(ZLIB_LIBRARY NAMES libz.a REQUIRED)
find_package(ZLIB REQUIRED)
quor_static_lib(QUOR::zstd NAMES zstd HEADER zstd.h)
quor_static_lib(PkgConfig::BROTLI NAMES brotlienc-static brotlidec-static brotlicommon-static HEADER brotli/decode.h)
quor_static_lib(CURL::libcurl NAMES curl nghttp2 HEADER curl/curl.h
  LINK "PkgConfig::BROTLI;QUOR::zstd;ZLIB::ZLIB;ws2_32;crypt32;secur32;bcrypt;iphlpapi;wldap32;normaliz;advapi32")
quor_static_lib(PkgConfig::LIBARCHIVE NAMES archive_static lzma bz2 HEADER archive.h LINK "QUOR::zstd;ZLIB::ZLIB;bcrypt;advapi32")
# Only ICU's common library is built and used (scripts/mingw-deps.sh), with its data.
quor_static_lib(ICU::uc NAMES sicuuc sicudt HEADER unicode/uchar.h)
# zstd and zlib serve curl and libarchive, and a static link resolves left to right: they are
# also named last on every link line, after whichever of the two came last.
set(CMAKE_CXX_STANDARD_LIBRARIES "${QUOR_LIB_zstd} ${ZLIB_LIBRARY} ${CMAKE_CXX_STANDARD_LIBRARIES}")
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB NGHTTP2_STATICLIB)
set_property(TARGET PkgConfig::LIBARCHIVE APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS LIBARCHIVE_STATIC)
set_property(TARGET ICU::uc APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS U_STATIC_IMPLEMENTATION)

# The build tools (the byte-table writer, the companion jar) run on the build machine: a cross
# build takes them, and the front ends' pages, from a host build of the same tree.
set(QUOR_HOST_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH "A host build of this tree (for its build tools)")
add_executable(quor_embed IMPORTED GLOBAL)
set_target_properties(quor_embed PROPERTIES IMPORTED_LOCATION ${QUOR_HOST_BUILD}/src/window/quor_embed)

# Header-only libraries are the host's (they carry no compiled code), linked one by one into
# a folder of their own so no other host header reaches the cross build.
set(QUOR_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${QUOR_HOST_HEADERS})
foreach(h nlohmann asio asio.hpp httplib.h gtest gmock)
  foreach(dir /usr/include /usr/src/googletest/googletest/include /usr/src/googletest/googlemock/include)
    if(EXISTS ${dir}/${h} AND NOT EXISTS ${QUOR_HOST_HEADERS}/${h})
      file(CREATE_LINK ${dir}/${h} ${QUOR_HOST_HEADERS}/${h} SYMBOLIC)
    endif()
  endforeach()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${QUOR_HOST_HEADERS})
include_directories(SYSTEM ${QUOR_HOST_HEADERS})
# Debian's cpp-httplib header declares only; its code is the cross-built library. Only the
# Windows tests' fake servers use it; `quorctl serve` has its own server on asio.
find_library(QUOR_LIB_cpp_httplib NAMES libcpp-httplib.a REQUIRED)
add_library(PkgConfig::QUORCTL_HTTPLIB INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::QUORCTL_HTTPLIB PROPERTIES INTERFACE_LINK_LIBRARIES "${QUOR_LIB_cpp_httplib};ws2_32;crypt32")

# Built programs run under Wine with a prefix of this build folder's own (made once here, so
# parallel first runs do not race to create it); no display is needed.
find_program(QUOR_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(QUOR_WINE)
  set(QUOR_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  file(WRITE ${CMAKE_BINARY_DIR}/wine-run
    "#!/bin/sh\nexport WINEPREFIX='${QUOR_WINEPREFIX}' WINEDEBUG=-all DISPLAY=\nexec '${QUOR_WINE}' \"$@\"\n")
  file(CHMOD ${CMAKE_BINARY_DIR}/wine-run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
  if(NOT EXISTS ${QUOR_WINEPREFIX}/system.reg)
    message(STATUS "Making the Wine prefix ${QUOR_WINEPREFIX}")
    execute_process(COMMAND ${CMAKE_BINARY_DIR}/wine-run wineboot --init)
  endif()
endif()
