/*
 * Runs import_pack end to end in a temporary home, with Modrinth, CurseForge and the CurseForge
 * CDN all pointed at one fake server. The Import fixture saves one existing profile with a save
 * file, then runs each import on the task executor through co_spawn and waits on its future. Packs
 * are built in memory, either in the launcher's own layout (quorprofile.json, modlist.json,
 * instance/ entries) or as a CurseForge manifest with overrides, and written under packs/. After
 * each import the tests compare the new instance folder, the profile list, the named left-out
 * entries and the progress events.
 */
#include "pack/import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>
#include <atomic>
#include <set>
#include <thread>

#include "app/profiles.h"
#include "base/coro.h"
#include "base/endpoints.h"
#include "base/paths.h"
#include "curseforge/fake_curseforge.h"
#include "kit/fake_server.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "kit/zipfix.h"
#include "pack/export.h"
#include "pack/format.h"
#include "pack_fixture.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "util/digest.h"
#include "util/zip_index.h"

namespace quor::pack {
namespace {

namespace fs = std::filesystem;
using curseforge::fake::set_key;
using testing::craft_zip;
using testing::CraftEntry;
using testing::RecordingSink;
using testing::tree;
using testkit::FakeResponse;
using testkit::FixEntry;
using testkit::slurp;
using testkit::spit;

// Entry names a hostile pack uses to reach outside its folder, each placed below `prefix`,
// and the few honest ones among them that must arrive (as "path" -> content).
std::vector<FixEntry> hostile_entries(const std::string& prefix, const fs::path& outside) {
  // Every name below is put under the prefix, so it reaches the pack's content folder and must be
  // refused there. The 256-character name is a single path component.
  std::vector<FixEntry> e;
  for (const std::string& bad :
       std::vector<std::string>{"../evil1.txt", "..\\evil2.txt", "/abs.txt", "\\abs2.txt", "a/../../evil3.txt",
                                "a\\..\\..\\evil4.txt", "./dot.txt", "..", ".", "a//b.txt", std::string(256, 'n')})
    e.push_back(FixEntry::file(prefix + bad, "bad"));
  // What Windows would read as a drive is a plain name to Linux, inside the instance.
  for (const std::string drive : {"C:/x.txt", "C:x.txt"}) e.push_back(FixEntry::file(prefix + drive, "drive"));
  // These names lack the prefix, so they lie outside the content folder altogether.
  // hostile_left_out does not expect them among the named entries.
  for (std::string bad : {"../evil5.txt", "/etc/evil6.txt", "C:/evil7.txt"}) e.push_back(FixEntry::file(bad, "bad"));
  // A symlink entry pointing outside, followed by a file below the same name: the link is never
  // created, so lnk arrives as a real folder holding through.txt. The hardlink entry is named as
  // left out.
  e.push_back(FixEntry::symlink(prefix + "lnk", outside.string()));
  e.push_back(FixEntry::file(prefix + "lnk/through.txt", "in a real folder"));
  e.push_back(FixEntry::hardlink(prefix + "hard.txt", "/etc/passwd"));
  e.push_back(FixEntry::file(prefix + "ok/a.txt", "ok"));
  // a/./b.txt arrives as a/b.txt, and the backslash in sub\win.txt is read as a separator, giving
  // sub/win.txt.
  e.push_back(FixEntry::file(prefix + "a/./b.txt", "dot inside"));
  e.push_back(FixEntry::file(prefix + "sub\\win.txt", "backslash"));
  return e;
}
// The entries of hostile_entries below `prefix` that must be named as left out: all but the
// honest ones.
std::set<std::string> hostile_left_out(const std::string& prefix, const fs::path& outside) {
  std::set<std::string> out;
  // The honest entries are told apart by their content. Every other prefixed entry, including the
  // link and hardlink entries, must appear in the import's left_out list.
  for (const auto& e : hostile_entries(prefix, outside))
    if (e.name.starts_with(prefix) && e.data != "ok" && e.data != "dot inside" && e.data != "backslash" &&
        e.data != "in a real folder" && e.data != "drive")
      out.insert(e.name);
  return out;
}
// The exact tree a hostile import must leave, with "<dir>" marking folders. mods appears although
// no entry names it, so the import creates that folder itself.
const std::map<std::string, std::string> kHostileArrivals = {{"C:", "<dir>"},
                                                             {"C:/x.txt", "drive"},
                                                             {"C:x.txt", "drive"},
                                                             {"a", "<dir>"},
                                                             {"a/b.txt", "dot inside"},
                                                             {"lnk", "<dir>"},
                                                             {"lnk/through.txt", "in a real folder"},
                                                             {"mods", "<dir>"},
                                                             {"ok", "<dir>"},
                                                             {"ok/a.txt", "ok"},
                                                             {"sub", "<dir>"},
                                                             {"sub/win.txt", "backslash"}};

// Each test gets a fresh home, an outside folder that must stay empty, and one fake server.
class Import : public ::testing::Test {
 protected:
  // Saves a profile named Bestand with a save file, so tests can check that an import leaves
  // existing profiles and their instances alone.
  void SetUp() override {
    auto p = app::default_profile();
    p.name = "Bestand";
    other = app::save_profile(p);
    spit(app::instance_dir(other.id) / "saves" / "w" / "level.dat", "mine");
    for (const char* service : {"modrinth", "curseforge", "curseforge-cdn"})
      base::set_endpoint_override(service, srv.base_url());
  }
  void TearDown() override {
    // Clears the overrides so no later test reaches this test's server.
    for (const char* service : {"modrinth", "curseforge", "curseforge-cdn"}) base::set_endpoint_override(service, "");
  }

