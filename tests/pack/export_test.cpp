#include "pack/export.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/profiles.h"
#include "base/endpoints.h"
#include "kit/fake_server.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "pack_fixture.h"
#include "util/archive.h"
#include "util/digest.h"

namespace quor::pack {
namespace {

namespace fs = std::filesystem;
using testkit::FakeResponse;
using testkit::slurp;
using testkit::spit;

// A profile with an instance folder, and a fake Modrinth that knows the jars it is told of.
class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    auto p = app::default_profile();
    p.name = "Welt";
    p.play_seconds = 42;
    profile = app::save_profile(p);
    instance = app::instance_dir(profile.id);
    base::set_endpoint_override("modrinth", srv.base_url());
    srv.route("/v2/version_files", [this](const testkit::FakeRequest& r) {
      Json answer = Json::object();
      Json req = Json::parse(r.body);
      for (const auto& h : req["hashes"])
        if (known.count(h)) answer[h.get<std::string>()] = known[h];
      return FakeResponse::json(to_compact(answer));
    });
  }
  void TearDown() override { base::set_endpoint_override("modrinth", ""); }

  // Modrinth lists `bytes` as a version whose file (with another jar first) is `url`.
  void knows(const std::string& bytes, const std::string& url) {
    std::string sha1 = util::sha1_hex(bytes);
    known[sha1] = {{"id", "v"},
                   {"project_id", "p"},
                   {"name", "n"},
                   {"version_number", "1"},
                   {"files", Json::array({Json{{"url", "https://cdn/other.jar"},
                                               {"filename", "other.jar"},
                                               {"hashes", {{"sha1", std::string(40, '0')}}},
                                               {"primary", true}},
                                          Json{{"url", url}, {"filename", "x.jar"}, {"hashes", Json::object()}}})}};
    // Modrinth may answer in capitals; the match ignores case.
    std::string upper = sha1;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    known[sha1]["files"][1]["hashes"]["sha1"] = upper;
  }

  std::string export_to(const std::string& name) { return export_profile(profile.id, (home.path() / name).string()); }

  testkit::TempHome home;
  testkit::FakeServer srv;
  std::map<std::string, Json> known;
  app::Profile profile;
  fs::path instance;
};

TEST_F(Export, EntryOrderLayoutAndWhatIsLeftOut) {
  spit(instance / "mods" / "known.jar", "known-bytes");
  spit(instance / "mods" / "twin.jar", "known-bytes");
  spit(instance / "mods" / "LOUD.JAR", "loud");
  spit(instance / "mods" / "off.jar.disabled", "off");
  spit(instance / "mods" / "sub" / "known.jar", "nested");
  spit(instance / "config" / "a" / "b.txt", "deep");
  spit(instance / ".quorlauncher-sync.json", "{}");
  spit(instance / "config" / ".quorlauncher-sync.json", "kept");
  for (const char* lock : {".quorlauncher-sync.json.lock", ".quorlauncher-mods.lock"}) spit(instance / lock, "");
  knows("known-bytes", "https://cdn/known.jar");

  auto dest = export_to("p.quorpack");
  EXPECT_EQ(dest, (home.path() / "p.quorpack").string());
  auto entries = util::zip_list(util::ZipSource::file(dest));
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "quorprofile.json");
  EXPECT_EQ(entries[1].name, "modlist.json");
  std::set<std::string> rest;
  for (size_t i = 2; i < entries.size(); ++i) rest.insert(entries[i].name);
  EXPECT_EQ(rest, (std::set<std::string>{"instance/mods/", "instance/mods/LOUD.JAR", "instance/mods/off.jar.disabled",
                                         "instance/mods/sub/", "instance/mods/sub/known.jar", "instance/config/",
                                         "instance/config/a/", "instance/config/a/b.txt",
                                         "instance/config/.quorlauncher-sync.json"}));

  auto src = util::ZipSource::file(dest);
  EXPECT_EQ(*util::zip_read_entry(src, "quorprofile.json"), to_pretty(app::profile_to_json(profile)));
  auto mods = read_modlist(*util::zip_read_entry(src, "modlist.json"));
  std::map<std::string, ModEntry> by_name;
  for (auto& m : mods) by_name[m.filename] = m;
  EXPECT_EQ(by_name.size(), 3u);  // the disabled jar is not listed
  for (const char* n : {"known.jar", "twin.jar"}) {
    EXPECT_EQ(by_name[n].source, "modrinth") << n;
    EXPECT_EQ(by_name[n].url, "https://cdn/known.jar") << n;
    EXPECT_EQ(by_name[n].size, 11u);
  }
  EXPECT_EQ(by_name["LOUD.JAR"].source, "bundled");
  EXPECT_EQ(by_name["LOUD.JAR"].sha1, util::sha1_hex("loud"));
  EXPECT_EQ(by_name["LOUD.JAR"].url, "");
  EXPECT_EQ(srv.requests_to("/v2/version_files").size(), 1u);
}

