/*
 * Tests list_mods, which scans a profile's mods folder and adds details for jars the service
 * knows. The fixture writes two jars with the same bytes (one disabled), one jar the service does
 * not know and one that names its own icon. It also routes a hash look-up that maps the shared
 * SHA-1 to project P. Tests then vary the /v2/projects answer and check each entry's icon, mod_id,
 * name and sha1, plus which requests went out. A failed look-up or an unreachable service still
 * yields the plain scan.
 */
#include "modrinth/list.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/profiles.h"
#include "fake_modrinth.h"
#include "kit/temp_home.h"
#include "platform/hash.h"
#include "util/digest.h"

namespace quor::modrinth {
namespace {
namespace fs = std::filesystem;
using testkit::FakeResponse;

class ListMods : public ::testing::Test {
 protected:
  void SetUp() override {
    id = app::save_profile(app::default_profile()).id;
    dir = mods::profile_mods_dir(id);
    fs::create_directories(dir);
    // The empty name makes the listing fall back to the file name, giving "a" and "b".
    known = fake::jar_bytes("known", "");
    testkit::spit(dir / "a.jar", known);
    testkit::spit(dir / "b.jar.disabled", known);  // same bytes, same hash
    testkit::spit(dir / "c.jar", fake::jar_bytes("c", "Unknown To Modrinth"));
    testkit::spit(dir / "d.jar", testkit::make_zip({testkit::FixEntry::file("fabric.mod.json",
                                                                            R"({"id":"d","name":"With Icon","icon":"i.png"})"),
                                                    testkit::FixEntry::file("i.png", "PNG")}));
    // Only the shared hash maps to a project; c.jar's hash is absent from the answer.
    mr.srv.route("/v2/version_files",
                 FakeResponse::json(R"({")" + util::sha1_hex(known) + R"(":{"project_id":"P","id":"ignored"},"x":[]})"));
  }
  // Throws so that a missing entry fails the test instead of returning a dangling reference.
  const mods::InstalledMod& mod(const std::vector<mods::InstalledMod>& l, const std::string& f) {
    for (const auto& m : l)
      if (m.filename == f) return m;
    throw std::runtime_error("no " + f);
  }
  testkit::TempHome home;
  fake::FakeModrinth mr;
  std::string id, known;
  fs::path dir;
};

TEST_F(ListMods, KnownHashesGetTheProjectsIconAndSlug) {
  mr.srv.route("/v2/projects",
               FakeResponse::json(R"([{"id":"P","slug":"Known-Slug","title":"Title","icon_url":"https://cdn/i.png"}])"));
  auto list = list_mods(id);
  ASSERT_EQ(list.size(), 4u);
  for (const char* f : {"a.jar", "b.jar.disabled"}) {
    EXPECT_EQ(mod(list, f).icon, "https://cdn/i.png") << f;
    // mod_id becomes the project's slug in lower case: "Known-Slug" gives "known-slug".
    EXPECT_EQ(mod(list, f).mod_id, "known-slug") << f;
  }
  // The name stays the one from the metadata or, as here, the file name.
  EXPECT_EQ(mod(list, "a.jar").name, "a");
  EXPECT_EQ(mod(list, "b.jar.disabled").name, "b");
  {}
  EXPECT_EQ(mod(list, "c.jar").icon, std::nullopt);
  EXPECT_EQ(mod(list, "c.jar").name, "Unknown To Modrinth");
  // The jar with its own icon is not hashed, so its sha1 stays empty.
  EXPECT_EQ(mod(list, "d.jar").sha1, "");

  auto post = mr.srv.requests_to("/v2/version_files").at(0);
  std::string h = util::sha1_hex(known), hc = util::sha1_hex(testkit::slurp(dir / "c.jar"));
  Json body = Json::parse(post.body);
  EXPECT_EQ(post.body.rfind(R"({"algorithm":"sha1","hashes":[)", 0), 0u);
  EXPECT_EQ(body["hashes"].size(), 3u);  // a, b (same hash, kept twice) and c; d has an icon
  // The ids found are sent as a JSON array, with P named once.
  EXPECT_EQ(mr.srv.requests_to("/v2/projects").at(0).param("ids"), R"(["P"])");
}

TEST_F(ListMods, BrokenLookUpsLeaveTheScan) {
  struct Case {
    const char* what;
    FakeResponse projects;
  } cases[] = {
      {"not an array", FakeResponse::json(R"({"id":"P"})")},
      {"record without id", FakeResponse::json(R"([{"slug":"s"}])")},
      {"server error", FakeResponse::with_status(500)},
  };
  for (auto& c : cases) {
    mr.srv.route("/v2/projects", c.projects);
    auto list = list_mods(id);
    EXPECT_EQ(mod(list, "a.jar").icon, std::nullopt) << c.what;
    // On a broken look-up, mod_id stays the one from the jar's metadata.
    EXPECT_EQ(mod(list, "a.jar").mod_id, "known") << c.what;
  }
  // Pointing the endpoint at a closed port makes the service unreachable, and the scan still
  // returns all four jars.
  base::set_endpoint_override("modrinth", "http://127.0.0.1:" + std::to_string(testkit::closed_port()));
  auto offline = list_mods(id);
  EXPECT_EQ(offline.size(), 4u);
  EXPECT_EQ(mod(offline, "a.jar").name, "a");
}

// Without a digest nothing can be looked up: that listing shows the jars without hashes, and
// the next one, with the digest back, hashes them and asks, although no jar changed meanwhile.
TEST_F(ListMods, AListingThatCouldNotHashIsLookedUpAtTheNext) {
  mr.srv.route("/v2/projects",
               FakeResponse::json(R"([{"id":"P","slug":"known","title":"Title","icon_url":"https://cdn/i.png"}])"));
  // Written a minute ago: the list remembers only jars that have settled.
  for (const auto& e : fs::directory_iterator(dir))
    fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
  {
    // Digests stay unavailable only while this object lives.
    platform::ScopedHashUnavailable no_digest;
    auto list = list_mods(id);
    EXPECT_EQ(mod(list, "a.jar").sha1, "");
    EXPECT_EQ(mod(list, "a.jar").icon, std::nullopt);
    EXPECT_EQ(mr.srv.request_count(), 0u) << "a look-up without hashes";
  }
  auto list = list_mods(id);
  EXPECT_EQ(mod(list, "a.jar").sha1, util::sha1_hex(known));
  EXPECT_EQ(mod(list, "a.jar").icon, "https://cdn/i.png");
  // Exactly one hash look-up was sent across both listings, because the first listing sent none.
  EXPECT_EQ(mr.srv.requests_to("/v2/version_files").size(), 1u);
}

TEST_F(ListMods, OnlyIconsMeansNoRequest) {
  fs::remove(dir / "a.jar");
  fs::remove(dir / "b.jar.disabled");
  fs::remove(dir / "c.jar");
  // Only d.jar remains, and it has its own icon, so there is nothing to look up.
  EXPECT_EQ(list_mods(id).size(), 1u);
  EXPECT_EQ(mr.srv.request_count(), 0u);
  // An unknown profile gives an empty list instead of an error.
  EXPECT_TRUE(list_mods("unknown-profile").empty());
}

}  // namespace
}  // namespace quor::modrinth
