/*
 * Exercises single-mod installation: choosing a file from the project's listing, downloading it,
 * checking its digest and placing it in the profile's mods folder. Before each test the Install
 * fixture stores a key and saves a default profile. install() runs the coroutine, returns its
 * error text (empty on success) and keeps the installed file name in answer. Listings come from
 * FakeCurseForge::answer and downloads from its CDN.
 */
#include "curseforge/install.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/profiles.h"
#include "fake_curseforge.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "mods/scan.h"

namespace quor::curseforge {
namespace {
namespace fs = std::filesystem;
using fake::FakeCurseForge;
using fake::file_record;
using fake::run;
using testkit::error_of;
using testkit::FakeResponse;

using testkit::listing;

// The first file wins whose gameVersions hold the exact version and the loader label without ASCII
// case; an empty version or no label drops that filter, and the helper maps no match to 0. For
// 1.20.1 with Forge, file 1 lists Fabric and fails, while file 2 lists forge and is picked.
TEST(CurseforgePick, FirstFileThatListsVersionAndLoader) {
  auto file = [](int64_t id, std::vector<std::string> v) {
    CfFile f;
    f.id = id;
    f.gameVersions = std::move(v);
    return f;
  };
  std::vector<CfFile> files = {file(1, {"1.20.1", "Fabric"}), file(2, {"1.20.1", "forge"}), file(3, {"1.19", "Forge"})};
  auto id = [&](std::string_view v, std::optional<std::string> label) {
    auto f = pick_curseforge_file(files, v, label);
    return f ? f->id : 0;
  };
  EXPECT_EQ(id("1.20.1", "Forge"), 2) << "the label is compared without ASCII case";
  EXPECT_EQ(id("", std::nullopt), 1);
  EXPECT_EQ(id("", "FORGE"), 2);
  EXPECT_EQ(id("1.19", std::nullopt), 3);
  EXPECT_EQ(id("1.19", "Fabric"), 0);
  EXPECT_EQ(id("1.20", std::nullopt), 0) << "versions match exactly";
  EXPECT_EQ(id("1.20.1", "NeoForge"), 0);
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::set_key("key");
    id = app::save_profile(app::default_profile()).id;
    mods = mods::profile_mods_dir(id);
  }
  std::string install(const std::string& project, const std::string& loader = "fabric",
                      const std::string& version = "1.20.1", std::string profile = "") {
    // An empty profile argument means the fixture's saved profile.
    return error_of([&] { answer = run(curseforge_install(profile.empty() ? id : profile, project, loader, version)); });
  }
  void files(const std::string& project, const Json& list) { cf.answer("/mods/" + project + "/files", list); }
  testkit::TempHome home;
  FakeCurseForge cf;
  fake::RecordingClock clock;
  std::string id;
  fs::path mods;
  std::string answer;
};

// The Forge-only file 10 is passed over. sodium-0.4.jar, which holds the same mod id, is removed,
// while other.jar stays. Fabric becomes modLoaderType 4 in the listing query.
TEST_F(Install, ChoosesTheFittingFileChecksItAndReplacesOlderCopies) {
  auto old_jar = fake::jar_bytes("sodium");
  fs::create_directories(mods);
  testkit::spit(mods / "sodium-0.4.jar", old_jar);
  testkit::spit(mods / "other.jar", fake::jar_bytes("other"));
  auto bytes = fake::jar_bytes("sodium");
  files("394468", Json::array({file_record(10, "sodium-forge.jar", "x", {"1.20.1", "Forge"}, cf.serve("f", "x")),
                               file_record(11, "sodium-0.5.jar", bytes, {"1.20.1", "fabric"}, cf.serve("s", bytes))}));
  EXPECT_EQ(install("394468"), "");
  EXPECT_EQ(answer, "sodium-0.5.jar");
  EXPECT_EQ(listing(mods), (std::vector<std::string>{"other.jar", "sodium-0.5.jar"}));
  EXPECT_EQ(testkit::slurp(mods / "sodium-0.5.jar"), bytes);
  EXPECT_EQ(cf.api.requests().at(0).query, "pageSize=50&gameVersion=1.20.1&modLoaderType=4");
}

// With loader vanilla and no version nothing is filtered, so a.jar is picked. Its SHA-1 mismatch
// names the target path and the expected digest, and no file remains; project 6 checks the MD5
// path the same way.
TEST_F(Install, DigestMismatchKeepsNothing) {
  files("5", Json::array({file_record(1, "a.jar", "real", {}, cf.serve("a", "tampered"), "sha1"),
                          file_record(2, "b.jar", "real", {}, cf.serve("b", "tampered"), "md5")}));
  auto err = install("5", "vanilla", "");
  EXPECT_EQ(err.rfind("Hash-Verifikation fehlgeschlagen fuer ", 0), 0u) << err;
  EXPECT_NE(err.find(base::path_utf8(mods / "a.jar") + " (erwartet " + util::sha1_hex("real")), std::string::npos) << err;
  EXPECT_TRUE(listing(mods).empty());
  files("6", Json::array({file_record(2, "b.jar", "real", {}, cf.serve("b", "tampered"), "md5")}));
  EXPECT_NE(install("6", "vanilla", "").find("(erwartet " + util::md5_hex("real")), std::string::npos);
  EXPECT_TRUE(listing(mods).empty());
}

// A listing without a matching file, or an empty one, gives the not-found error. Without
// downloadUrl the download-url endpoint is asked: an empty object means no automatic download,
// null data is a decode error, and only a string address leads to a download.
TEST_F(Install, NoFileOrNoAddress) {
  files("1", Json::array({file_record(1, "a.jar", "", {"1.19"}, "")}));
  EXPECT_EQ(install("1"), "Nicht gefunden: Keine passende CurseForge-Datei für Loader/Version");
  files("2", Json::array());
  EXPECT_EQ(install("2"), "Nicht gefunden: Keine passende CurseForge-Datei für Loader/Version");

  auto bytes = fake::jar_bytes("a");
  files("3", Json::array({file_record(7, "a.jar", bytes, {}, "")}));
  cf.api.route("/v1/mods/3/files/7/download-url", FakeResponse::json("{}"));
  EXPECT_EQ(install("3", "vanilla", ""), "Dieser Mod erlaubt keinen automatischen Download (CurseForge)");
  cf.api.route("/v1/mods/3/files/7/download-url", FakeResponse::json(R"({"data":null})"));
  EXPECT_EQ(install("3", "vanilla", "").rfind("HTTP-Fehler: error decoding response body", 0), 0u);
  EXPECT_FALSE(fs::exists(mods / "a.jar"));

  cf.api.route("/v1/mods/3/files/7/download-url", FakeResponse::json(to_compact(Json{{"data", cf.serve("a", bytes)}})));
  EXPECT_EQ(install("3", "vanilla", ""), "");
  EXPECT_EQ(testkit::slurp(mods / "a.jar"), bytes);
}

// Names that would leave the folder, use a reserved device name, contain a double dot or are empty
// are refused before any CDN request, so the mods folder is never created.
TEST_F(Install, HostileNamesAndIdsWriteNothing) {
  for (const char* name : {"..\\evil.jar", "../evil.jar", "/abs.jar", "C:evil.jar", "a/b.jar", "nul.jar", "x..jar", ""}) {
    files("1", Json::array({file_record(1, name, "x", {}, cf.serve("x", "x"), "none")}));
    EXPECT_EQ(install("1", "vanilla", ""), "Nicht gefunden: Ungültiger Dateiname") << name;
  }
  EXPECT_EQ(cf.cdn.request_count(), 0u);
  EXPECT_FALSE(fs::exists(mods));

  cf.api.clear_log();
  // The project id is percent-encoded as one path segment: the first 32 characters are /v1/mods/
  // plus the 23 encoded characters, and .. becomes %2E%2E.
  install("../../x?y=1#z");
  EXPECT_EQ(cf.api.requests().at(0).target.substr(0, 32), "/v1/mods/..%2F..%2Fx%3Fy%3D1%23z");
  install("..");
  EXPECT_EQ(cf.api.requests().at(1).target.rfind("/v1/mods/%2E%2E/files?", 0), 0u);
}

// An empty key and a key with a line break both fail before any request. Afterwards 403 and 429
// are retried after 500 and 1000 ms until the listing arrives.
TEST_F(Install, KeyChecksAndThrottling) {
  fake::set_key("");
  EXPECT_EQ(install("1"), "Kein CurseForge-API-Key hinterlegt („curseforge_api_key“ in config.json).");
  fake::set_key("k\ny");
  EXPECT_EQ(install("1"), "Request nicht klonbar");
  EXPECT_EQ(cf.api.request_count(), 0u);

  fake::set_key("k");
  auto bytes = fake::jar_bytes("t");
  cf.api.script("/v1/mods/1/files",
                {FakeResponse::with_status(403), FakeResponse::with_status(429),
                 FakeResponse::json(to_compact(Json{{"data", {file_record(1, "t.jar", bytes, {}, cf.serve("t", bytes))}}}))});
  EXPECT_EQ(install("1", "vanilla", ""), "");
  EXPECT_EQ(clock.waits(), (std::vector<long>{500, 1000}));
}

// A profile id with no saved profile still installs into the mods directory of its instance
// folder.
TEST_F(Install, UnknownProfileInstallsIntoItsFolder) {
  auto bytes = fake::jar_bytes("u");
  files("1", Json::array({file_record(1, "u.jar", bytes, {}, cf.serve("u", bytes))}));
  EXPECT_EQ(install("1", "vanilla", "", "no-such-profile"), "");
  EXPECT_TRUE(fs::exists(app::instance_dir("no-such-profile") / "mods" / "u.jar"));
}

}  // namespace
}  // namespace quor::curseforge
