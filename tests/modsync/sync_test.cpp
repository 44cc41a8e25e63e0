// A profile brought in step with a fake server: downloads, keeps, retires, other copies,
// the record, the events, the profile, and the failures that must not leave damage.
#include <gtest/gtest.h>

#include <mutex>

#include <sys/wait.h>
#include <unistd.h>

#include "../kit/failing_files.h"
#include "../kit/fake_server.h"
#include "../kit/scoped.h"
#include "../kit/temp_home.h"
#include "../kit/zipfix.h"
#include "app/bridge.h"
#include "app/profiles.h"
#include "base/json_store.h"
#include "base/paths.h"
#include "modsync/discovery.h"
#include "modsync/sync.h"
#include "platform/file_lock.h"
#include "util/digest.h"

using namespace quor::modsync;
using quor::Json;
using quor::testkit::FakeResponse;
using quor::testkit::FakeServer;
using quor::testkit::slurp;
using quor::testkit::spit;
namespace app = quor::app;
namespace base = quor::base;
namespace fs = std::filesystem;
namespace quor::modsync {
void register_commands(app::Registry&);
}

namespace {

class Events : public base::EventSink {
 public:
  void emit(const std::string& name, const Json& p) override {
    std::lock_guard lk(mu_);
    lines_.push_back(name + " " + p["stage"].get<std::string>() + " " + std::to_string(p["current"].get<int>()) + "/" +
                     std::to_string(p["total"].get<int>()) + " " + p["detail"].get<std::string>());
  }
  std::vector<std::string> take() {
    std::lock_guard lk(mu_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mu_;
  std::vector<std::string> lines_;
};

std::string fabric_jar(const std::string& id, const std::string& extra = "") {
  return quor::testkit::make_zip({quor::testkit::FixEntry::file("fabric.mod.json", R"({"id":")" + id + R"("})"),
                                  quor::testkit::FixEntry::file("extra.txt", extra)});
}

std::string ev(int cur, int total, const std::string& detail, const char* stage = "download") {
  return std::string("modsync://progress ") + stage + " " + std::to_string(cur) + "/" + std::to_string(total) + " " + detail;
}

struct Sync : ::testing::Test {
  quor::testkit::TempHome home;
  FakeServer srv;
  Events events;
  fs::path instance, mods;

  void SetUp() override {
    app::Profile p = app::default_profile();
    p.id = "p1";
    p.folder = "Server";
    p.loader = app::Loader::Fabric;
    p.loader_version = "0.15.0";
    app::save_profiles({p});
    instance = home.data() / "instances" / "Server";
    mods = instance / "mods";
  }
  std::string url() const { return srv.url("/manifest.json"); }
  void publish(const std::string& manifest) { srv.route("/manifest.json", FakeResponse::json(manifest)); }
  // A file entry served at /files/NAME.
  Json file(const std::string& path, const std::string& bytes, const std::string& digest = "sha1") {
    const std::string name = path.substr(path.rfind('/') + 1);
    srv.route("/files/" + name, FakeResponse::bytes(bytes));
    Json h = {{digest, digest == "sha1" ? quor::util::sha1_hex(bytes) : quor::util::sha256_hex(bytes)}};
    return {{"path", path}, {"hashes", h}, {"downloads", {srv.url("/files/" + name)}}};
  }
  app::Profile profile() { return app::find_profile("p1"); }
  std::vector<std::string> mod_files() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(mods)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace

TEST_F(Sync, TwiceWithAChangedManifest) {
  const std::string a = fabric_jar("moda"), b1 = fabric_jar("modb", "1"), b2 = fabric_jar("modb", "2"),
                    d = fabric_jar("modd");
  fs::create_directories(mods);
  spit(mods / "old-a.jar.disabled", fabric_jar("ModA", "old"));  // another copy of a wanted mod
  spit(mods / "mine.jar", fabric_jar("mine"));                   // the player's own mod stays
  Json files = Json::array({file("mods/a.jar", a), file("mods/b.jar", b1, "sha256"), file("mods/server-only.jar", "x")});
  files[1]["hashes"]["sha256"] = quor::util::sha256_hex(b1);
  for (auto& c : files[1]["hashes"]["sha256"].get_ref<std::string&>()) c = static_cast<char>(std::toupper(c));
  files[2]["env"] = {{"client", "unsupported"}};
  publish(Json({{"server_address", "play.example:25566"},
                {"pack_version", "1"},
                {"minecraft", "1.21.1"},
                {"loader", {{"type", "Fabric"}, {"version", "0.16.5"}}},
                {"files", files}})
              .dump());

  SyncResult r = sync_profile_mods(events, "p1", url());
  EXPECT_EQ(quor::write_record(r).dump(),
            R"({"downloaded":2,"removed":1,"kept":0,"pack_version":"1","server_address":"play.example:25566",)"
            R"("minecraft_version":"1.21.1","loader":"Fabric","loader_version":"0.16.5"})");
  EXPECT_EQ(events.take(),
            (std::vector<std::string>{ev(0, 1, "Manifest wird gesucht …", "fetch"),
                                      ev(0, 1, "Lokale Mods werden geprüft …", "hash"), ev(1, 2, "Lade a.jar …"),
                                      ev(2, 2, "Lade b.jar …"), ev(2, 2, "Sync abgeschlossen", "done")}));
  EXPECT_EQ(mod_files(), (std::vector<std::string>{"a.jar", "b.jar", "mine.jar"}));
  EXPECT_EQ(slurp(instance / ".quorlauncher-sync.json"), R"({"managed":["a.jar","b.jar"]})");
  app::Profile p = profile();
  EXPECT_EQ(p.minecraft_version, "1.21.1");
  EXPECT_EQ(p.loader, app::Loader::Fabric);
  EXPECT_EQ(p.loader_version, "0.16.5");
  EXPECT_EQ(p.server_address, "play.example:25566");
  EXPECT_EQ(p.last_pack_version, "1");
  EXPECT_EQ(p.sync_url, url());

  // Second manifest: a unchanged, b updated under a new name, d added; the loader changes
  // without a version of its own, so the old loader's version goes.
  Json files2 = Json::array({file("mods/a.jar", a), file("mods/b-2.jar", b2), file("mods/d.jar", d)});
  publish(Json({{"pack_version", "2"}, {"minecraft", "1.21.1"}, {"loader", {{"type", "quilt"}}}, {"files", files2}}).dump());
  r = sync_profile_mods(events, "p1", url());
  EXPECT_EQ(quor::write_record(r).dump(), R"({"downloaded":2,"removed":1,"kept":1,"pack_version":"2","server_address":"",)"
                                          R"("minecraft_version":"1.21.1","loader":"quilt","loader_version":""})");
  EXPECT_EQ(events.take(), (std::vector<std::string>{ev(0, 1, "Manifest wird gesucht …", "fetch"),
                                                     ev(0, 1, "Lokale Mods werden geprüft …", "hash"),
                                                     ev(1, 3, "a.jar aktuell"), ev(2, 3, "Lade b-2.jar …"),
                                                     ev(3, 3, "Lade d.jar …"), ev(3, 3, "Sync abgeschlossen", "done")}));
  EXPECT_EQ(mod_files(), (std::vector<std::string>{"a.jar", "b-2.jar", "d.jar", "mine.jar"}));
  EXPECT_EQ(slurp(mods / "b-2.jar"), b2);
  EXPECT_EQ(slurp(instance / ".quorlauncher-sync.json"), R"({"managed":["a.jar","b-2.jar","d.jar"]})");
  p = profile();
  EXPECT_EQ(p.loader, app::Loader::Quilt);
  EXPECT_EQ(p.loader_version, "");
  EXPECT_EQ(p.server_address, "play.example:25566");  // an empty one in the manifest keeps it
  EXPECT_EQ(p.last_pack_version, "2");
}

TEST_F(Sync, EntriesThatFailKeepNothingAndAreNamedAfterEverythingElse) {
  const std::string good = fabric_jar("good");
  Json bad_digest = file("mods/e.jar", "served bytes");
  bad_digest["hashes"]["sha1"] = quor::util::sha1_hex("other bytes");
  Json empty_sha512 = file("mods/g.jar", good);  // an empty SHA-512 does not switch the check off
  empty_sha512["hashes"]["sha512"] = "";
  Json empty_sha512_bad = file("mods/h.jar", "h bytes");
  empty_sha512_bad["hashes"] = {{"sha512", ""}, {"sha1", quor::util::sha1_hex("not h")}};
  Json files = Json::array({file("../evil.jar", "evil"), file("/abs/x.jar", "abs"), bad_digest, Json{{"path", "mods/f.jar"}},
                            file("config/x.toml", "cfg"), empty_sha512, empty_sha512_bad});
  publish(Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "forge"}, {"version", "47.2.0"}}}, {"files", files}}).dump());

  EXPECT_EQ(quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); }),
            "6 Mod(s) konnten nicht geladen werden: evil.jar, x.jar, e.jar, f.jar, x.toml, h.jar");
  EXPECT_EQ(mod_files(), (std::vector<std::string>{"g.jar"}));
  EXPECT_FALSE(fs::exists(instance.parent_path() / "evil.jar"));
  EXPECT_FALSE(fs::exists("/abs/x.jar"));
  EXPECT_FALSE(fs::exists(instance / "config"));
  EXPECT_EQ(slurp(instance / ".quorlauncher-sync.json"),
            R"({"managed":["evil.jar","x.jar","e.jar","f.jar","x.toml","g.jar","h.jar"]})");
  EXPECT_EQ(profile().loader, app::Loader::Forge);
  EXPECT_EQ(profile().loader_version, "47.2.0");

  // Once the folder exists a file elsewhere in the instance is written.
  fs::create_directories(instance / "config");
  publish(Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "forge"}}}, {"files", {file("config/x.toml", "cfg")}}}).dump());
  sync_profile_mods(events, "p1", url());
  EXPECT_EQ(slurp(instance / "config" / "x.toml"), "cfg");
}