  // The API's record of one file (project 1): its name, address and, when given, SHA-1.
  void cf_file(int64_t file_id, const std::string& name, const std::string& url, const std::string& sha1 = "") {
    Json data = {{"fileName", name}, {"downloadUrl", url}, {"hashes", Json::array()}};
    if (!sha1.empty()) data["hashes"].push_back({{"value", sha1}, {"algo", 1}});
    // File ids that never get a route are the ones whose look-up fails, as the progress test does
    // for ids 3 and 7.
    srv.route("/v1/mods/1/files/" + std::to_string(file_id), FakeResponse::json(to_compact(Json{{"data", data}})));
  }

  // Everything in the home folder but the profile list (and its lock), which an import adds
  // to, and the packs.
  std::map<std::string, std::string> home_tree() {
    auto t = tree(home.path());
    // erase returns the following iterator, so the loop advances itself only when nothing was
    // erased. The prefix match also removes the profile list's lock.
    for (auto it = t.begin(); it != t.end();)
      it = it->first.starts_with(".quorlauncher/profiles.json") || it->first.starts_with("packs") ? t.erase(it)
                                                                                                  : std::next(it);
    return t;
  }

  fs::path write_pack(const std::string& name, const std::string& bytes) {
    fs::path p = home.path() / "packs" / name;
    spit(p, bytes);
    return p;
  }

  // Builds a launcher pack: profile record and mod list first, then the instance entries in the
  // given order. The default record carries play_seconds 77 and a last_played value, which
  // OwnPackProfileFieldsModsAndSyncRecord expects to become empty.
  std::string own_pack(std::vector<FixEntry> instance_entries, const std::string& modlist = "{\"mods\":[]}",
                       const std::string& profile_json = R"({"name":"Geteilt","play_seconds":77,"last_played":"x"})") {
    std::vector<FixEntry> e{FixEntry::file("quorprofile.json", profile_json), FixEntry::file("modlist.json", modlist)};
    e.insert(e.end(), instance_entries.begin(), instance_entries.end());
    return testkit::make_zip(e);
  }

  // A 1.20.1 manifest with forge listed first and neoforge marked primary, plus a name padded with
  // spaces. files is spliced in as raw JSON, and more adds further keys before the closing brace.
  static std::string manifest(const std::string& files, const std::string& more = "") {
    return R"({"manifestType":"minecraftModpack","minecraft":{"version":"1.20.1","modLoaders":[{"id":"forge-47.2.0"},)"
           R"({"id":"neoforge-20.4.1","primary":true}]},"name":" Paket ","files":)" +
           files + more + "}";
  }

  ImportResult run_whole(const fs::path& pack) {
    // Blocks on the future, so an error thrown by the import leaves get() and reaches error_of.
    return asio::co_spawn(base::task_executor(), import_pack(sink, pack.string(), opts), asio::use_future).get();
  }
  app::Profile run(const fs::path& pack) { return run_whole(pack).profile; }

