# Included by tests/CMakeLists.txt for test_kilnworks: libpng decodes the generated images.
pkg_check_modules(KILN_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(test_kilnworks PRIVATE PkgConfig::KILN_PNG)

# The generator's Java output is parsed by the JDK's compiler front end (a small Java
# tool) over trees generated from the fixture documents by a test driver.
add_executable(kiln_generate ${CMAKE_CURRENT_LIST_DIR}/driver/kiln_generate.cpp)
target_link_libraries(kiln_generate PRIVATE quor_kilnworks)
add_dependencies(test_kilnworks kiln_generate)
find_package(Java COMPONENTS Development)
if(Java_JAVAC_EXECUTABLE)
  set(KILN_JAVA_CLASSES ${CMAKE_CURRENT_BINARY_DIR}/kiln_java_check)
  add_custom_command(OUTPUT ${KILN_JAVA_CLASSES}/JavaParseCheck.class
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KILN_JAVA_CLASSES}
    COMMAND ${Java_JAVAC_EXECUTABLE} -d ${KILN_JAVA_CLASSES} ${CMAKE_CURRENT_LIST_DIR}/java/JavaParseCheck.java
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/java/JavaParseCheck.java)
  add_custom_target(kiln_java_check DEPENDS ${KILN_JAVA_CLASSES}/JavaParseCheck.class)
  add_dependencies(test_kilnworks kiln_java_check)
  add_test(NAME kilnworks_generated_java_parses
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/java_parse_check.sh $<TARGET_FILE:kiln_generate> ${KILN_JAVA_CLASSES}
            ${CMAKE_CURRENT_LIST_DIR}/fixtures)
  set_tests_properties(kilnworks_generated_java_parses PROPERTIES LABELS kilnworks)
endif()
