#include "pack/mod_fetch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/fake_server.h"
#include "kit/in_flight.h"
#include "kit/temp_home.h"
#include "util/digest.h"

namespace quor::pack {
namespace {
namespace fs = std::filesystem;
using testkit::FakeResponse;

// Every file takes a while to answer: the listed mods overlap at the server only when they
// are fetched side by side. The ones that fail stay missing and stop nothing.
TEST(ListedMods, AreFetchedSideBySideAndFailuresStayMissing) {
  testkit::FakeServer srv;
  testkit::TempDir dir;
  testkit::InFlight count(std::chrono::milliseconds(100));
  std::vector<ModEntry> mods;
  std::vector<std::string> want;
  for (int i = 0; i < 16; ++i) {
    std::string name = "m" + std::to_string(i) + ".jar", bytes = "jar " + std::to_string(i);
    srv.route("/" + name, count.counting(FakeResponse::bytes(bytes)));
    bool broken = i % 5 == 0;  // a digest that does not match
    mods.push_back({name, broken ? util::sha1_hex("other") : util::sha1_hex(bytes), 1, "modrinth", srv.url("/" + name)});
    if (!broken) want.push_back(name);
  }
  mods.push_back({"missing.jar", "", 1, "modrinth", srv.url("/nothing-here")});
  fetch_listed_mods(dir.path(), mods, 0);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(testkit::listing(dir.path()), want);
  EXPECT_EQ(testkit::slurp(dir.path() / "m7.jar"), "jar 7");
  EXPECT_GE(count.most(), 4);
}

}  // namespace
}  // namespace quor::pack
