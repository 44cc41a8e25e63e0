# quor_test_paths(TARGET PUBLIC|PRIVATE): the objects of TARGET (and, with PUBLIC, of whatever
# links it) see QUOR_SOURCE_DIR and QUOR_BUILD_DIR through tests/kit/paths.h, put in front of
# each; TARGET must hold tests/kit/paths.cpp, the one object compiled with the folders. A folder
# passed to every object as a definition would make each test object of a fresh clone miss the
# compiler cache. paths.cpp stays out of unity units, or the files beside it would miss with it.
function(quor_test_paths target scope)
  set(kit ${CMAKE_SOURCE_DIR}/tests/kit)
  target_compile_options(${target} ${scope} "SHELL:-include ${kit}/paths.h")
  set_source_files_properties(${kit}/paths.cpp PROPERTIES
    COMPILE_DEFINITIONS "QUOR_KIT_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\";QUOR_KIT_BUILD_DIR=\"${CMAKE_BINARY_DIR}\""
    SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