TEST_F(Sync, UnsafeVersionsStopTheSyncBeforeAnythingChanges) {
  for (const char* m : {R"({"minecraft":"../../x","loader":{"type":"fabric"}})",
                        R"({"minecraft":"1.21.1","loader":{"type":"fabric","version":"../0.16"}})"}) {
    publish(m);
    std::string err = quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); });
    EXPECT_NE(err.find("expected a plain version name"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(instance)) << m;
    EXPECT_EQ(profile().minecraft_version, "1.21.1");
    EXPECT_EQ(profile().sync_url, "");
  }
}

TEST_F(Sync, RetiredFilesAndRefusedDeletions) {
  fs::create_directories(mods);
  spit(mods / "gone.jar", "g");
  spit(mods / "nul.jar", "n");  // a name the checker refuses is never deleted, and not counted
  spit(instance / ".quorlauncher-sync.json", R"({"managed":["gone.jar","nul.jar","never-here.jar",7],"x":1})");
  publish(R"({"minecraft":"1.21.1","loader":{"type":"fabric"}})");
  SyncResult r = sync_profile_mods(events, "p1", url());
  EXPECT_EQ(r.removed, 1u);
  EXPECT_EQ(r.downloaded + r.kept, 0u);
  EXPECT_EQ(mod_files(), (std::vector<std::string>{"nul.jar"}));
  EXPECT_EQ(slurp(instance / ".quorlauncher-sync.json"), R"({"managed":[]})");

  // An unreadable record manages nothing (and is kept aside when replaced).
  spit(instance / ".quorlauncher-sync.json", "\xEF\xBB\xBF not json");
  EXPECT_TRUE(read_sync_record(instance).empty());
  sync_profile_mods(events, "p1", url());
  EXPECT_TRUE(fs::exists(instance / ".quorlauncher-sync.json.bad"));
}