  testkit::TempHome home;
  testkit::TempDir outside;
  testkit::FakeServer srv;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  curseforge::fake::RecordingClock no_wait;  // throttled answers are retried at once: the tests never wait
  // Tests change the limits here before running an import.
  ImportOptions opts;
  app::Profile other;
};

TEST_F(Import, HostileOwnPackWritesOnlyInsideItsInstance) {
  // The tree is snapshotted before the import. Afterwards the new instance's subtree is removed,
  // and the rest must name exactly the same entries as before.
  auto before = home_tree();
  auto r = run_whole(write_pack("h.quorpack", own_pack(hostile_entries("instance/", outside.path()))));
  EXPECT_EQ(std::set<std::string>(r.left_out.begin(), r.left_out.end()), hostile_left_out("instance/", outside.path()));
  const app::Profile& p = r.profile;
  fs::path dir = base::instances_dir() / p.folder;
  EXPECT_EQ(tree(dir), kHostileArrivals);
  auto after = home_tree();
  std::string rel = dir.lexically_relative(home.path()).generic_string();
  // Drops the instance folder itself and everything below it; the trailing slash keeps a sibling
  // whose name merely starts with the same text.
  for (auto it = after.begin(); it != after.end();)
    it = it->first == rel || it->first.starts_with(rel + "/") ? after.erase(it) : std::next(it);
  EXPECT_EQ(testing::names(after), testing::names(before));
  EXPECT_TRUE(fs::is_empty(outside.path()));
}

// Eight files whose names the import must refuse as jar names: a parent step, a separator of
// either kind, a drive prefix, a Windows device name, a double dot, an empty name and "..". All
// point at one CDN route, which must never be asked.
TEST_F(Import, HostileCurseForgeModpackWritesOnlyInsideItsInstance) {
  set_key("k");
  std::string files;
  int64_t id = 1;
  for (std::string bad : {"../up.jar", "a/b.jar", "a\\b.jar", "C:x.jar", "con.jar", "x..jar", "", ".."}) {
    cf_file(id, bad, srv.url("/cdn/x.jar"));
    files += std::string(files.empty() ? "" : ",") + R"({"projectID":1,"fileID":)" + std::to_string(id++) +
             R"(,"required":true})";
  }
  srv.route("/cdn/x.jar", FakeResponse::bytes("jar"));
  auto entries = hostile_entries("overrides/", outside.path());
  entries.push_back(FixEntry::file("manifest.json", manifest("[" + files + "]")));
  auto r = run_whole(write_pack("cf.zip", testkit::make_zip(entries)));
  EXPECT_EQ(std::set<std::string>(r.left_out.begin(), r.left_out.end()), hostile_left_out("overrides/", outside.path()));
  EXPECT_EQ(tree(base::instances_dir() / r.profile.folder), kHostileArrivals);
  EXPECT_EQ(srv.requests_to("/cdn/x.jar").size(), 0u);
  // The last progress event counts every listed file as skipped: current and total are 8, and no
  // mod arrived.
  EXPECT_EQ(sink->events().back().second, R"j({"current":8,"detail":"Fertig (0 Mods, 8 übersprungen)","total":8})j");
  EXPECT_TRUE(fs::is_empty(outside.path()));
  EXPECT_FALSE(fs::exists(base::instances_dir() / "up.jar"));
}

// A pack is bounded by the disk it unpacks to, not by how far it expands (the launcher's own
// packs shrink a cache of zeros a thousandfold): what would leave less than the reserve free is
// refused before anything is written, or as soon as the disk fills from elsewhere meanwhile.
TEST_F(Import, ZipBombsAndPacksTheDiskCannotHoldAreRefusedAndLeaveNothing) {
  std::string profile = R"({"name":"Bombe"})";
  const std::string disk_full = "IO-Fehler: nicht genug freier Speicherplatz: ";
  // Returns a free_space function reporting a fixed size; gib << 30 turns GiB into bytes, so 4
  // gives 4294967296.
  auto gib_free = [](uint64_t gib) { return [gib](const fs::path&) { return gib << 30; }; };
  // Plenty at first, then the disk fills: the running check stops the unpacking.
  auto asked = std::make_shared<std::atomic<int>>(0);
  // Reports 10 GiB on the first call and 1 MiB on every later one. The counter is shared through a
  // shared_ptr, so copies of the lambda and calls from pool threads all count together.
  auto filling = [asked](const fs::path&) { return ++*asked == 1 ? 10ull << 30 : 1ull << 20; };
  struct Case {
    std::string what;
    std::string zip;
    std::string error;
    std::function<uint64_t(const fs::path&)> free_space;
    // The default entry limit; only the "too many entries" case lowers it.
    uint64_t max_entries = 200000;
  } cases[] = {
      {"claims 10 GiB on a disk with 4 GiB free",
       craft_zip({{"quorprofile.json", profile, profile.size()},
                  {"instance/a.txt", "ok", 2},
                  {"instance/big.bin", std::string(1000, 'x'), 10ull << 30}}),
       disk_full + "zum Entpacken werden 10369 MiB gebraucht, frei sind 4096 MiB", gib_free(4)},
      {"claims more than any instance holds",
       craft_zip({{"quorprofile.json", profile, profile.size()}, {"instance/big.bin", std::string(1000, 'x'), 2ull << 40}}),
       "ZIP-Fehler: entry instance/big.bin announces", gib_free(1 << 14)},
      {"gives more than it claims",
       craft_zip({{"quorprofile.json", profile, profile.size()}, {"instance/small.bin", std::string(1 << 20, 0), 10}}),
       "ZIP-Fehler: entry instance/small.bin holds more data than its stated size", gib_free(4)},
      {"too many entries",
       own_pack({FixEntry::file("instance/1", ""), FixEntry::file("instance/2", ""), FixEntry::file("instance/3", "")}),
       "ZIP-Fehler: central directory claims 5 entries", gib_free(4), 4},
      {"curseforge overrides claim 10 GiB on a disk with 4 GiB free",
       craft_zip({{"manifest.json", manifest("[]"), manifest("[]").size()},
                  {"overrides/big.bin", std::string(1000, 'x'), 10ull << 30}}),
       disk_full + "zum Entpacken werden 10368 MiB gebraucht", gib_free(4)},
      {"the disk fills while unpacking", own_pack({FixEntry::file("instance/zeros.bin", std::string(100 << 20, 0))}),
       disk_full + "der Datenträger ist beim Entpacken fast voll geworden (frei sind 1 MiB)", filling},
  };
  auto list_before = slurp(app::profiles_path());
  auto before = home_tree();
  // Every case reuses the same pack path and removes it afterwards. So after each failure the home
  // tree and the profile list must equal their snapshots: no instance, temporary folder or profile
  // entry may remain.
  for (const auto& c : cases) {
    opts.limits.max_entries = c.max_entries;
    opts.limits.free_space = c.free_space;
    auto pack = write_pack("bomb.zip", c.zip);
    auto err = testkit::error_of([&] { run(pack); });
    EXPECT_TRUE(err.starts_with(c.error)) << c.what << ": " << err;
    fs::remove(pack);
    EXPECT_EQ(home_tree(), before) << c.what;
    EXPECT_EQ(slurp(app::profiles_path()), list_before) << c.what;
  }
}

// Two entries that differ only in letter case are two files on Linux and one on Windows: a
// backup holding saves/W/Level.dat and saves/W/level.dat comes back whole here, and where the
// system ignores case the second is left out and named, never written over the first.
TEST_F(Import, EntriesThatDifferOnlyInCaseComeBackWhereTheSystemKeepsThemApart) {
  struct Case {
    std::string zip;
    std::map<std::string, std::string> files;  // what a case-sensitive system gets
    std::string second;                        // left out where case does not count
    std::string second_file;                   // the file it would have been
  } cases[] = {
      {own_pack({FixEntry::file("instance/a.txt", "a"), FixEntry::file("instance/mods/Foo.jar", "1"),
                 FixEntry::file("instance/mods/foo.jar", "2")}),
       {{"a.txt", "a"}, {"mods/Foo.jar", "1"}, {"mods/foo.jar", "2"}},
       "instance/mods/foo.jar",
       "mods/foo.jar"},
      {own_pack({FixEntry::file("instance/saves/W/Level.dat", "1"), FixEntry::file("instance/saves\\W/level.dat", "2")}),
       {{"saves/W/Level.dat", "1"}, {"saves/W/level.dat", "2"}},
       "instance/saves\\W/level.dat",
       "saves/W/level.dat"},
      {testkit::make_zip({FixEntry::file("manifest.json", manifest("[]")),
                          FixEntry::file("overrides/config/\xC3\x84.toml", "1"),
                          FixEntry::file("overrides/config/\xC3\xA4.toml", "2")}),
       {{"config/\xC3\x84.toml", "1"}, {"config/\xC3\xA4.toml", "2"}},
       "overrides/config/\xC3\xA4.toml",
       "config/\xC3\xA4.toml"},
  };
  // Keeps only files, since both imports create the same folders.
  auto files_of = [](const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& [rel, content] : tree(dir))
      if (content != "<dir>") out[rel] = content;
    return out;
  };
  for (const auto& c : cases) {
    auto pack = write_pack("twins.zip", c.zip);
    auto whole = run_whole(pack);
    EXPECT_EQ(files_of(base::instances_dir() / whole.profile.folder), c.files);
    EXPECT_TRUE(whole.left_out.empty()) << ::testing::PrintToString(whole.left_out);
    // With nothing left out, the answer record carries no left_out key at all.
    EXPECT_FALSE(write_record(import_answer(whole)).contains("left_out"));

    // Declared inside the loop body, so it ends with each case, and the next case's first import
    // compares names case-sensitively again.
    testkit::NamesAsOnWindows as_windows;
    auto part = run_whole(pack);
    // Only the second of the twins is named; the first is written and is never overwritten.
    EXPECT_EQ(part.left_out, std::vector<std::string>{c.second});
    auto first = c.files;
    first.erase(c.second_file);
    EXPECT_EQ(files_of(base::instances_dir() / part.profile.folder), first);
    EXPECT_EQ(write_record(import_answer(part))["left_out"], Json(std::vector<std::string>{c.second}));
  }
}

// A listed mod whose name the file system reads as a bundled jar's, or an earlier listed
// mod's: where letter case does not count, its download found the other file there and was
// skipped, and the import answered ok with a mod missing. There it is left out and named;
// where case counts, every jar comes back. The very same name is the bundled jar itself.
TEST_F(Import, ListedModsThatNameAnotherJarInAnotherCaseAreNamedWhereLeftOut) {
  // Four listed mods, each with a route serving its own name. The pack also bundles foo.jar and
  // baz.jar.
  Json mods = Json::array();
  for (const std::string name : {"Foo.jar", "Bar.jar", "bar.jar", "baz.jar"}) {
    srv.route("/files/" + name, FakeResponse::bytes("listed " + name));
    mods.push_back({{"filename", name}, {"sha1", ""}, {"size", 1}, {"source", "modrinth"}, {"url", srv.url("/files/" + name)}});
  }
  auto pack = write_pack("listed.quorpack", own_pack({FixEntry::file("instance/mods/foo.jar", "bundled foo"),
                                                      FixEntry::file("instance/mods/baz.jar", "bundled baz")},
                                                     to_compact(Json{{"mods", mods}})));
  auto jars = [](const ImportResult& r) { return tree(base::instances_dir() / r.profile.folder / "mods"); };
  const auto whole = run_whole(pack);
  // Where case counts, every listed jar is fetched except baz.jar, whose exact name is the bundled
  // jar itself, so the bundled content stays.
  EXPECT_EQ(jars(whole), (std::map<std::string, std::string>{{"Bar.jar", "listed Bar.jar"},
                                                             {"Foo.jar", "listed Foo.jar"},
                                                             {"bar.jar", "listed bar.jar"},
                                                             {"baz.jar", "bundled baz"},
                                                             {"foo.jar", "bundled foo"}}));
  EXPECT_TRUE(whole.left_out.empty()) << ::testing::PrintToString(whole.left_out);

  testkit::NamesAsOnWindows as_windows;
  const auto part = run_whole(pack);
  // Foo.jar clashes with the bundled foo.jar, and bar.jar with the earlier listed Bar.jar. Both
  // are named with the "modlist.json: " prefix and are not fetched, so Foo.jar's route is asked
  // only by the first import.
  EXPECT_EQ(part.left_out, (std::vector<std::string>{"modlist.json: Foo.jar", "modlist.json: bar.jar"}));
  EXPECT_EQ(jars(part), (std::map<std::string, std::string>{{"Bar.jar", "listed Bar.jar"},
                                                            {"baz.jar", "bundled baz"},
                                                            {"foo.jar", "bundled foo"}}));
  EXPECT_EQ(srv.requests_to("/files/Foo.jar").size(), 1u) << "fetched by the first import only";
  EXPECT_TRUE(srv.requests_to("/files/baz.jar").empty());
}

// A Linux file whose name is no UTF-8 (the byte 0xFF, a name from a Latin-1 system) travels
// under its own bytes, without the zip's UTF-8 flag, and comes back as it was: never renamed
// to what the bytes would mean in another code page. Where the system cannot hold such a name
// (Windows' names are UTF-16) the export names it, and the import leaves it out and names it.
TEST_F(Import, NamesThatAreNoUtf8ComeBackAsTheirBytes) {
  // A second profile whose instance holds names made of bytes that are no UTF-8. Only plain.jar
  // has a name the JSON mod list can carry.
  auto p = app::default_profile();
  p.name = "Bytes";
  p = app::save_profile(p);
  const fs::path src = app::instance_dir(p.id);
  for (const std::string rel : {"config/caf\xE9.toml", "saves/\xFF/level.dat", "mods/\xFFmod.jar", "mods/plain.jar"})
    spit(src / rel, "content of " + rel);
  std::vector<std::string> windows_lacks;
  const fs::path pack = home.path() / "bytes.quorpack";
  export_profile(p.id, pack.string(), &windows_lacks);
  // The same four names in the form the export and the import report them; a left-out folder is
  // named along with the file below it.
  const std::vector<std::string> lossy = {"instance/config/caf\xEF\xBF\xBD.toml", "instance/mods/\xEF\xBF\xBDmod.jar",
                                          "instance/saves/\xEF\xBF\xBD/", "instance/saves/\xEF\xBF\xBD/level.dat"};
  std::sort(windows_lacks.begin(), windows_lacks.end());
  EXPECT_EQ(windows_lacks, lossy);

  const auto zip = util::ZipIndex::load(pack, {.strict = true});
  std::map<std::string, uint16_t> flags;
  // Bit 0x800 of the general-purpose flags is the zip's UTF-8 flag; these entries must have it
  // clear, so their names are taken as raw bytes.
  for (size_t i = 0; i < zip.entry_count(); ++i) flags[zip.disk_name_at(i)] = zip.entry_at(i).flags & 0x800;
  EXPECT_EQ(flags.at("instance/saves/\xFF/level.dat"), 0);
  EXPECT_EQ(flags.at("instance/config/caf\xE9.toml"), 0);
  // The list names what JSON can hold; the jar named in other bytes comes in the pack itself.
  const auto listed = read_modlist(*zip.read(kModListEntry, 1 << 20));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].filename, "plain.jar");

  {
    // A second, empty home for this block only, so the imported instance can be compared with the
    // source tree as a whole.
    testkit::TempHome fresh;
    const auto r = run_whole(pack);
    EXPECT_TRUE(r.left_out.empty()) << ::testing::PrintToString(r.left_out);
    EXPECT_EQ(tree(base::instances_dir() / r.profile.folder), tree(src));
  }
  testkit::NamesAsOnWindows as_windows;
  // Under Windows naming, the names that cannot be held are left out together with everything
  // below them; only the folders and plain.jar arrive.
  const auto r = run_whole(pack);
  auto left_out = r.left_out;
  std::sort(left_out.begin(), left_out.end());
  EXPECT_EQ(left_out, lossy);
  EXPECT_EQ(tree(base::instances_dir() / r.profile.folder),
            (std::map<std::string, std::string>{{"config", "<dir>"},
                                                {"mods", "<dir>"},
                                                {"mods/plain.jar", "content of mods/plain.jar"},
                                                {"saves", "<dir>"}}));
}

