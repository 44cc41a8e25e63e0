// The main of every Windows test program: the tests that Wine cannot carry are left out by
// name (wine_skips.inc), each announced with its reason, and the rest run as usual.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct WineSkip {
  const char* test;  // "Suite.Name"
  const char* reason;
};

constexpr WineSkip kWineSkips[] = {
#include "wine_skips.inc"
};

bool exists(const std::string& name) {
  auto& unit = *::testing::UnitTest::GetInstance();
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const auto& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j)
      if (name == std::string(suite.name()) + "." + suite.GetTestInfo(j)->name()) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string filter = GTEST_FLAG_GET(filter);
  std::string negative;
  for (const WineSkip& s : kWineSkips) {
    if (!exists(s.test)) continue;
    std::printf("[ WINE SKIP ] %s: %s\n", s.test, s.reason);
    negative += (negative.empty() ? "" : ":") + std::string(s.test);
  }
  if (!negative.empty()) GTEST_FLAG_SET(filter, filter + (filter.find('-') == std::string::npos ? "-" : ":") + negative);
  return RUN_ALL_TESTS();
}