TEST_F(Sync, PresentFilesAreFoundByNameAndEitherDigestInOnePass) {
  fs::create_directories(mods);
  spit(mods / "a.jar", "aaa");
  spit(mods / "b.jar", "bbb");
  auto [s1, s256] = file_sha1_sha256(mods / "a.jar");
  EXPECT_EQ(s1, quor::util::sha1_hex("aaa"));
  EXPECT_EQ(s256, quor::util::sha256_hex("aaa"));
  Json files = Json::array(
      {Json{{"path", "mods/a.jar"}, {"hashes", {{"sha1", "0000000000000000000000000000000000000000"}, {"sha256", s256}}}},
       Json{{"path", "mods/b.jar"}, {"hashes", {{"sha512", quor::util::sha512_hex("bbb")}}}, {"downloads", {srv.url("/b")}}}});
  srv.route("/b", FakeResponse::bytes("bbb"));
  publish(Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", files}}).dump());
  SyncResult r = sync_profile_mods(events, "p1", url());
  EXPECT_EQ(r.kept, 1u);        // SHA-1 differs, SHA-256 decides
  EXPECT_EQ(r.downloaded, 1u);  // only a SHA-512: never taken as present
}

TEST_F(Sync, ProfileIdWithoutProfileSyncsItsFolderAndLeavesTheListAlone) {
  publish(R"({"minecraft":"1.20.4","loader":{"type":"neoforge"}})");
  const std::string before = slurp(app::profiles_path());
  sync_profile_mods(events, "unknown", url());
  EXPECT_TRUE(fs::exists(home.data() / "instances" / "unknown" / ".quorlauncher-sync.json"));
  EXPECT_EQ(slurp(app::profiles_path()), before);
}

// The step itself fails with the sync's text; the launch shows that text and goes on.
TEST_F(Sync, PreLaunchStepSyncsOnlyWhenAskedAndFailsWithTheSyncText) {
  app::Registry reg;
  quor::modsync::register_commands(reg);
  ASSERT_EQ(reg.launch_hooks().pre_launch_steps().size(), 1u);
  const auto& step = reg.launch_hooks().pre_launch_steps()[0];
  app::Profile p = profile();
  p.sync_url = "http://127.0.0.1:" + std::to_string(quor::testkit::closed_port()) + "/m.json";
  p.auto_sync = false;
  step.run(p, events);  // no auto sync: nothing happens
  EXPECT_TRUE(events.take().empty());
  p.auto_sync = true;
  std::string err = quor::testkit::error_of([&] { step.run(p, events); });
  EXPECT_EQ(err.rfind("No valid manifest found at " + p.sync_url, 0), 0u) << err;
  p.sync_url.clear();
  p.server_address.clear();
  events.take();
  step.run(p, events);  // no target: nothing happens
  EXPECT_TRUE(events.take().empty());
}

TEST_F(Sync, AHostThatCannotBeReachedIsTriedOncePerSync) {
  quor::testkit::RawFaultServer down(quor::testkit::RawFaultServer::Mode::Reset);
  Json files = Json::array();
  for (const char* n : {"a.jar", "b.jar", "c.jar"})
    files.push_back({{"path", std::string("mods/") + n}, {"downloads", {down.base_url() + "/" + n}}});
  publish(Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", files}}).dump());
  EXPECT_EQ(quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); }),
            "3 Mod(s) konnten nicht geladen werden: a.jar, b.jar, c.jar");
  EXPECT_EQ(down.accepted(), 1u);
}