// Windows' own table gives a letter only its own capital: final and plain sigma, long s and
// S, the micro sign and capital mu are two files there, and a pack holding both gets both.
TEST_F(Import, LettersWindowsKeepsApartComeBackAsTwoFiles) {
  // With names compared as on Windows, all six names must still arrive as separate files.
  testkit::NamesAsOnWindows as_windows;
  std::vector<FixEntry> entries;
  std::map<std::string, std::string> expected;
  for (const std::string letter : {"\xCF\x82", "\xCF\x83", "\xC5\xBF", "S", "\xC2\xB5", "\xCE\x9C"}) {
    entries.push_back(FixEntry::file("instance/config/" + letter + ".txt", letter));
    expected["config/" + letter + ".txt"] = letter;
  }
  // mods is the folder the import creates even for a pack that brings no mods.
  expected["config"] = expected["mods"] = "<dir>";
  const auto r = run_whole(write_pack("letters.quorpack", own_pack(entries)));
  EXPECT_TRUE(r.left_out.empty()) << ::testing::PrintToString(r.left_out);
  EXPECT_EQ(tree(base::instances_dir() / r.profile.folder), expected);
}

// Killed imports leave their folder under a temporary name; the next import clears those
// whose lock nobody holds, and leaves a running import's alone.
TEST_F(Import, TheNextImportClearsWhatKilledImportsLeft) {
  const fs::path instances = base::instances_dir();
  // .import-dead has a lock file nobody holds, .import-nolock has no lock, and .import-alive's
  // lock is held by this test. After one import only the alive folder and its lock remain, beside
  // the two profiles' folders.
  spit(instances / ".import-dead" / "saves" / "w" / "half.dat", "half");
  spit(instances / ".import-dead.lock", "");
  spit(instances / ".import-nolock" / "config" / "x.cfg", "x");
  spit(instances / ".import-alive" / "a.txt", "being written");
  platform::FileLock alive(instances / ".import-alive.lock");
  auto p = run(write_pack("p.quorpack", own_pack({FixEntry::file("instance/a.txt", "a")})));
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(instances)) names.insert(e.path().filename().string());
  EXPECT_EQ(names,
            (std::set<std::string>{app::find_profile(other.id).folder, p.folder, ".import-alive", ".import-alive.lock"}));
  EXPECT_EQ(slurp(instances / ".import-alive" / "a.txt"), "being written");
}

