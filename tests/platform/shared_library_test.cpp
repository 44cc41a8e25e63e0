#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/shared_library.h"

namespace quor::platform {
namespace {

// The C library is loaded in every process, so opening it only finds it.
constexpr const char* kLibc = "libc.so.6";

TEST(SharedLibrary, OpensOnceAndCallsAFunction) {
  const SharedLibrary& lib = open_shared_library(kLibc);
  EXPECT_EQ(&lib, &open_shared_library(kLibc));
  auto* length = shared_function<decltype(&std::strlen)>(lib, "strlen");
  EXPECT_EQ(length("four"), 4u);
}

TEST(SharedLibrary, FailuresNameTheLibraryAndTheSymbol) {
  struct Case {
    const char* library;
    const char* symbol;  // nullptr: opening the library is what fails
    std::string expected;
  };
  const Case cases[] = {
      {"libquor-no-such-library.so.1", nullptr, "cannot load libquor-no-such-library.so.1"},
      {kLibc, "quor_no_such_function", "libc.so.6 has no symbol quor_no_such_function"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    try {
      const SharedLibrary& lib = open_shared_library(c.library);
      lib.symbol(c.symbol);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  // A failed open is not remembered as open: the next attempt tries again and fails the same way.
  EXPECT_THROW(open_shared_library("libquor-no-such-library.so.1"), std::runtime_error);
}

}  // namespace
}  // namespace quor::platform