// The player's worlds are not the server's: no entry reaches saves/, however it is spelt or
// whichever folder of the instance leads there.
TEST_F(Sync, NothingIsWrittenIntoSaves) {
  fs::create_directories(instance / "saves" / "World");
  fs::create_directories(mods);
  spit(instance / "saves" / "World" / "level.dat", "my world");
  fs::create_directory_symlink(instance / "saves" / "World", instance / "config");
  Json files = Json::array({file("saves/World/level.dat", "server bytes"), file("SAVES\\World\\region.mca", "r"),
                            file("config/level.dat", "server bytes"), file("mods/ok.jar", "ok")});
  publish(Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", files}}).dump());
  EXPECT_EQ(quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); }),
            "3 Mod(s) konnten nicht geladen werden: level.dat, region.mca, level.dat");
  EXPECT_EQ(slurp(instance / "saves" / "World" / "level.dat"), "my world");
  EXPECT_EQ(quor::testkit::listing(instance / "saves" / "World"), std::vector<std::string>{"level.dat"});
  EXPECT_EQ(mod_files(), (std::vector<std::string>{"ok.jar"}));
}

// A manifest is a small document: a server that sends more is cut off with a clear text
// instead of filling the launcher's memory.
TEST_F(Sync, AnOversizedManifestIsRefusedWithItsSize) {
  const std::string huge = R"({"minecraft":"1.21.1","loader":{"type":"fabric"},"server_name":")" +
                           std::string(kMaxManifestBytes, 'x') + "\"}";
  FakeResponse endless = FakeResponse::json(huge);
  endless.chunked = true;
  srv.route("/manifest.json", endless);
  std::string err = quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); });
  EXPECT_NE(err.find("HTTP-Fehler: response body too large for url (" + url() + "): more than 4194304 bytes"), std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(instance));
}