// What is not a file is never read as a pack: a FIFO would hold the import forever (and a
// pool thread with it), a device would never end.
TEST_F(Import, OnlyARegularFileIsReadAsAPack) {
  const fs::path fifo = home.path() / "packs" / "fifo.zip", folder = home.path() / "packs" / "folder.zip";
  fs::create_directories(folder);
  // A named pipe blocks a reader until a writer appears, /dev/zero never ends, and a folder named
  // like a zip is no file. Each is refused with the same message naming the path, and the profile
  // list stays unchanged.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto list_before = slurp(app::profiles_path());
  for (const fs::path& src : {fifo, folder, fs::path("/dev/zero")})
    EXPECT_EQ(testkit::error_of([&] { run(src); }), "IO-Fehler: Keine reguläre Datei: " + src.string());
  EXPECT_EQ(slurp(app::profiles_path()), list_before);
  // A link to a pack is followed.
  fs::create_symlink(write_pack("real.zip", own_pack({FixEntry::file("instance/a.txt", "a")})),
                     home.path() / "packs" / "link.zip");
  // The link is read through, and the profile name comes from the own_pack default record.
  EXPECT_EQ(run(home.path() / "packs" / "link.zip").name, "Geteilt");
}

TEST_F(Import, AFailedImportRemovesItsInstanceAndLeavesOtherProfilesAlone) {
  // A key of only spaces is treated as no key. Overrides are unpacked before mods are fetched (see
  // the progress test), so this failure comes after files were written, and the home must still
  // match its snapshot.
  set_key("  ");
  auto list_before = slurp(app::profiles_path());
  auto before = home_tree();
  auto pack = write_pack("cf.zip",
                         testkit::make_zip({FixEntry::file("manifest.json", manifest(R"([{"projectID":1,"fileID":2}])")),
                                            FixEntry::file("overrides/config/a.txt", "written first")}));
  auto err = testkit::error_of([&] { run(pack); });
  EXPECT_EQ(
      err,
      "CurseForge-Modpack braucht einen CurseForge-API-Key („curseforge_api_key“ in config.json), um die Mods zu laden.");
  EXPECT_EQ(home_tree(), before);
  EXPECT_EQ(slurp(app::profiles_path()), list_before);

  // A pack file that does not exist fails with an IO error and adds no profile.
  auto missing = testkit::error_of([&] { run(home.path() / "nope.zip"); });
  EXPECT_TRUE(missing.starts_with("IO-Fehler: ")) << missing;
  EXPECT_EQ(slurp(app::profiles_path()), list_before);
}

