# Included by tests/CMakeLists.txt for test_kilngen: libpng decodes the generated images.
pkg_check_modules(KILN_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(test_kilngen PRIVATE PkgConfig::KILN_PNG)

# Test drivers: one document into a tree, and the trees of the compile check.
add_executable(kiln_generate ${CMAKE_CURRENT_LIST_DIR}/driver/kiln_generate.cpp)
target_link_libraries(kiln_generate PRIVATE quor_kilngen)
add_executable(kiln_java_trees ${CMAKE_CURRENT_LIST_DIR}/driver/java_trees.cpp)
target_link_libraries(kiln_java_trees PRIVATE quor_kilngen)
add_dependencies(test_kilngen kiln_generate kiln_java_trees)

# The fixture documents are the studio's (tests/kilnworks/fixtures; its page tests read them too).
# The generated Java is compiled with javac against a compile-only stand-in of the Forge
# 1.20.1 / Minecraft 1.20.1 API (tests/javastubs/forge-1.20.1, listed in its api-surface.txt),
# for the golden trees, every fixture and a few hundred random documents per run, each tree
# in its own compiler run inside one JVM (driver/CompileEach.java).
find_program(KILN_JAVAC javac REQUIRED)
find_program(KILN_JAVA java REQUIRED)
set(KILN_STUBS_DIR ${CMAKE_SOURCE_DIR}/tests/javastubs/forge-1.20.1)
set(KILN_STUB_CLASSES ${CMAKE_CURRENT_BINARY_DIR}/kiln_forge_stubs)
file(GLOB_RECURSE KILN_STUB_SOURCES CONFIGURE_DEPENDS ${KILN_STUBS_DIR}/*.java)
add_custom_command(OUTPUT ${KILN_STUB_CLASSES}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KILN_STUB_CLASSES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KILN_STUB_CLASSES}
  COMMAND ${KILN_JAVAC} --release 17 -nowarn -encoding UTF-8 -d ${KILN_STUB_CLASSES} ${KILN_STUB_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${KILN_STUB_CLASSES}.stamp
  DEPENDS ${KILN_STUB_SOURCES})
add_custom_target(kiln_forge_stubs DEPENDS ${KILN_STUB_CLASSES}.stamp)
add_dependencies(test_kilngen kiln_forge_stubs)
add_test(NAME kilnworks_generated_java_compiles
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/java_compile_check.sh $<TARGET_FILE:kiln_java_trees> ${KILN_JAVA}
          ${KILN_STUB_CLASSES} ${CMAKE_CURRENT_LIST_DIR}/../kilnworks/fixtures 300)
# The driver compiles two trees at a time.
set_tests_properties(kilnworks_generated_java_compiles PROPERTIES LABELS kilngen TIMEOUT 900 PROCESSORS 2)

# Every key of a studio document the generator reads, for the studio's type check to hold
# against the page's document types (web/kilnworks/src/lib/project/generator-keys.ts).
add_executable(kiln_doc_keys ${CMAKE_CURRENT_LIST_DIR}/driver/doc_keys.cpp)
target_link_libraries(kiln_doc_keys PRIVATE quor_kilngen)
set(KILN_DOC_KEYS_TS ${CMAKE_SOURCE_DIR}/web/kilnworks/src/lib/project/generator-keys.generated.ts)
add_custom_target(kiln_doc_keys_ts COMMAND kiln_doc_keys ${KILN_DOC_KEYS_TS})
add_test(NAME kilnworks_generator_keys_generated COMMAND kiln_doc_keys --check ${KILN_DOC_KEYS_TS})
set_tests_properties(kilnworks_generator_keys_generated PROPERTIES LABELS "kilngen;web")

# Run's generator and the page's exports side by side: the same documents through both, every
# difference between Run's tree and the Forge export's stated with its reason in the test's
# table; on every loader, each document (fixtures and five random documents of each generator
# per loader) refused by both or compiled on both sides against the stand-ins, two trees at a
# time. A page test: instrumented trees leave it to the plain one.
if(NOT QUOR_SANITIZE)
  find_program(KILN_NPM npm REQUIRED)
  add_test(NAME kilnworks_generators_agree
    COMMAND ${KILN_NPM} exec --no -- vitest run src/lib/project/generators.test.ts
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/web/kilnworks)
  set_tests_properties(kilnworks_generators_agree PROPERTIES LABELS "kilngen;web" TIMEOUT 900 PROCESSORS 2
    ENVIRONMENT "KILN_GENERATE=$<TARGET_FILE:kiln_generate>;KILN_JAVA_TREES=$<TARGET_FILE:kiln_java_trees>")
  # The trees of the compile check's driver (golden, fixtures, 300 random documents), every id
  # each names read as the game reads it.
  add_test(NAME kilnworks_generated_ids_resolve
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/ids_check.sh $<TARGET_FILE:kiln_java_trees> ${KILN_NPM}
            ${CMAKE_SOURCE_DIR}/web/kilnworks ${CMAKE_CURRENT_LIST_DIR}/../kilnworks/fixtures 300)
  set_tests_properties(kilnworks_generated_ids_resolve PROPERTIES LABELS "kilngen;web" TIMEOUT 600)
endif()