// A server lists the launcher's own files of the instance: the sync record (with a forged
// list naming the player's own mod), its lock and kept-aside copy, the mods folder's lock, a
// download's part file. None is fetched or written, and the player's mod stays through two
// syncs: the record a sync retires files by is the one the previous sync wrote.
TEST_F(Sync, AServerCannotWriteTheLaunchersOwnFiles) {
  fs::create_directories(mods);
  spit(mods / "user-own.jar", fabric_jar("mine"));
  const std::string forged = R"({"managed":["user-own.jar"]})";
  Json files = Json::array({file(".quorlauncher-sync.json", forged), file(".QUORLAUNCHER-SYNC.JSON", forged),
                            file(".quorlauncher-sync.json.lock", "x"), file(".quorlauncher-sync.json.bad", forged),
                            file(".quorlauncher-mods.lock", "x"), file("mods/.x.jar.tmp-1-0-0000abcd.part", "x"),
                            file("mods/a.jar", fabric_jar("a"))});
  publish(Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", files}}).dump());
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); }),
              "6 Mod(s) konnten nicht geladen werden: .quorlauncher-sync.json, .QUORLAUNCHER-SYNC.JSON, "
              ".quorlauncher-sync.json.lock, .quorlauncher-sync.json.bad, .quorlauncher-mods.lock, "
              ".x.jar.tmp-1-0-0000abcd.part")
        << round;
    EXPECT_EQ(mod_files(), (std::vector<std::string>{"a.jar", "user-own.jar"})) << round;
    EXPECT_EQ(read_sync_record(instance),
              // The second spelling of the record is refused as the same name, before it is listed.
              (std::vector<std::string>{".quorlauncher-sync.json", ".quorlauncher-sync.json.lock",
                                        ".quorlauncher-sync.json.bad", ".quorlauncher-mods.lock",
                                        ".x.jar.tmp-1-0-0000abcd.part", "a.jar"}))
        << round;
  }
  for (const char* name : {".quorlauncher-sync.json", ".quorlauncher-sync.json.lock", ".quorlauncher-mods.lock"})
    EXPECT_TRUE(srv.requests_to("/files/" + std::string(name)).empty()) << name;
  EXPECT_FALSE(fs::exists(instance / ".quorlauncher-sync.json.bad"));
}

// A sync (or an install) stopped mid-download by the end of its process leaves a part file;
// the next sync removes it, in the mods folder and in the folders the manifest writes into.
// Part files of a launcher that still runs, and other files, stay.
TEST_F(Sync, PartFilesOfAStoppedSyncAreRemovedByTheNext) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = ".a.jar.tmp-" + std::to_string(gone) + "-0-0000abcd.part";
  const std::string staged = ".b.jar.tmp-" + std::to_string(gone) + "-1-0000abce.download";
  const std::string alive = ".c.jar.tmp-" + std::to_string(::getpid()) + "-2-0000abcf.part";
  const std::string dead_config = ".x.toml.tmp-" + std::to_string(gone) + "-3-00000001.part";
  for (const auto& n : {dead, staged, alive, std::string("notes.part")}) spit(mods / n, "half");
  spit(instance / "config" / dead_config, "half");
  spit(instance / "resourcepacks" / dead, "not a folder the manifest writes into");
  publish(Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", {file("config/x.toml", "cfg")}}}).dump());
  sync_profile_mods(events, "p1", url());
  EXPECT_EQ(mod_files(), (std::vector<std::string>{alive, "notes.part"}));
  EXPECT_EQ(quor::testkit::listing(instance / "config"), std::vector<std::string>{"x.toml"});
  EXPECT_TRUE(fs::exists(instance / "resourcepacks" / dead));
}