TEST_F(Import, CurseForgeProgressCountsAndExistingFiles) {
  set_key("geheim");
  std::string files;
  // Ten listed files. 7 is optional; 3 and 7 get no look-up route. 2 names pre.jar, which the
  // overrides already bring. 4 carries the SHA-1 of its download, and 9 a SHA-1 of zeros that its
  // download cannot match.
  for (int i = 1; i <= 10; ++i) {
    bool required = i != 7;
    files += std::string(i > 1 ? "," : "") + R"({"projectID":1,"fileID":)" + std::to_string(i) + R"(,"required":)" +
             (required ? "true" : "false") + "}";
    std::string name = i == 2 ? "pre.jar" : "m" + std::to_string(i) + ".jar";  // pre.jar: brought by the overrides
    srv.route("/cdn/" + name, FakeResponse::bytes("jar " + name));
    std::string sha1 = i == 4 ? util::sha1_hex("jar " + name) : i == 9 ? std::string(40, '0') : "";
    if (i != 3 && i != 7) cf_file(i, name, srv.url("/cdn/" + name), sha1);  // 3 and 7: the look-up fails
  }
  auto pack = write_pack("cf.zip", testkit::make_zip({FixEntry::file("manifest.json", manifest("[" + files + "]")),
                                                      FixEntry::file("overrides/mods/pre.jar", "from overrides"),
                                                      FixEntry::file("overrides/options.txt", "o")}));
  auto p = run(pack);
  // Progress starts with one unpack event at 0/0, then one event per listed file, then the
  // summary.
  std::vector<std::pair<std::string, std::string>> want{
      {"import://progress", R"({"current":0,"detail":"Konfiguration wird entpackt …","total":0})"}};
  for (int i = 1; i <= 10; ++i)
    want.push_back({"import://progress", R"({"current":)" + std::to_string(i) + R"(,"detail":"Mod )" + std::to_string(i) +
                                             R"(/10 …","total":10})"});
  want.push_back({"import://progress", R"j({"current":10,"detail":"Fertig (8 Mods, 2 übersprungen)","total":10})j"});
  EXPECT_EQ(sink->events(), want);
  auto lookups = srv.requests_to("/v1/mods/1/files/1");
  ASSERT_EQ(lookups.size(), 1u);
  // The configured key travels in the x-api-key header of the look-up.
  EXPECT_EQ(lookups[0].header("x-api-key"), "geheim");

  // The padded manifest name is trimmed, and the primary loader id neoforge-20.4.1 gives NeoForge
  // with version 20.4.1.
  EXPECT_EQ(p.name, "Paket");
  EXPECT_EQ(p.minecraft_version, "1.20.1");
  EXPECT_EQ(p.loader, app::Loader::NeoForge);
  EXPECT_EQ(p.loader_version, "20.4.1");
  EXPECT_EQ(p.icon, "grass");
  fs::path dir = base::instances_dir() / p.folder;
  EXPECT_EQ(slurp(dir / "mods" / "pre.jar"), "from overrides");
  // pre.jar keeps its overrides content, and its CDN route is never asked.
  EXPECT_EQ(srv.requests_to("/cdn/pre.jar").size(), 0u);
  std::set<std::string> mods;
  for (auto& e : fs::directory_iterator(dir / "mods")) mods.insert(e.path().filename().string());
  EXPECT_EQ(mods, (std::set<std::string>{"pre.jar", "m1.jar", "m4.jar", "m5.jar", "m6.jar", "m8.jar", "m10.jar"}));
  EXPECT_EQ(slurp(dir / "options.txt"), "o");
  auto list = app::load_profiles();
  ASSERT_EQ(list.size(), 2u);
  // The existing profile stays first and the imported one is appended.
  EXPECT_EQ(list[0].id, other.id);
  EXPECT_EQ(list[1].id, p.id);
}

