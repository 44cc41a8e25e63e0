/*
 * Tests fetch_modpack_files, which takes a key, a list of project and file ids and a mods folder.
 * For each file it looks up the record, finds a download address, downloads and verifies the jar
 * and writes it into the folder. Its progress callback fires once per file, counting up in order,
 * then once more with a summary. A required file that fails is counted as skipped, an optional one
 * is not. The fixture collects the callbacks as Events and serves records through FakeCurseForge
 * in a temporary directory.
 */
#include "curseforge/modpack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "fake_curseforge.h"
#include "kit/failing_files.h"
#include "kit/in_flight.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"

namespace quor::curseforge {
namespace {
namespace fs = std::filesystem;
using fake::FakeCurseForge;
using fake::file_record;
using fake::run;
using testkit::FakeResponse;

// One progress callback: files done, files in all, and the detail text.
struct Event {
  uint64_t current, total;
  std::string detail;
  bool operator==(const Event&) const = default;
};

using testkit::listing;

class Modpack : public ::testing::Test {
 protected:
  // The key defaults to a non-blank value; each callback is appended to events in the order it
  // arrives.
  ModpackFetchResult fetch(std::vector<ModpackFile> files, std::string key = "k") {
    return run(fetch_modpack_files(key, std::move(files), mods, [this](uint64_t c, uint64_t t, const std::string& d) {
      events.push_back({c, t, d});
    }));
  }
  // A file the service describes with its address and SHA-1.
  void good(int64_t project, int64_t file, const std::string& name) {
    auto bytes = fake::jar_bytes(name);
    cf.answer("/mods/" + std::to_string(project) + "/files/" + std::to_string(file),
              file_record(file, name, bytes, {}, cf.serve(name, bytes)));
  }
  testkit::TempDir dir;
  // The folder is not created beforehand; fetch creates it when it writes a jar.
  fs::path mods = dir.path() / "instance" / "mods";
  FakeCurseForge cf;
  fake::RecordingClock clock;
  std::vector<Event> events;
};

// Files 3, 6 and 9 fail, and 9 is optional, so skipped is 2 and the summary reports 10 - 2 = 8
// mods although only seven jars are written.
TEST_F(Modpack, CountsRequiredFailuresAndReportsEachFile) {
  std::vector<ModpackFile> files;
  for (int i = 1; i <= 10; ++i) {
    bool fails = i == 3 || i == 6 || i == 9;  // 3 and 6 required, 9 optional
    if (!fails) good(100 + i, 1000 + i, "mod" + std::to_string(i) + ".jar");
    files.push_back({100 + i, 1000 + i, i != 9});
  }
  // 3: unknown to the service; 6: a download whose digest does not match; 9: a 404 download.
  auto bytes6 = fake::jar_bytes("six");
  cf.answer("/mods/106/files/1006", file_record(1006, "mod6.jar", bytes6, {}, cf.serve("mod6.jar", bytes6), "wrong"));
  cf.answer("/mods/109/files/1009", file_record(1009, "mod9.jar", "", {}, cf.cdn.url("/missing")));

  auto r = fetch(files);
  EXPECT_EQ(r.total, 10u);
  EXPECT_EQ(r.skipped, 2u);
  // Ten per-file events plus the summary.
  ASSERT_EQ(events.size(), 11u);
  for (uint64_t i = 1; i <= 10; ++i) EXPECT_EQ(events[i - 1], (Event{i, 10, "Mod " + std::to_string(i) + "/10 …"}));
  EXPECT_EQ(events.back(), (Event{10, 10, "Fertig (8 Mods, 2 übersprungen)"}));
  EXPECT_EQ(listing(mods).size(), 7u) << "seven fetched jars and no staging leftovers";
  EXPECT_FALSE(fs::exists(mods / "mod6.jar"));
  // The failed look-up of file 3 tried neither the download address nor the CDN.
  for (const auto& req : cf.api_requests()) EXPECT_NE(req.path, "/v1/mods/103/files/1003/download-url");
  // A 404 look-up is not a throttling status, so no wait is recorded.
  EXPECT_TRUE(clock.waits().empty());
}

// Every answer takes a while: the look-ups and the downloads overlap at the fakes only when
// they are sent side by side. Progress still counts up one file at a time.
TEST_F(Modpack, LooksUpAndDownloadsSideBySide) {
  const int n = 24;
  // InFlight delays each answer by 100 ms and reports the most requests in flight at once; at
  // least four overlapping look-ups and downloads show the work runs side by side.
  testkit::InFlight lookups(std::chrono::milliseconds(100)), downloads(std::chrono::milliseconds(100));
  std::vector<ModpackFile> files;
  for (int i = 1; i <= n; ++i) {
    std::string name = "m" + std::to_string(i) + ".jar";
    auto bytes = fake::jar_bytes(name);
    auto record = FakeResponse::json(to_compact(Json{{"data", file_record(i, name, bytes, {}, cf.cdn.url("/dl/" + name))}}));
    cf.api.route("/v1/mods/" + std::to_string(i) + "/files/" + std::to_string(i), lookups.counting(record));
    cf.cdn.route("/dl/" + name, downloads.counting(FakeResponse::bytes(bytes)));
    files.push_back({i, i, true});
  }
  auto r = fetch(files);
  EXPECT_EQ(r.skipped, 0u);
  EXPECT_EQ(listing(mods).size(), static_cast<size_t>(n));
  EXPECT_GE(lookups.most(), 4);
  EXPECT_GE(downloads.most(), 4);
  ASSERT_EQ(events.size(), static_cast<size_t>(n + 1));
  for (uint64_t i = 1; i <= n; ++i) EXPECT_EQ(events[i - 1], (Event{i, n, "Mod " + std::to_string(i) + "/24 …"}));
  EXPECT_EQ(events.back(), (Event{n, n, "Fertig (24 Mods, 0 übersprungen)"}));
}

// Each project takes one address step. Mod 1 gets its address from the download-url endpoint. Mod
// 2 gets an empty object there and falls back to the CDN address built from id 1234005 as 1234/5.
// Mod 3 gets a 500 there and also falls back to the CDN.
TEST_F(Modpack, AddressFallsBackToDownloadUrlThenCdn) {
  auto a = fake::jar_bytes("a");
  cf.answer("/mods/1/files/11", file_record(11, "a.jar", a, {}, ""));
  cf.answer("/mods/1/files/11/download-url", cf.serve("a.jar", a));
  auto b = fake::jar_bytes("b");
  cf.answer("/mods/2/files/1234005", file_record(1234005, "a+b.jar", b, {}, ""));
  cf.api.route("/v1/mods/2/files/1234005/download-url", FakeResponse::json("{}"));
  cf.cdn.route("/files/1234/5/a+b.jar", FakeResponse::bytes(b));
  auto c = fake::jar_bytes("c");
  cf.answer("/mods/3/files/4567890", file_record(4567890, "My Mod.jar", c, {}, ""));
  cf.api.route("/v1/mods/3/files/4567890/download-url", FakeResponse::with_status(500));
  cf.cdn.route("/files/4567/890/My Mod.jar", FakeResponse::bytes(c));

  auto r = fetch({{1, 11, true}, {2, 1234005, true}, {3, 4567890, true}});
  EXPECT_EQ(r.skipped, 0u);
  EXPECT_EQ(testkit::slurp(mods / "a.jar"), a);
  EXPECT_EQ(testkit::slurp(mods / "a+b.jar"), b);
  EXPECT_EQ(testkit::slurp(mods / "My Mod.jar"), c);
  std::vector<std::string> targets;
  for (const auto& req : cf.cdn.requests()) targets.push_back(req.target);
  std::sort(targets.begin(), targets.end());  // fetched side by side, in any order
  EXPECT_EQ(targets, (std::vector<std::string>{"/dl/a.jar", "/files/1234/5/a%2Bb.jar", "/files/4567/890/My%20Mod.jar"}));
  // The failing download-address request was repeated only as the throttling rules say (500: not at all).
  EXPECT_EQ(cf.api.requests_to("/v1/mods/3/files/4567890/download-url").size(), 1u);
}

// A jar already at the target name is left as it is, with no CDN request, and counts as done, not
// skipped.
TEST_F(Modpack, ExistingFileIsKeptAndNotCounted) {
  fs::create_directories(mods);
  testkit::spit(mods / "kept.jar", "from the overrides");
  cf.answer("/mods/5/files/50", file_record(50, "kept.jar", "other", {}, cf.serve("kept.jar", "other")));
  auto r = fetch({{5, 50, true}});
  EXPECT_EQ(r.skipped, 0u);
  EXPECT_EQ(testkit::slurp(mods / "kept.jar"), "from the overrides");
  EXPECT_EQ(cf.cdn.request_count(), 0u);
  EXPECT_EQ(events.back(), (Event{1, 1, "Fertig (1 Mods, 0 übersprungen)"}));
}

// A mod is written under one temporary name beside its place and renamed once onto it. One
// whose download or any file step fails is counted as skipped and leaves nothing in the
// folder, also when its body breaks off halfway on every try; a jar another tool put there
// meanwhile is kept.
TEST_F(Modpack, AModTakesItsPlaceInOneRenameOrLeavesNothing) {
  using testkit::FileOp;
  const std::string bytes = fake::jar_bytes("sodium");
  const std::string theirs = "another tool's copy";
  auto whole = FakeResponse::bytes(bytes);
  auto halfway = whole;
  halfway.truncate_after = bytes.size() / 2;
  struct Case {
    const char* what;
    std::vector<FakeResponse> tries;  // the CDN's answers, the last one repeated
    std::optional<FileOp> fails;      // on every path of the mod
    bool taken_meanwhile;             // another tool puts a jar of that name while it downloads
    uint64_t skipped;
    std::string after;  // sodium.jar's content afterwards; empty: no file
    int renames;        // in the mods folder, counted where no step fails
  };
  // Each case sets the CDN answers, an optional failing file step and whether another jar appears
  // during the download. It then states the skip count, the resulting content of sodium.jar and
  // the number of renames into the folder. A body that breaks off halfway is retried, and the mod
  // is skipped only when every try breaks.
  const Case cases[] = {
      {"verified", {whole}, std::nullopt, false, 0, bytes, 1},
      {"another body", {FakeResponse::bytes("not the jar")}, std::nullopt, false, 1, "", 0},
      {"broken off halfway on every try", {halfway}, std::nullopt, false, 1, "", 0},
      {"broken off halfway, then whole", {halfway, whole}, std::nullopt, false, 0, bytes, 1},
      {"taken meanwhile", {whole}, std::nullopt, true, 0, theirs, 0},
      {"creating", {whole}, FileOp::Create, false, 1, "", 0},
      {"writing", {whole}, FileOp::Write, false, 1, "", 0},
      {"closing", {whole}, FileOp::Close, false, 1, "", 0},
      {"renaming", {whole}, FileOp::Rename, false, 1, "", 0},
  };
  int64_t n = 0;
  for (const auto& c : cases) {
    fs::remove_all(mods);
    // A fresh CDN path and file id per case keep one case's scripted answers from reaching the
    // next.
    const std::string path = "/dl/" + std::to_string(++n) + "/sodium.jar";
    if (c.taken_meanwhile) {
      // The handler writes the other tool's jar into the folder while the download is in progress;
      // that jar must survive, with no rename made.
      cf.cdn.route(path, [&](const testkit::FakeRequest&) {
        testkit::spit(mods / "sodium.jar", theirs);
        return whole;
      });
    } else {
      cf.cdn.script(path, c.tries);
    }
    cf.answer("/mods/1/files/" + std::to_string(n), file_record(n, "sodium.jar", bytes, {}, cf.cdn.url(path)));
    // Used only for seen(), the number of renames under the mods folder.
    testkit::FailingFiles renames(FileOp::Rename, "/mods/", std::errc::no_space_on_device, 1 << 30);
    ModpackFetchResult r;
    {
      // The failing file step is scoped to this block, so it ends before the checks below read the
      // folder.
      std::optional<testkit::FailingFiles> fail;
      if (c.fails) fail.emplace(*c.fails, "sodium");
      r = fetch({{1, n, true}});
    }
    EXPECT_EQ(r.skipped, c.skipped) << c.what;
    // An empty after means the folder holds no file at all, so no temporary name is left behind.
    EXPECT_EQ(listing(mods), c.after.empty() ? std::vector<std::string>{} : std::vector<std::string>{"sodium.jar"}) << c.what;
    if (!c.after.empty()) EXPECT_EQ(testkit::slurp(mods / "sodium.jar"), c.after) << c.what;
    if (!c.fails) EXPECT_EQ(renames.seen(), c.renames) << c.what;
  }
}

// Names that leave the folder, use a reserved device name, end in a dot or contain a line break
// are each skipped before any download, and nothing is written under the test directory.
TEST_F(Modpack, HostileFileNamesWriteNothing) {
  const std::vector<std::string> names = {"../evil.jar", "..\\evil.jar", "/abs.jar", "C:evil.jar", "a/b.jar",
                                          "con.jar",     "x..jar",       "",         "evil.jar.",  "ok\nname.jar"};
  std::vector<ModpackFile> files;
  for (size_t i = 0; i < names.size(); ++i) {
    int64_t id = static_cast<int64_t>(i) + 1;
    cf.answer("/mods/" + std::to_string(id) + "/files/" + std::to_string(id),
              file_record(id, names[i], "x", {}, cf.serve("f" + std::to_string(i), "x"), "none"));
    files.push_back({id, id, true});
  }
  auto r = fetch(files);
  EXPECT_EQ(r.skipped, names.size());
  EXPECT_EQ(cf.cdn.request_count(), 0u);
  EXPECT_TRUE(listing(dir.path()).empty()) << "nothing written anywhere";
}

// A blank key with files to fetch fails before any request or progress event. With no files even
// an empty key is accepted, and only the summary event of 0 of 0 is sent.
TEST_F(Modpack, KeyIsNeededOnlyForFiles) {
  EXPECT_EQ(
      testkit::error_of([&] {
        fetch({{1, 1, true}}, " \t");
      }),
      "CurseForge-Modpack braucht einen CurseForge-API-Key („curseforge_api_key“ in config.json), um die Mods zu laden.");
  EXPECT_EQ(cf.api.request_count(), 0u);
  EXPECT_TRUE(events.empty());

  auto r = fetch({}, "");
  EXPECT_EQ(r.total, 0u);
  EXPECT_EQ(events, (std::vector<Event>{{0, 0, "Fertig (0 Mods, 0 übersprungen)"}}));
}

// A 429 and then a 503 on the look-up are retried after 500 and 1000 ms, and the look-up carries
// the key in x-api-key.
TEST_F(Modpack, ThrottledLookUpIsRetriedOnTheClock) {
  auto bytes = fake::jar_bytes("t");
  auto ok = FakeResponse::json(to_compact(Json{{"data", file_record(7, "t.jar", bytes, {}, cf.serve("t.jar", bytes))}}));
  cf.api.script("/v1/mods/7/files/7", {FakeResponse::with_status(429), FakeResponse::with_status(503), ok});
  auto r = fetch({{7, 7, true}});
  EXPECT_EQ(r.skipped, 0u);
  EXPECT_EQ(clock.waits(), (std::vector<long>{500, 1000}));
  EXPECT_EQ(cf.api.requests_to("/v1/mods/7/files/7")[0].header("x-api-key"), "k");
}

}  // namespace
}  // namespace quor::curseforge