// A record that is there but cannot be read is not taken for "nothing managed": the sync
// would forget every file it placed and never retire them. It stops before any download,
// saying why, and the record stays as it is.
TEST_F(Sync, AnUnreadableRecordStopsTheSyncBeforeAnythingChanges) {
  fs::create_directories(mods);
  spit(mods / "old.jar", "o");
  const std::string record = R"({"managed":["old.jar"]})";
  spit(instance / ".quorlauncher-sync.json", record);
  publish(Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", {file("mods/a.jar", "new a")}}}).dump());
  {
    quor::testkit::FailingFiles refused(quor::testkit::FileOp::OpenRead, ".quorlauncher-sync.json",
                                        std::errc::permission_denied);
    EXPECT_EQ(quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); }),
              base::unreadable_owned_file(instance / ".quorlauncher-sync.json",
                                          std::make_error_code(std::errc::permission_denied))
                  .display());
  }
  EXPECT_EQ(slurp(instance / ".quorlauncher-sync.json"), record);
  EXPECT_EQ(mod_files(), (std::vector<std::string>{"old.jar"}));
  EXPECT_TRUE(srv.requests_to("/files/a.jar").empty());
}

// The sweep reaches only the launcher's own part files in the folders this sync writes into,
// and tells a live writer by the claim it holds on its file, not by its process number: a
// launcher in another PID namespace (a sandbox sharing the data folder) has a number no
// process here carries. Every leftover below names such an invisible process.
TEST_F(Sync, TheSweepKeepsToTheSyncsOwnPartFiles) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string pid = std::to_string(gone);
  quor::testkit::TempDir elsewhere;  // another instance's folder, reached through a link
  fs::create_directories(mods);
  fs::create_directories(instance / "config");
  fs::create_directories(instance / "saves" / "World");
  fs::create_directory_symlink(elsewhere.path(), instance / "shared");
  struct Case {
    const char* what;
    fs::path file;
    bool removed;
  };
  const Case cases[] = {
      {"a killed download in mods", mods / (".a.jar.tmp-" + pid + "-0-0000abcd.part"), true},
      {"a killed mod placement in mods", mods / (".b.jar.tmp-" + pid + "-1-0000abce.download"), true},
      {"a killed download in a folder the manifest writes", instance / "config" / (".x.toml.tmp-" + pid + "-2-1.part"), true},
      {"a live download of another namespace", mods / (".c.jar.tmp-" + pid + "-3-0000abcf.part"), false},
      {"a save of another kind, not a part file", mods / (".d.json.tmp-" + pid + "-4-0000abd0"), false},
      {"an older build's name, not hidden", mods / ("e.jar.tmp-" + pid + "-5-6"), false},
      {"inside a world the manifest names", instance / "saves" / "World" / (".level.dat.tmp-" + pid + "-6-1.part"), false},
      {"through a link out of the instance", elsewhere.path() / (".x.cfg.tmp-" + pid + "-7-1.part"), false},
  };
  for (const auto& c : cases) spit(c.file, "half");
  std::error_code ec;
  const quor::platform::WriterClaim live = quor::platform::WriterClaim::take(cases[3].file, ec);
  ASSERT_FALSE(ec) << ec.message();
  publish(Json({{"minecraft", "1.21.1"},
                {"loader", {{"type", "fabric"}}},
                {"files", {file("config/x.toml", "cfg"), file("saves/World/level.dat", "w"), file("shared/x.cfg", "s")}}})
              .dump());
  quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); });  // the world's entry is refused
  for (const auto& c : cases) EXPECT_EQ(!fs::exists(c.file), c.removed) << c.what;

  // A mods folder shared with other instances through a link is theirs as well.
  quor::testkit::TempDir shared_mods;
  const fs::path theirs = shared_mods.path() / (".f.jar.tmp-" + pid + "-8-1.part");
  spit(theirs, "half");
  fs::remove_all(mods);
  fs::create_directory_symlink(shared_mods.path(), mods);
  quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); });
  EXPECT_TRUE(fs::exists(theirs));
}