TEST_F(Import, DetectionNamingAndOverrideFolder) {
  // A modpack marker and no files: no key needed, named after the file.
  for (std::string name_key : {"", R"(,"name":"   ")"}) {
    auto pack = write_pack("Cool Pack.zip",
                           testkit::make_zip(
                               {FixEntry::file("manifest.json", R"({"manifestType":"minecraftModpack")" + name_key + "}")}));
    auto p = run(pack);
    EXPECT_EQ(p.name, "Cool Pack");
    EXPECT_EQ(p.loader, app::Loader::Vanilla);
    EXPECT_EQ(p.loader_version, "");
    EXPECT_EQ(sink->events().back().second, R"j({"current":0,"detail":"Fertig (0 Mods, 0 übersprungen)","total":0})j");
  }
  // The overrides value "config//" selects the config folder despite its extra slashes. Its a.txt
  // lands at the instance root, and overrides/b.txt is not taken.
  auto p = run(
      write_pack("o.zip", testkit::make_zip({FixEntry::file("manifest.json", manifest("[]", R"(,"overrides":"config//")")),
                                             FixEntry::file("config/a.txt", "a"), FixEntry::file("overrides/b.txt", "b")})));
  EXPECT_EQ(testing::names(tree(base::instances_dir() / p.folder)), (std::vector<std::string>{"a.txt", "mods"}));

  // Neither marker: an own pack, which lacks its profile record.
  auto err = testkit::error_of(
      [&] { run(write_pack("n.zip", testkit::make_zip({FixEntry::file("manifest.json", R"({"name":"x"})")}))); });
  EXPECT_TRUE(err.starts_with("ZIP-Fehler: ")) << err;
  err = testkit::error_of(
      [&] { run(write_pack("j.zip", testkit::make_zip({FixEntry::file("quorprofile.json", R"({"name":1})")}))); });
  EXPECT_TRUE(err.starts_with("JSON-Fehler: ")) << err;
}

TEST_F(Import, OwnPackProfileFieldsModsAndSyncRecord) {
  srv.route("/files/good.jar", FakeResponse::bytes("good"));
  srv.route("/files/bad.jar", FakeResponse::bytes("bad"));
  srv.route("/files/nohash.jar", FakeResponse::bytes("nohash"));
  // Sends 1 MiB with no announced length, so only the running byte count can stop it at the 64 KiB
  // limit set below.
  FakeResponse endless = FakeResponse::bytes(std::string(1 << 20, 'x'));  // no length announced
  endless.chunked = true;
  srv.route("/files/huge.jar", endless);
  opts.limits.max_entry_size = 64 << 10;  // a fetched mod is held to the pack's own file limit
  Json mods = Json::array();
  auto entry = [&](std::string name, std::string sha1, std::string source, std::string url) {
    mods.push_back({{"filename", name}, {"sha1", sha1}, {"size", 1}, {"source", source}, {"url", url}});
  };
  // good.jar matches its SHA-1 and nohash.jar has none to check, so both arrive. bad.jar,
  // huge.jar, the empty URL and ../escape.jar do not. b.jar comes from the pack itself, and a
  // curseforge source is not fetched here.
  entry("good.jar", util::sha1_hex("good"), "modrinth", srv.url("/files/good.jar"));
  entry("bad.jar", util::sha1_hex("other"), "modrinth", srv.url("/files/bad.jar"));
  entry("nohash.jar", "", "modrinth", srv.url("/files/nohash.jar"));
  entry("huge.jar", "", "modrinth", srv.url("/files/huge.jar"));
  entry("empty-url.jar", "", "modrinth", "");
  entry("../escape.jar", "", "modrinth", srv.url("/files/good.jar"));
  entry("b.jar", util::sha1_hex("b"), "bundled", srv.url("/files/good.jar"));
  entry("bundled-too.jar", "", "curseforge", srv.url("/files/good.jar"));
  Json list = {{"mods", mods}};
  auto pack = write_pack("p.quorpack", own_pack({FixEntry::file("instance/mods/b.jar", "b"),
                                                 FixEntry::file("instance/.quorlauncher-sync.json", "{}"),
                                                 FixEntry::file("instance/config/.quorlauncher-sync.json", "kept")},
                                                to_compact(list)));
  auto p = run(pack);
  // This own-pack import emits no progress events.
  EXPECT_TRUE(sink->events().empty());
  EXPECT_EQ(p.name, "Geteilt");
  EXPECT_EQ(p.play_seconds, 77u);
  // last_played is cleared and a new id is given, while play_seconds is kept; the folder is named
  // after the profile.
  EXPECT_EQ(p.last_played, "");
  EXPECT_NE(p.id, "");
  EXPECT_EQ(p.folder, "Geteilt");
  fs::path dir = base::instances_dir() / p.folder;
  // The sync record at the instance root is dropped, while the one under config arrives.
  EXPECT_EQ(tree(dir), (std::map<std::string, std::string>{{"config", "<dir>"},
                                                           {"config/.quorlauncher-sync.json", "kept"},
                                                           {"mods", "<dir>"},
                                                           {"mods/b.jar", "b"},
                                                           {"mods/good.jar", "good"},
                                                           {"mods/nohash.jar", "nohash"}}));
  EXPECT_EQ(srv.requests_to("/files/good.jar").size(), 1u);
  // Only one request for huge.jar: after it exceeds the limit it is not fetched again.
  EXPECT_EQ(srv.requests_to("/files/huge.jar").size(), 1u) << "a file over the limit is not tried again";
}

TEST_F(Import, ExportThenImportIntoAFreshDataFolderGivesTheSameInstance) {
  auto p = app::default_profile();
  p.name = "Reise";
  p.loader = app::Loader::Fabric;
  p.loader_version = "0.15.11";
  p.ram_mb = 6144;
  p.play_seconds = 3600;
  p = app::save_profile(p);
  fs::path src = app::instance_dir(p.id);
  spit(src / "mods" / "known.jar", "known jar");
  spit(src / "mods" / "own.jar", "own jar");
  spit(src / "mods" / "off.jar.disabled", "off");
  spit(src / "saves" / "Welt" / "region" / "r.0.0.mca", std::string(300000, 'r'));
  spit(src / "config" / "deep" / "er" / "x.toml", "x = 1");
  spit(src / "options.txt", "");
  fs::create_directories(src / "resourcepacks");
  // The routes make Modrinth know only known.jar, so the export lists it and bundles own.jar and
  // the disabled jar.
  srv.route("/files/known.jar", FakeResponse::bytes("known jar"));
  srv.route("/v2/version_files",
            FakeResponse::json(R"({")" + util::sha1_hex("known jar") +
                               R"(":{"id":"v","project_id":"p","name":"n","version_number":"1",)"
                               R"("files":[{"url":")" +
                               srv.url("/files/known.jar") + R"(","filename":"known.jar","hashes":{}}]}})"));
  fs::path pack = home.path() / "reise.quorpack";
  export_profile(p.id, pack.string());

  testkit::TempHome fresh;
  auto q = run(pack);
  // The tree must match the source, including the disabled jar, the empty options.txt and the
  // empty resourcepacks folder, with known.jar requested exactly once.
  EXPECT_EQ(tree(base::instances_dir() / q.folder), tree(src));
  EXPECT_EQ(srv.requests_to("/files/known.jar").size(), 1u);
  // Clears the fields an import assigns anew (id, creation time, folder), so every other field,
  // loader, RAM and play time included, must survive the round trip.
  for (auto* r : {&p, &q}) {
    r->id.clear();
    r->created_at.clear();
    r->folder.clear();
  }
  EXPECT_EQ(app::profile_to_json(q), app::profile_to_json(p));
}

TEST_F(Import, ImportsRunningAtOnceTakeTheirOwnFolders) {
  auto pack = write_pack("p.quorpack", own_pack({FixEntry::file("instance/a.txt", "a")}));
  app::Profile a, b;
  // Two threads import the same pack at once. Both profiles get the same name, yet each must take
  // its own folder, and the list then holds both plus the fixture's profile.
  std::thread t1([&] { a = run(pack); });
  std::thread t2([&] { b = run(pack); });
  t1.join();
  t2.join();
  EXPECT_NE(a.folder, b.folder);
  auto list = app::load_profiles();
  EXPECT_EQ(list.size(), 3u);
  for (auto* p : {&a, &b}) EXPECT_EQ(slurp(base::instances_dir() / p->folder / "a.txt"), "a");
}

}  // namespace
}  // namespace quor::pack
