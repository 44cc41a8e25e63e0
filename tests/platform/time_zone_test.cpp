#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os.h"

namespace quor::platform {
namespace {

// (offset from UTC, summer time) of a winter and a summer instant in the zone now in effect.
std::vector<std::pair<long, int>> local_offsets() {
  std::vector<std::pair<long, int>> out;
  for (std::time_t t : {std::time_t{1768435200}, std::time_t{1784073600}}) {
    ::tzset();
    std::tm tm{};
    ::localtime_r(&t, &tm);
    out.emplace_back(tm.tm_gmtoff, tm.tm_isdst);
  }
  return out;
}

// Naming the zone must not move any local time, and a zone the user named stays theirs.
TEST(TimeZone, NamingKeepsLocalTimesAndLeavesAGivenZoneAlone) {
  std::optional<std::string> before;
  if (const char* tz = std::getenv("TZ")) before = tz;
  ::unsetenv("TZ");
  const auto system = local_offsets();
  name_time_zone();
  std::error_code ec;
  if (std::filesystem::is_symlink("/etc/localtime", ec)) {
    EXPECT_NE(std::getenv("TZ"), nullptr);
  }
  EXPECT_EQ(local_offsets(), system);

  ::setenv("TZ", "Pacific/Chatham", 1);
  name_time_zone();
  EXPECT_STREQ(std::getenv("TZ"), "Pacific/Chatham");

  if (before)
    ::setenv("TZ", before->c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace quor::platform