// Folder entries have no content to compress; the archive library stores them, as zip tools do.
TEST_F(Export, FilesDeflatedAndOneSharedTime) {
  spit(instance / "options.txt", std::string(5000, 'a'));
  fs::create_directories(instance / "empty");
  auto dest = export_to("p.zip");
  // zipinfo is not needed: the local headers hold method and DOS time at fixed offsets.
  std::string bytes = slurp(dest);
  std::set<std::string> stamps;
  size_t count = 0;
  for (size_t at = bytes.find("PK\x03\x04"); at != std::string::npos; at = bytes.find("PK\x03\x04", at + 4)) {
    uint16_t name_len = static_cast<uint8_t>(bytes[at + 26]) | static_cast<uint8_t>(bytes[at + 27]) << 8;
    bool folder = bytes[at + 30 + name_len - 1] == '/';
    EXPECT_EQ(bytes.substr(at + 8, 2), std::string(folder ? "\x00\x00" : "\x08\x00", 2)) << "entry " << count;
    stamps.insert(bytes.substr(at + 10, 4));
    ++count;
  }
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(stamps.size(), 1u);
  EXPECT_LT(bytes.size(), 5000u);
}

TEST_F(Export, WithoutInstanceOrModrinthStillWritesAPack) {
  base::set_endpoint_override("modrinth", "http://127.0.0.1:" + std::to_string(testkit::closed_port()));
  auto bare = util::zip_list(util::ZipSource::file(export_to("bare.zip")));
  ASSERT_EQ(bare.size(), 2u);
  EXPECT_EQ(*util::zip_read_entry(util::ZipSource::file(home.path() / "bare.zip"), "modlist.json"), "{\n  \"mods\": []\n}");

  spit(instance / "mods" / "known.jar", "known-bytes");
  knows("known-bytes", "https://cdn/known.jar");
  auto dest = export_to("offline.zip");
  auto mods = read_modlist(*util::zip_read_entry(util::ZipSource::file(dest), "modlist.json"));
  ASSERT_EQ(mods.size(), 1u);
  EXPECT_EQ(mods[0].source, "bundled");
  EXPECT_TRUE(util::zip_read_entry(util::ZipSource::file(dest), "instance/mods/known.jar"));
}

TEST_F(Export, LinksAreNeitherFollowedNorStored) {
  testkit::TempDir outside;
  spit(outside.path() / "secret.txt", "secret");
  spit(outside.path() / "jar.jar", "jar");
  spit(instance / "keep.txt", "k");
  fs::create_directories(instance / "mods");
  fs::create_symlink(outside.path() / "secret.txt", instance / "secret-link.txt");
  fs::create_directory_symlink(outside.path(), instance / "dir-link");
  fs::create_symlink(outside.path() / "jar.jar", instance / "mods" / "linked.jar");
  auto dest = export_to("p.zip");
  std::vector<std::string> got;
  for (auto& e : util::zip_list(util::ZipSource::file(dest))) got.push_back(e.name);
  EXPECT_EQ(got, (std::vector<std::string>{"quorprofile.json", "modlist.json", "instance/keep.txt", "instance/mods/"}))
      << ::testing::PrintToString(got);
  EXPECT_EQ(read_modlist(*util::zip_read_entry(util::ZipSource::file(dest), "modlist.json")).size(), 0u);
}

TEST_F(Export, AFailedExportLeavesNoPackUnderTheNameAndNoTemporaryFile) {
  spit(instance / "a.txt", "a");
  // A folder under the chosen name makes the final rename fail after the whole pack was written.
  fs::create_directories(home.path() / "out" / "taken.zip");
  auto err = testkit::error_of([&] { export_profile(profile.id, (home.path() / "out" / "taken.zip").string()); });
  EXPECT_TRUE(err.starts_with("IO-Fehler: ")) << err;
  EXPECT_TRUE(fs::is_directory(home.path() / "out" / "taken.zip"));
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path() / "out"), fs::directory_iterator()), 1);

  // An older pack under the name stays whole when the export fails before the rename.
  spit(home.path() / "old.zip", "old pack");
  err = testkit::error_of([&] { export_profile("no-such-profile", (home.path() / "old.zip").string()); });
  EXPECT_TRUE(err.starts_with("Nicht gefunden: ")) << err;
  EXPECT_EQ(slurp(home.path() / "old.zip"), "old pack");
  err = testkit::error_of([&] { export_profile(profile.id, (home.path() / "missing" / "p.zip").string()); });
  EXPECT_TRUE(err.starts_with("IO-Fehler: ")) << err;
}

