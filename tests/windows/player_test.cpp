// The launcher as a Windows player meets it, through quorctl.exe against loopback stand-ins
// of a game server and Modrinth: names that differ only in letter case (one file on
// Windows), a profile folder held open by another program or deeper than 260 characters,
// pack destinations that are no place for a pack, text outside the ANSI code page on the
// command line, batch-file arguments that cmd could read as commands, and the studio's path
// rule as Windows spells paths.
// httplib brings winsock2.h, which must come before windows.h.
#include <httplib.h>
#include <windows.h>
// After windows.h.
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "base/fileio.h"
#include "base/json.h"
#include "base/paths.h"
#include "platform/files.h"
#include "platform/windows_text.h"
#include "util/archive.h"
#include "util/digest.h"
#include "util/zip_index.h"
#include "windows_kit.h"

namespace fs = std::filesystem;
namespace platform = quor::platform;
using quor::Json;
using quor::wintest::QuorctlRun;
using quor::wintest::TempDir;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void spit(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : platform::list_folder(dir, ec)) out.push_back(quor::base::path_utf8(e.name));
  std::sort(out.begin(), out.end());
  return out;
}

// A mod jar whose metadata names `id`, told apart by `mark`.
std::string jar(const std::string& id, const std::string& mark) {
  return quor::util::zip_write_to_memory({{"fabric.mod.json", R"({"id":")" + id + R"("})"}, {"mark.txt", mark}});
}