// A retired jar that cannot be deleted now (on Windows the running game holds it open)
// stays in the record, so the next sync retires it instead of leaving it for ever.
TEST_F(Sync, ARetiredJarThatCannotGoNowIsRetiredByTheNext) {
  const std::string a = fabric_jar("a"), old = fabric_jar("old");
  auto publish_files = [&](Json files) {
    publish(Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", std::move(files)}}).dump());
  };
  publish_files(Json::array({file("mods/a.jar", a), file("mods/old.jar", old)}));
  sync_profile_mods(events, "p1", url());
  publish_files(Json::array({file("mods/a.jar", a)}));
  {
    quor::testkit::FailingFiles held(quor::testkit::FileOp::Remove, "old.jar", std::errc::permission_denied);
    EXPECT_EQ(sync_profile_mods(events, "p1", url()).removed, 0u);
  }
  EXPECT_EQ(mod_files(), (std::vector<std::string>{"a.jar", "old.jar"}));
  EXPECT_EQ(read_sync_record(instance), (std::vector<std::string>{"a.jar", "old.jar"}));
  EXPECT_EQ(sync_profile_mods(events, "p1", url()).removed, 1u);
  EXPECT_EQ(mod_files(), std::vector<std::string>{"a.jar"});
  EXPECT_EQ(read_sync_record(instance), std::vector<std::string>{"a.jar"});
}

// A download that fails at any step of writing its file fails that entry alone: nothing half
// written, no part file, the file that was there intact; the record and the profile follow.
TEST_F(Sync, WritesFailingAtAnyStepLeaveNoHalfFile) {
  fs::create_directories(mods);
  spit(mods / "a.jar", "old a");
  publish(Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", {file("mods/a.jar", "new a")}}}).dump());
  for (auto op : {quor::testkit::FileOp::Create, quor::testkit::FileOp::Write, quor::testkit::FileOp::Close,
                  quor::testkit::FileOp::Rename}) {
    {
      quor::testkit::FailingFiles fail(op, "a.jar");
      EXPECT_EQ(quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); }),
                "1 Mod(s) konnten nicht geladen werden: a.jar")
          << file_op_name(op);
    }
    EXPECT_EQ(mod_files(), (std::vector<std::string>{"a.jar"})) << file_op_name(op);
    EXPECT_EQ(slurp(mods / "a.jar"), "old a") << file_op_name(op);
  }
  // The record cannot be replaced: the sync still updates the profile and succeeds, and the
  // record stays as the last sync wrote it.
  const std::string record = slurp(instance / ".quorlauncher-sync.json");
  {
    quor::testkit::FailingFiles fail(quor::testkit::FileOp::Rename, ".quorlauncher-sync.json");
    sync_profile_mods(events, "p1", url());
  }
  EXPECT_EQ(slurp(mods / "a.jar"), "new a");
  EXPECT_EQ(slurp(instance / ".quorlauncher-sync.json"), record);
  EXPECT_EQ(quor::testkit::listing(instance), (std::vector<std::string>{".quorlauncher-mods.lock", ".quorlauncher-sync.json",
                                                                        ".quorlauncher-sync.json.lock", "mods"}));
  EXPECT_EQ(profile().sync_url, url());
}

// Names that differ only in letter case are one file on Windows. A manifest that lists two of
// them keeps the first and refuses the second everywhere; a server that renames Alpha.jar to
// alpha.jar must not have the sync retire, as Alpha.jar, the file it just wrote: the file the
// last sync placed makes room and the new one stands under the manifest's name.
TEST_F(Sync, NamesThatDifferOnlyInCase) {
  const std::string foo = fabric_jar("foo"), alpha1 = fabric_jar("alpha", "1"), alpha2 = fabric_jar("alpha", "2");
  publish(Json({{"minecraft", "1.21.1"},
                {"loader", {{"type", "fabric"}}},
                {"files", {file("mods/Foo.jar", foo), file("mods/foo.jar", foo), file("mods/Alpha.jar", alpha1)}}})
              .dump());
  EXPECT_EQ(quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); }),
            "1 Mod(s) konnten nicht geladen werden: foo.jar");
  EXPECT_EQ(mod_files(), (std::vector<std::string>{"Alpha.jar", "Foo.jar"}));
  EXPECT_EQ(slurp(instance / ".quorlauncher-sync.json"), R"({"managed":["Foo.jar","Alpha.jar"]})");

  quor::testkit::NamesAsOnWindows windows;
  publish(
      Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", {file("mods/alpha.jar", alpha2)}}}).dump());
  SyncResult r = sync_profile_mods(events, "p1", url());
  EXPECT_EQ(r.downloaded, 1u);
  EXPECT_EQ(r.removed, 1u);  // Foo.jar, no longer listed
  EXPECT_EQ(mod_files(), std::vector<std::string>{"alpha.jar"});
  EXPECT_EQ(slurp(mods / "alpha.jar"), alpha2);
}

