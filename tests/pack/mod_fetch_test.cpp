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
// are fetched side by side. The ones that fail stay missing and stop nothing, and leave no
// temporary file behind.
TEST(ListedMods, AreFetchedSideBySideAndFailuresStayMissing) {
  testkit::FakeServer srv;
  testkit::TempDir dir;
  const fs::path mods_dir = dir.path() / "mods";  // beside it, the mods folder's lock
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
  // Another tool puts a jar under the listed name while it downloads: that one stays.
  srv.route("/taken.jar", [&](const testkit::FakeRequest&) {
    testkit::spit(mods_dir / "taken.jar", "theirs");
    return FakeResponse::bytes("ours");
  });
  mods.push_back({"taken.jar", "", 1, "modrinth", srv.url("/taken.jar")});
  want.push_back("taken.jar");
  fetch_listed_mods(mods_dir, mods, 0);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(testkit::listing(mods_dir), want);
  EXPECT_EQ(testkit::slurp(mods_dir / "m7.jar"), "jar 7");
  EXPECT_EQ(testkit::slurp(mods_dir / "taken.jar"), "theirs");
  EXPECT_GE(count.most(), 4);
}

}  // namespace
}  // namespace quor::pack