// One loopback server; each path answers the body last set for it.
class Host {
 public:
  Host() {
    port_ = srv_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { srv_.listen_after_bind(); });
    while (!srv_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~Host() {
    srv_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::string base() const { return url(""); }
  void serve(const std::string& path, std::string body) {
    {
      std::lock_guard lk(mu_);
      bodies_[path] = std::move(body);
    }
    srv_.Get(path, [this, path](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lk(mu_);
      res.set_content(bodies_[path], "application/octet-stream");
    });
  }

 private:
  httplib::Server srv_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mu_;
  std::map<std::string, std::string> bodies_;
};

struct WindowsPlayer : ::testing::Test {
  TempDir dir;
  Host host;
  fs::path endpoints = dir.path() / "endpoints.json";
  fs::path data = quor::base::app_root();

  void SetUp() override {
    ASSERT_TRUE(fs::exists(quor::wintest::quorctl_exe())) << quor::wintest::quorctl_exe();
    (void)platform::remove_tree(data);  // the Wine prefix's own profile folder, emptied for each test
    std::ofstream(endpoints) << Json({{"modrinth", host.base()}}).dump();
  }
  void TearDown() override { (void)platform::remove_tree(data); }

  QuorctlRun quorctl(const std::string& cmd, const Json& args) {
    return quor::wintest::run_quorctl(cmd, args, {{"QUOR_ENDPOINTS_FILE", endpoints.string()}});
  }
  // A new profile of that name; answers its stored record.
  Json new_profile(const std::string& name) {
    auto r = quorctl("save_profile", {{"profile", {{"name", name}, {"loader", "fabric"}}}});
    EXPECT_EQ(r.status, 0) << r.answer.dump();
    return r.answer["ok"];
  }
  fs::path instance(const Json& profile) {
    return data / "instances" / quor::base::utf8_path(profile["folder"].get<std::string>());
  }
  std::vector<std::string> listed_ids() {
    const QuorctlRun run = quorctl("list_profiles", Json::object());
    std::vector<std::string> ids;
    for (const auto& p : run.answer["ok"]) ids.push_back(p["id"]);
    return ids;
  }
  // A file entry of a sync manifest, served by the host.
  Json manifest_file(const std::string& path, const std::string& bytes) {
    host.serve("/files/" + path, bytes);
    return {{"path", path}, {"hashes", {{"sha1", quor::util::sha1_hex(bytes)}}}, {"downloads", {host.url("/files/" + path)}}};
  }
  void publish(const Json& files) {
    host.serve("/manifest.json", Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", files}}).dump());
  }
  // The 8.3 short name Windows (or Wine) gives a file of this long name in a fresh folder.
  static std::string short_name_of(const std::string& long_name) {
    TempDir probe;
    const fs::path long_file = probe.path() / long_name;
    spit(long_file, "x");
    wchar_t short_path[MAX_PATH];
    const DWORD n = GetShortPathNameW(long_file.wstring().c_str(), short_path, MAX_PATH);
    EXPECT_GT(n, 0u);
    const std::string short_name = fs::path(std::wstring(short_path, n)).filename().string();
    EXPECT_NE(short_name, long_name);
    return short_name;
  }
  // A Modrinth version with one file.
  void modrinth_version(const std::string& id, const std::string& file_name, const std::string& bytes) {
    host.serve("/files/" + id + "/" + file_name, bytes);
    Json v = {{"id", id},
              {"project_id", "sodium"},
              {"name", id},
              {"version_number", id},
              {"files",
               {{{"url", host.url("/files/" + id + "/" + file_name)},
                 {"filename", file_name},
                 {"primary", true},
                 {"hashes", {{"sha1", quor::util::sha1_hex(bytes)}}}}}}};
    host.serve("/v2/version/" + id, v.dump());  // the service's path below the address replaced
  }
};

// The command line reaches quorctl-core as UTF-16, so names outside the ANSI code page arrive.
TEST_F(WindowsPlayer, CommandLineTextOutsideTheAnsiCodePageArrivesWhole) {
  const std::string name = "Raw J\xC3\xB6rg \xE5\xB1\xB1\xE7\x94\xB0 \xF0\x9F\x98\x80";
  Json p = new_profile(name);
  EXPECT_EQ(p["name"], name);
  EXPECT_EQ(p["folder"], "Raw J\xC3\xB6rg \xE5\xB1\xB1\xE7\x94\xB0");  // letters and digits stay, the emoji goes
}

// "survival world" is the folder "Survival World" on Windows: deleting an id no profile has
// must not take a listed profile's folder (worlds included) with it.
TEST_F(WindowsPlayer, DeletingAnUnknownIdLeavesAListedProfilesFolder) {
  Json p = new_profile("Survival World");
  spit(instance(p) / "saves" / "World" / "level.dat", "my world");
  auto r = quorctl("delete_profile", {{"id", "survival world"}});
  EXPECT_EQ(r.status, 0) << r.answer.dump();
  EXPECT_EQ(slurp(instance(p) / "saves" / "World" / "level.dat"), "my world");
  EXPECT_EQ(listed_ids(), std::vector<std::string>{p["id"]});
}

// A file of the instance that another program holds open: the profile and its folder both
// stay, with Windows' own reason; once it is closed the profile goes with its folder.
TEST_F(WindowsPlayer, DeletingWhileAFileIsHeldOpenKeepsProfileAndFolder) {
  Json p = new_profile("Busy");
  const fs::path log = instance(p) / "logs" / "latest.log";
  spit(log, "the game writes here");
  spit(instance(p) / "saves" / "a.dat", "a world");
  HANDLE held = CreateFileW(log.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  auto r = quorctl("delete_profile", {{"id", p["id"]}});
  CloseHandle(held);
  EXPECT_EQ(r.status, 1);
  const std::string err = r.error();
  EXPECT_TRUE(err.starts_with("IO-Fehler: ")) << err;
  EXPECT_NE(err.find(" lässt sich nicht entfernen (hält ein Programm eine Datei darin offen?); Profil und Ordner bleiben."),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("Broken pipe"), std::string::npos) << err;
  EXPECT_EQ(listed_ids(), std::vector<std::string>{p["id"]});
  EXPECT_EQ(slurp(log), "the game writes here");
  EXPECT_EQ(names_in(data / "instances"), std::vector<std::string>{"Busy"});

  r = quorctl("delete_profile", {{"id", p["id"]}});
  EXPECT_EQ(r.status, 0) << r.answer.dump();
  EXPECT_TRUE(listed_ids().empty());
  EXPECT_TRUE(names_in(data / "instances").empty());
}

// A profile whose folder holds paths longer than 260 characters is exported whole and
// deleted whole.
TEST_F(WindowsPlayer, PathsPastTheOldLimitAreExportedAndDeleted) {
  Json p = new_profile("Deep");
  fs::path deep = instance(p) / "saves";
  fs::create_directories(deep);
  std::string rel = "saves";
  while (deep.wstring().size() < 330) {
    deep /= std::string(50, 'd');
    rel += "/" + std::string(50, 'd');
    ASSERT_TRUE(CreateDirectoryW(platform::long_path(deep).c_str(), nullptr)) << GetLastError();
  }
  HANDLE f = CreateFileW(platform::long_path(deep / "level.dat").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(f, "deep", 4, &written, nullptr);
  CloseHandle(f);

  const fs::path pack = dir.path() / "deep.quorpack";
  auto r = quorctl("export_profile", {{"profileId", p["id"]}, {"dest", pack.string()}});
  ASSERT_EQ(r.status, 0) << r.answer.dump();
  EXPECT_EQ(quor::util::ZipIndex::load(pack).read("instance/" + rel + "/level.dat", 100).value_or(""), "deep");

  r = quorctl("delete_profile", {{"id", p["id"]}});
  EXPECT_EQ(r.status, 0) << r.answer.dump();
  std::error_code ec;
  EXPECT_FALSE(platform::entry_kind(instance(p), ec)) << "the folder stayed";
  EXPECT_TRUE(names_in(data / "instances").empty());
}

// A pack goes to a full path that is not one of the launcher's own files.
TEST_F(WindowsPlayer, PackDestinationsThatAreNoPlaceForAPack) {
  Json p = new_profile("Export");
  const std::string profiles = slurp(data / "profiles.json");
  std::string upper = (data / "PROFILES.JSON").string();
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const struct {
    std::string dest, error;
  } cases[] = {
      {"pack.quorpack", "IO-Fehler: Zielpfad ist kein vollständiger Pfad: pack.quorpack"},
      {"C:name.quorpack", "IO-Fehler: Zielpfad ist kein vollständiger Pfad: C:name.quorpack"},
      {(data / "profiles.json").string(),
       "IO-Fehler: Zielpfad ist eine Datei des Launchers: " + (data / "profiles.json").string()},
      {upper, "IO-Fehler: Zielpfad ist eine Datei des Launchers: " + upper},
      {"\\\\?\\" + (data / "config.json").string(),
       "IO-Fehler: Zielpfad ist eine Datei des Launchers: \\\\?\\" + (data / "config.json").string()},
      {(instance(p) / ".quorlauncher-sync.json").string(),
       "IO-Fehler: Zielpfad ist eine Datei des Launchers: " + (instance(p) / ".quorlauncher-sync.json").string()},
  };
  for (const auto& c : cases) {
    auto r = quorctl("export_profile", {{"profileId", p["id"]}, {"dest", c.dest}});
    EXPECT_EQ(r.error(), c.error) << c.dest;
  }
  // Forms Windows reads as the same file: a trailing dot or blank, the folder's 8.3 short
  // name, "..", "/" between the parts. Compared as the file system resolves them.
  wchar_t short_data[MAX_PATH];
  const DWORD n = GetShortPathNameW(data.wstring().c_str(), short_data, MAX_PATH);
  ASSERT_GT(n, 0u);
  ASSERT_LT(n, static_cast<DWORD>(MAX_PATH));
  std::string slashed = (data / "profiles.json").string();
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  const std::string dotted_folder = data.parent_path().string() + "\\.quorlauncher.\\profiles.json";
  for (const std::string& dest : {dotted_folder, (data / "profiles.json.").string(), (data / "profiles.json ").string(),
                                  (fs::path(std::wstring(short_data, n)) / "profiles.json").string(),
                                  (data / "instances" / ".." / "profiles.json").string(), slashed}) {
    auto r = quorctl("export_profile", {{"profileId", p["id"]}, {"dest", dest}});
    EXPECT_EQ(r.error(), "IO-Fehler: Zielpfad ist eine Datei des Launchers: " + dest) << dest;
  }
  EXPECT_EQ(slurp(data / "profiles.json"), profiles);
  // Inside the profile's own folder a pack is fine.
  fs::create_directories(instance(p));
  auto r = quorctl("export_profile", {{"profileId", p["id"]}, {"dest", (instance(p) / "backup.quorpack").string()}});
  EXPECT_EQ(r.status, 0) << r.answer.dump();
}

// A pack can be saved on a network share. (Wine reaches "\\server\share" through its prefix's
// dosdevices\unc folder; Windows through the drive's administrative share.)
TEST_F(WindowsPlayer, PacksGoToNetworkShares) {
  Json p = new_profile("Share");
  spit(instance(p) / "options.txt", "shared");
  fs::path share_dir;
  std::string unc;
  if (const wchar_t* prefix = _wgetenv(L"WINEPREFIX")) {
    std::wstring unix_path = prefix;
    std::replace(unix_path.begin(), unix_path.end(), L'/', L'\\');
    share_dir = fs::path(L"Z:" + unix_path) / "dosdevices" / "unc" / "quorhost" / "packs";
    unc = "\\\\quorhost\\packs\\share.quorpack";
  } else {
    share_dir = dir.path();
    const std::string local = (dir.path() / "share.quorpack").string();
    unc = "\\\\localhost\\" + local.substr(0, 1) + "$" + local.substr(2);
  }
  fs::create_directories(share_dir);
  auto r = quorctl("export_profile", {{"profileId", p["id"]}, {"dest", unc}});
  ASSERT_EQ(r.status, 0) << r.answer.dump();
  EXPECT_EQ(r.answer["ok"], unc);
  EXPECT_EQ(quor::util::ZipIndex::load(share_dir / "share.quorpack").read("instance/options.txt", 100).value_or(""),
            "shared");
  if (_wgetenv(L"WINEPREFIX")) (void)platform::remove_tree(share_dir.parent_path());
}

// A player moved an instance to another drive and linked it back (a junction or a symbolic
// link): its sync record and lock files stay the launcher's, through the link and at the place
// it leads to.
TEST_F(WindowsPlayer, RecordsOfALinkedInstanceAreNoPlaceForAPack) {
  Json p = new_profile("Moved");
  const fs::path moved = dir.path() / "elsewhere" / "Moved";
  const std::string record = R"({"managed":["a.jar"]})";
  spit(moved / ".quorlauncher-sync.json", record);
  fs::create_directories(instance(p).parent_path());
  ASSERT_TRUE(CreateSymbolicLinkW(instance(p).c_str(), moved.c_str(),
                                  SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
      << GetLastError();
  std::error_code ec;
  ASSERT_EQ(platform::entry_kind(instance(p), ec), platform::EntryKind::Link) << "no link was made";
  const std::string own = "IO-Fehler: Zielpfad ist eine Datei des Launchers: ";
  for (const fs::path& dest :
       {instance(p) / ".quorlauncher-sync.json", moved / ".quorlauncher-sync.json", moved / ".quorlauncher-mods.lock"}) {
    auto r = quorctl("export_profile", {{"profileId", p["id"]}, {"dest", dest.string()}});
    EXPECT_EQ(r.error(), own + dest.string()) << dest;
  }
  EXPECT_EQ(slurp(moved / ".quorlauncher-sync.json"), record);
  auto r = quorctl("export_profile", {{"profileId", p["id"]}, {"dest", (moved / "backup.quorpack").string()}});
  EXPECT_EQ(r.status, 0) << r.answer.dump();
  RemoveDirectoryW(instance(p).c_str());  // the link alone, before the data folder goes
}

// A server that renames Alpha.jar to alpha.jar leaves the new file in place; a manifest
// that lists Foo.jar and foo.jar keeps the first and names the second as not loaded.
TEST_F(WindowsPlayer, SyncKeepsFilesWhoseNamesDifferOnlyInCase) {
  Json p = new_profile("Server");
  const Json args = {{"profileId", p["id"]}, {"url", host.url("/manifest.json")}};
  publish(Json::array({manifest_file("mods/Alpha.jar", jar("alpha", "1"))}));
  auto first = quorctl("sync_server", args);
  ASSERT_EQ(first.status, 0) << first.answer.dump();
  publish(Json::array({manifest_file("mods/alpha.jar", jar("alpha", "2"))}));
  auto r = quorctl("sync_server", args);
  ASSERT_EQ(r.status, 0) << r.answer.dump();
  const fs::path mods = instance(p) / "mods";
  ASSERT_EQ(names_in(mods).size(), 1u) << ::testing::PrintToString(names_in(mods));
  EXPECT_EQ(slurp(mods / "alpha.jar"), jar("alpha", "2"));

  publish(Json::array({manifest_file("mods/Foo.jar", jar("foo", "F")), manifest_file("mods/foo.jar", jar("foo", "f"))}));
  r = quorctl("sync_server", args);
  EXPECT_EQ(r.error(), "1 Mod(s) konnten nicht geladen werden: foo.jar");
  EXPECT_EQ(names_in(mods), std::vector<std::string>{"Foo.jar"});
  EXPECT_EQ(slurp(mods / "Foo.jar"), jar("foo", "F"));
}

// Installing sodium.jar over Sodium.jar replaces it; the new jar is no "older copy".
TEST_F(WindowsPlayer, ModrinthInstallOverACopyInAnotherLetterCase) {
  Json p = new_profile("Mods");
  modrinth_version("v1", "Sodium.jar", jar("sodium", "1.0"));
  modrinth_version("v2", "sodium.jar", jar("sodium", "2.0"));
  for (const char* v : {"v1", "v2"}) {
    auto r = quorctl("modrinth_install_version", {{"profileId", p["id"]}, {"versionId", v}});
    ASSERT_EQ(r.status, 0) << v << " " << r.answer.dump();
  }
  const fs::path mods = instance(p) / "mods";
  ASSERT_EQ(names_in(mods).size(), 1u) << ::testing::PrintToString(names_in(mods));
  EXPECT_EQ(slurp(mods / "sodium.jar"), jar("sodium", "2.0"));
}

// Windows opens a file under its 8.3 short name too. A manifest listing a long name and then
// that name's short form had the second download renamed onto the first mod's jar, which was
// then removed as "another copy" of the second: the answer said ok and mods/ was empty. The
// second is named as not loaded and the first stays, on every run of the same sync: a second
// run once set alpha aside for beta, alpha being a file the last sync had placed, as if this
// sync did not want it (its wish was kept under a path text with other separators), and
// answered ok with alpha counted as kept. Listed after its short name, or beside a third entry
// in other letters, alpha stays all the same and only the refused entries are named.
TEST_F(WindowsPlayer, SyncNeverWritesThroughAShortName) {
  const std::string short_name = short_name_of("longfilename-alpha.jar");
  Json p = new_profile("Short");
  const Json args = {{"profileId", p["id"]}, {"url", host.url("/manifest.json")}};
  const Json alpha = manifest_file("mods/longfilename-alpha.jar", jar("alpha", "A"));
  const Json beta = manifest_file("mods/" + short_name, jar("beta", "B"));
  const Json twin = manifest_file("mods/LongFilename-Alpha.jar", jar("gamma", "G"));
  const struct {
    const char* what;
    Json files;
    int runs;
    std::string refused;
  } cases[] = {
      {"alpha, then its short name", Json::array({alpha, beta}), 3, "1 Mod(s) konnten nicht geladen werden: " + short_name},
      {"its short name, then alpha", Json::array({beta, alpha}), 2, "1 Mod(s) konnten nicht geladen werden: " + short_name},
      {"and alpha in other letters", Json::array({alpha, beta, twin}), 2,
       "2 Mod(s) konnten nicht geladen werden: " + short_name + ", LongFilename-Alpha.jar"},
  };
  const fs::path mods = instance(p) / "mods";
  for (const auto& c : cases) {
    publish(c.files);
    for (int run = 1; run <= c.runs; ++run) {
      auto r = quorctl("sync_server", args);
      EXPECT_EQ(r.error(), c.refused) << c.what << ", run " << run << ": " << r.answer.dump();
      EXPECT_EQ(names_in(mods), std::vector<std::string>{"longfilename-alpha.jar"}) << c.what << ", run " << run;
      EXPECT_EQ(slurp(mods / "longfilename-alpha.jar"), jar("alpha", "A")) << c.what << ", run " << run;
    }
  }
}

// The same through Modrinth: a mod whose file is another jar's short name, or that jar's name
// in other letters (Alpha.jar for alpha.jar, another mod), is refused with both names, and
// the jar the player had stays.
TEST_F(WindowsPlayer, ModrinthInstallNeverWritesThroughAnotherFilesName) {
  const std::string short_name = short_name_of("longfilename-alpha.jar");
  Json p = new_profile("Mods");
  modrinth_version("alpha", "longfilename-alpha.jar", jar("alpha", "A"));
  modrinth_version("beta", short_name, jar("beta", "B"));
  modrinth_version("gamma", "Alpha.jar", jar("gamma", "G"));
  modrinth_version("delta", "alpha.jar", jar("delta", "D"));
  auto r = quorctl("modrinth_install_version", {{"profileId", p["id"]}, {"versionId", "alpha"}});
  ASSERT_EQ(r.status, 0) << r.answer.dump();
  r = quorctl("modrinth_install_version", {{"profileId", p["id"]}, {"versionId", "beta"}});
  EXPECT_EQ(r.error(),
            "IO-Fehler: " + short_name +
                " nicht abgelegt: der Name führt auf die vorhandene Datei longfilename-alpha.jar, eine andere Mod");
  r = quorctl("modrinth_install_version", {{"profileId", p["id"]}, {"versionId", "gamma"}});
  ASSERT_EQ(r.status, 0) << r.answer.dump();
  r = quorctl("modrinth_install_version", {{"profileId", p["id"]}, {"versionId", "delta"}});
  EXPECT_EQ(r.error(),
            "IO-Fehler: alpha.jar nicht abgelegt: der Name führt auf die vorhandene Datei Alpha.jar, eine andere Mod");
  const fs::path mods = instance(p) / "mods";
  EXPECT_EQ(names_in(mods), (std::vector<std::string>{"Alpha.jar", "longfilename-alpha.jar"}));
  EXPECT_EQ(slurp(mods / "longfilename-alpha.jar"), jar("alpha", "A"));
  EXPECT_EQ(slurp(mods / "Alpha.jar"), jar("gamma", "G"));
}

// A pack whose entries differ only in letter case imports the first of them; the answer names
// the one left out, which would have landed on it.
TEST_F(WindowsPlayer, PackWithEntriesThatDifferOnlyInCaseNamesTheOneLeftOut) {
  new_profile("Bestand");
  const fs::path pack = dir.path() / "twins.quorpack";
  std::ofstream(pack, std::ios::binary) << quor::util::zip_write_to_memory(
      {{"quorprofile.json", R"({"name":"Twins"})"}, {"instance/mods/Foo.jar", "1"}, {"instance/mods/foo.jar", "2"}});
  auto r = quorctl("import_profile", {{"src", pack.string()}});
  ASSERT_EQ(r.status, 0) << r.answer.dump();
  EXPECT_EQ(r.answer["ok"]["left_out"], Json({"instance/mods/foo.jar"}));
  EXPECT_EQ(listed_ids().size(), 2u);
  const fs::path mods = data / "instances" / r.answer["ok"]["folder"].get<std::string>() / "mods";
  EXPECT_EQ(names_in(mods), std::vector<std::string>{"Foo.jar"});
  EXPECT_EQ(slurp(mods / "Foo.jar"), "1");
}

// Windows opens a file under its 8.3 short name too: a pack that names one jar by its long
// name and another by that name's short form wrote the second over the first. The second is
// left out and named, and so is a mod the list names in another letter case than a bundled
// jar (its download was skipped, one mod missing). Letters Windows' own table keeps apart
// (final and plain sigma, long s and S, micro sign and capital mu) come back as two files.
TEST_F(WindowsPlayer, PackNamesThatReachAnotherFileAreLeftOutAndNamed) {
  const std::string short_name = short_name_of("longfilename-alpha.jar");
  // Listed mods whose names find a bundled jar: in other letters, and by its short name (its
  // download was skipped as "already there").
  Json listed = Json::array();
  for (const std::string& name : {std::string("Foo.jar"), short_name}) {
    host.serve("/" + name, jar(name, "listed"));
    listed.push_back({{"filename", name}, {"sha1", ""}, {"size", 1}, {"source", "modrinth"}, {"url", host.url("/" + name)}});
  }
  const Json modlist = {{"mods", listed}};
  const std::vector<std::string> apart = {"\xCF\x82", "\xCF\x83", "\xC5\xBF", "S", "\xC2\xB5", "\xCE\x9C"};
  std::vector<quor::util::ZipWriteEntry> entries = {{"quorprofile.json", R"({"name":"Short"})"},
                                                    {"modlist.json", modlist.dump()},
                                                    {"instance/mods/longfilename-alpha.jar", jar("alpha", "1")},
                                                    {"instance/mods/" + short_name, jar("beta", "2")},
                                                    {"instance/mods/foo.jar", "bundled"}};
  for (const auto& letter : apart) entries.push_back({"instance/config/" + letter + ".txt", letter});
  const fs::path pack = dir.path() / "short.quorpack";
  std::ofstream(pack, std::ios::binary) << quor::util::zip_write_to_memory(entries);
  auto r = quorctl("import_profile", {{"src", pack.string()}});
  ASSERT_EQ(r.status, 0) << r.answer.dump();
  EXPECT_EQ(r.answer["ok"]["left_out"],
            Json({"instance/mods/" + short_name, "modlist.json: Foo.jar", "modlist.json: " + short_name}));
  const fs::path folder = data / "instances" / quor::base::utf8_path(r.answer["ok"]["folder"].get<std::string>());
  EXPECT_EQ(names_in(folder / "mods"), (std::vector<std::string>{"foo.jar", "longfilename-alpha.jar"}));
  EXPECT_EQ(slurp(folder / "mods" / "longfilename-alpha.jar"), jar("alpha", "1"));
  EXPECT_EQ(slurp(folder / "mods" / "foo.jar"), "bundled");
  EXPECT_EQ(names_in(folder / "config").size(), apart.size()) << ::testing::PrintToString(names_in(folder / "config"));
  for (const auto& letter : apart) EXPECT_EQ(slurp(folder / "config" / quor::base::utf8_path(letter + ".txt")), letter);
}

// The id of a running process whose parent is `parent` and whose program is `exe`, or 0.
DWORD child_named(DWORD parent, const wchar_t* exe) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W e{};
  e.dwSize = sizeof e;
  DWORD found = 0;
  for (BOOL more = Process32FirstW(snap, &e); more && !found; more = Process32NextW(snap, &e))
    if (e.th32ParentProcessID == parent && _wcsicmp(e.szExeFile, exe) == 0) found = e.th32ProcessID;
  CloseHandle(snap);
  return found;
}

// quorctl.exe hands every command to quorctl-core.exe; when quorctl.exe is ended (a script's
// timeout, the task manager), the command program ends with it, as the one process it is on
// Linux, instead of running on unseen. `serve` runs until it is ended.
TEST(WindowsFront, EndingQuorctlEndsTheCommandProgram) {
  std::wstring cmd = L"\"" + quor::wintest::quorctl_exe().wstring() + L"\" serve";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION front{};
  ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &front))
      << GetLastError();
  CloseHandle(front.hThread);
  DWORD core_id = 0;
  for (int i = 0; i < 400 && !core_id; ++i) {
    core_id = child_named(front.dwProcessId, L"quorctl-core.exe");
    if (!core_id) Sleep(50);
  }
  ASSERT_NE(core_id, 0u) << "quorctl.exe started no command program";
  HANDLE core = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, core_id);
  ASSERT_NE(core, nullptr) << GetLastError();
  Sleep(500);  // the command program is at work
  EXPECT_EQ(WaitForSingleObject(core, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "serve ended on its own";
  TerminateProcess(front.hProcess, 1);
  CloseHandle(front.hProcess);
  EXPECT_EQ(WaitForSingleObject(core, 10000), static_cast<DWORD>(WAIT_OBJECT_0))
      << "quorctl-core.exe was still running 10 s after quorctl.exe ended";
  TerminateProcess(core, 1);
  CloseHandle(core);
}

// gradlew.bat runs in cmd: an argument from the page never becomes a command there.
TEST_F(WindowsPlayer, GradleArgumentsNeverReachCmdAsCommands) {
  const fs::path project = data / "Kilnworks" / "temp" / "R&D project";
  spit(project / "gradlew.bat", "@echo off\r\n\"" + quor::wintest::child_exe().string() + "\" args %*\r\n");
  auto ok = quorctl("execute_gradle_command", {{"projectPath", project.string()},
                                               {"command", "tasks"},
                                               {"args", {"a & b", "x|y > out.txt", "<in>", "a^b ^^", "!PATH!"}}});
  EXPECT_EQ(
      ok.answer["ok"],
      "\u2705 Command succeeded:\narg:tasks\r\narg:a & b\r\narg:x|y > out.txt\r\narg:<in>\r\narg:a^b ^^\r\narg:!PATH!\r\n\n")
      << ok.answer.dump();
  EXPECT_FALSE(fs::exists(project / "out.txt"));

  const fs::path injected = fs::temp_directory_path() / "injected.txt";
  fs::remove(injected);
  const std::string attack = R"(" & echo INJECTED> %TEMP%\injected.txt & ")";
  auto r = quorctl("execute_gradle_command", {{"projectPath", project.string()}, {"command", "tasks"}, {"args", {attack}}});
  EXPECT_EQ(r.error(), "Failed to execute command: refused argument \"" + attack +
                           "\": a batch file runs in cmd, which would read the character \" in it as part of a command");
  EXPECT_FALSE(fs::exists(injected));

  // A "%" in the project's path (the player's user folder, say) does not stop the run: the
  // script is named from its own folder, so that path never goes through cmd's reading.
  const fs::path percent = data / "Kilnworks" / "temp" / "100% mod";
  spit(percent / "gradlew.bat", "@echo off\r\n\"" + quor::wintest::child_exe().string() + "\" args %*\r\n");
  auto run = quorctl("execute_gradle_command",
                     {{"projectPath", percent.string()}, {"command", "tasks"}, {"args", Json::array()}});
  EXPECT_EQ(run.answer["ok"], "\u2705 Command succeeded:\narg:tasks\r\n\n") << run.answer.dump();
}

// The studio's path rule compares as Windows does: the data folder in other letter case or
// behind "\\?\" is the same folder, and names Windows cannot hold are refused below it.
TEST_F(WindowsPlayer, StudioPathsAreComparedAsWindowsComparesThem) {
  std::string upper = (data / "kilnworks").string();
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string studio = (data / "kilnworks").string();
  struct Case {
    std::string path, error;
  } cases[] = {
      {upper + "\\proj\\a.json", ""},
      {"\\\\?\\" + studio + "\\proj\\b.json", ""},
      {studio + "\\proj\\CON\\x.json",
       "Failed to write file: file name \"CON\" not allowed in a path: " + studio + "\\proj\\CON\\x.json"},
      {studio + "\\proj\\a:b.jar",
       "Failed to write file: file name \"a:b.jar\" not allowed in a path: " + studio + "\\proj\\a:b.jar"},
      {studio + "\\proj\\trail.",
       "Failed to write file: file name \"trail.\" not allowed in a path: " + studio + "\\proj\\trail."},
      {"C:\\windows\\x.json", "Failed to write file: path lies outside the chosen project folders: C:\\windows\\x.json"},
  };
  for (const auto& c : cases) {
    auto r = quorctl("write_project_file", {{"filePath", c.path}, {"content", "{}"}});
    EXPECT_EQ(r.error(), c.error) << c.path << " " << r.answer.dump();
  }
  EXPECT_EQ(slurp(data / "kilnworks" / "proj" / "a.json"), "{}");
  EXPECT_EQ(slurp(data / "kilnworks" / "proj" / "b.json"), "{}");
  EXPECT_EQ(names_in(data / "kilnworks" / "proj"), (std::vector<std::string>{"a.json", "b.json"}));
}

}  // namespace
