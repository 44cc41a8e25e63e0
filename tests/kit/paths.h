#pragma once
// The checkout and the build folder, where the tests find their fixtures and the programs they
// start. Every test object is compiled with this header in front (tests/kit/CMakeLists.txt)
// and only paths.cpp holds the folders themselves: a folder compiled into each object would
// make every test object of a fresh clone miss the compiler cache, since its text would differ
// from the same object compiled in another clone.
namespace quor::testkit {
const char* source_dir();
const char* build_dir();
}  // namespace quor::testkit

#define QUOR_SOURCE_DIR (::quor::testkit::source_dir())
#define QUOR_BUILD_DIR (::quor::testkit::build_dir())