// A pack goes to a full path, and never over the launcher's own files: profiles.json once
// became a zip. Inside the profile's instance folder a pack may go (see below).
TEST_F(Export, DestinationsThatAreNoPlaceForAPack) {
  const fs::path data = home.data();
  const std::string list = slurp(app::profiles_path());
  const std::string relative = "IO-Fehler: Zielpfad ist kein vollständiger Pfad: ";
  const std::string own = "IO-Fehler: Zielpfad ist eine Datei des Launchers: ";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pack.quorpack", relative + "pack.quorpack"},
      {"C:name.quorpack", relative + "C:name.quorpack"},
      {"", relative},
      {(data / "profiles.json").string(), own + (data / "profiles.json").string()},
      {(data / "x" / ".." / "config.json").string(), own + (data / "x" / ".." / "config.json").string()},
      {(data / "versions" / "p.zip").string(), own + (data / "versions" / "p.zip").string()},
      {(data / "instances" / "p.zip").string(), own + (data / "instances" / "p.zip").string()},
      {(instance / ".quorlauncher-sync.json").string(), own + (instance / ".quorlauncher-sync.json").string()},
      {(instance / ".quorlauncher-mods.lock").string(), own + (instance / ".quorlauncher-mods.lock").string()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(testkit::error_of([&] { export_profile(profile.id, c.first); }), c.second) << c.first;
  EXPECT_EQ(slurp(app::profiles_path()), list);
  EXPECT_FALSE(fs::exists(data / "versions" / "p.zip"));
}

// Players move an instance (or the versions, or the profile list) to another drive and link
// it back. The launcher's files are known by what they are, not by their path's text: a pack
// goes neither over them through the link nor at the place the link leads to.
TEST_F(Export, FilesOfTheLauncherBehindALinkAreNoPlaceForAPack) {
  testkit::TempDir elsewhere;
  const fs::path moved = elsewhere.path() / "Welt";
  const std::string record = R"({"managed":["a.jar"]})";
  spit(moved / ".quorlauncher-sync.json", record);
  spit(moved / ".quorlauncher-mods.lock", "");
  fs::create_directories(instance.parent_path());
  fs::create_directory_symlink(moved, instance);
  fs::create_directories(elsewhere.path() / "versions");
  fs::create_directory_symlink(elsewhere.path() / "versions", home.data() / "versions");
  fs::rename(app::profiles_path(), elsewhere.path() / "profiles.json");
  fs::create_symlink(elsewhere.path() / "profiles.json", app::profiles_path());
  const std::string list = slurp(app::profiles_path());

  const std::string own = "IO-Fehler: Zielpfad ist eine Datei des Launchers: ";
  for (const fs::path& dest :
       {instance / ".quorlauncher-sync.json", moved / ".quorlauncher-sync.json", moved / ".quorlauncher-mods.lock",
        moved / ".quorlauncher-sync.json.lock", elsewhere.path() / "versions" / "p.zip", elsewhere.path() / "profiles.json"})
    EXPECT_EQ(testkit::error_of([&] { export_profile(profile.id, dest.string()); }), own + dest.string()) << dest;
  EXPECT_EQ(slurp(moved / ".quorlauncher-sync.json"), record);
  EXPECT_EQ(slurp(app::profiles_path()), list);
  EXPECT_FALSE(fs::exists(moved / ".quorlauncher-sync.json.lock"));

  // The instance itself still takes a pack, through the link or at its place.
  for (const fs::path& dest : {instance / "backup.quorpack", moved / "second.quorpack", elsewhere.path() / "p.quorpack"})
    EXPECT_EQ(export_profile(profile.id, dest.string()), dest.string());
}

TEST_F(Export, APackSavedInsideTheInstanceDoesNotPackItself) {
  spit(instance / "a.txt", "a");
  auto dest = export_profile(profile.id, (instance / "self.zip").string());
  std::vector<std::string> got;
  for (auto& e : util::zip_list(util::ZipSource::file(dest))) got.push_back(e.name);
  EXPECT_EQ(got, (std::vector<std::string>{"quorprofile.json", "modlist.json", "instance/a.txt"}));
}

// A pack whose names Windows cannot hold, or whose files differ only in letter case, is
// written whole, and the export names the entries an import on Windows would leave out.
TEST_F(Export, NamesThePackEntriesWindowsCouldNotRestore) {
  for (const char* rel : {"saves/Base: Part 2/level.dat", "config/odd?.cfg", "config/end.", "saves/W/Level.dat",
                          "saves/W/level.dat", "saves/W/region/r.0.0.mca"})
    spit(instance / rel, rel);
  std::vector<std::string> lacks;
  const fs::path pack = home.path() / "p.quorpack";
  export_profile(profile.id, pack.string(), &lacks);
  std::sort(lacks.begin(), lacks.end());
  // Which of the two "level.dat" comes second is the listing's order.
  const std::string twin = lacks.size() == 5 ? lacks[4] : "";
  EXPECT_TRUE(twin == "instance/saves/W/Level.dat" || twin == "instance/saves/W/level.dat") << twin;
  EXPECT_EQ(lacks, (std::vector<std::string>{"instance/config/end.", "instance/config/odd?.cfg",
                                             "instance/saves/Base: Part 2/", "instance/saves/Base: Part 2/level.dat", twin}));
  for (const char* rel : {"saves/Base: Part 2/level.dat", "config/end.", "saves/W/Level.dat", "saves/W/level.dat"})
    EXPECT_EQ(util::zip_read_entry(util::ZipSource::file(pack), std::string("instance/") + rel), rel);

  lacks = {"stale"};
  fs::remove_all(instance / "saves");
  fs::remove_all(instance / "config");
  export_profile(profile.id, pack.string(), &lacks);
  EXPECT_TRUE(lacks.empty());
}

}  // namespace
}  // namespace quor::pack