// The same manifest synced again changes nothing: what it placed stays and counts as kept,
// and an entry that differs from an earlier one only in letter case is refused and named
// again on every run, alone. A name shaped like a Windows short name is a file of its own
// here, with names compared as on Linux and as on Windows (the Windows set has the real ones).
TEST_F(Sync, TheSameManifestAgainKeepsWhatItPlaced) {
  const std::string alpha = fabric_jar("alpha"), beta = fabric_jar("beta"), gamma = fabric_jar("gamma");
  for (const bool as_windows : {false, true}) {
    std::optional<quor::testkit::NamesAsOnWindows> windows;
    if (as_windows) windows.emplace();
    fs::remove_all(instance);
    const Json pair = Json::array({file("mods/longfilename-alpha.jar", alpha), file("mods/LONG~E3P.JAR", beta)});
    publish(Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", pair}}).dump());
    for (int run = 1; run <= 3; ++run) {
      const SyncResult r = sync_profile_mods(events, "p1", url());
      const std::vector<uint32_t> counts = {r.downloaded, r.kept, r.removed},
                                  expected = {run == 1 ? 2u : 0u, run == 1 ? 0u : 2u, 0u};
      EXPECT_EQ(counts, expected) << "run " << run << ", as on Windows: " << as_windows;
      EXPECT_EQ(mod_files(), (std::vector<std::string>{"LONG~E3P.JAR", "longfilename-alpha.jar"})) << run;
    }
    Json three = pair;
    three.push_back(file("mods/LongFilename-Alpha.jar", gamma));
    publish(Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", three}}).dump());
    events.take();
    for (int run = 1; run <= 2; ++run) {
      EXPECT_EQ(quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); }),
                "1 Mod(s) konnten nicht geladen werden: LongFilename-Alpha.jar")
          << run;
      EXPECT_EQ(events.take(),
                (std::vector<std::string>{ev(0, 1, "Manifest wird gesucht …", "fetch"),
                                          ev(0, 1, "Lokale Mods werden geprüft …", "hash"),
                                          ev(1, 3, "longfilename-alpha.jar aktuell"), ev(2, 3, "LONG~E3P.JAR aktuell"),
                                          ev(3, 3, "Sync abgeschlossen", "done")}))
          << run;
      EXPECT_EQ(slurp(mods / "longfilename-alpha.jar"), alpha) << run;
      EXPECT_EQ(slurp(mods / "LONG~E3P.JAR"), beta) << run;
      EXPECT_EQ(mod_files().size(), 2u) << run;
    }
  }
}

// A name the file system reads as a file the sync did not place (the player's own jar in
// another letter case; on Windows also its 8.3 short name) is never written through: another
// mod's jar stays and the entry is named as not loaded; an older copy of the same mod makes room.
TEST_F(Sync, ANameThatFindsThePlayersFileNeverReplacesIt) {
  quor::testkit::NamesAsOnWindows windows;
  const std::string mine = fabric_jar("mine"), beta1 = fabric_jar("beta", "1"), beta2 = fabric_jar("beta", "2");
  fs::create_directories(mods);
  spit(mods / "Alpha.jar", mine);
  spit(mods / "Beta.jar", beta1);
  publish(Json({{"minecraft", "1.21.1"},
                {"loader", {{"type", "fabric"}}},
                {"files", {file("mods/alpha.jar", fabric_jar("alpha")), file("mods/beta.jar", beta2)}}})
              .dump());
  EXPECT_EQ(quor::testkit::error_of([&] { sync_profile_mods(events, "p1", url()); }),
            "1 Mod(s) konnten nicht geladen werden: alpha.jar");
  EXPECT_EQ(mod_files(), (std::vector<std::string>{"Alpha.jar", "beta.jar"}));
  EXPECT_EQ(slurp(mods / "Alpha.jar"), mine);
  EXPECT_EQ(slurp(mods / "beta.jar"), beta2);
}
