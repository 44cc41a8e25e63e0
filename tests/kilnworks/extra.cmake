# Included by tests/CMakeLists.txt for test_kilnworks: libpng decodes the generated images.
pkg_check_modules(KILN_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(test_kilnworks PRIVATE PkgConfig::KILN_PNG)
