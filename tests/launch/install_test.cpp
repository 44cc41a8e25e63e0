// The install stages against a loopback version service: descriptions and their cache,
// libraries and natives, assets, the client jar, and every way a download can fail.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>

#include "../kit/scoped.h"
#include "../kit/temp_home.h"
#include "base/clock.h"
#include "base/error.h"
#include "base/paths.h"
#include "fixture.h"
#include "launch/assets.h"
#include "launch/libraries.h"
#include "launch/steps.h"
#include "launch/versions.h"
#include "platform/os.h"
#include "util/archive.h"

using namespace launchtest;
using quor::AppError;
using quor::testkit::FakeRequest;
using quor::testkit::FakeResponse;
namespace launch = quor::launch;
namespace base = quor::base;

namespace {

// Every file below `root`, relative, so a test sees exactly what a stage left behind.
std::set<std::string> files_below(const fs::path& root) {
  // Returns an empty set for a root that does not exist, so a test can ask about a folder a stage
  // never made.
  std::set<std::string> out;
  std::error_code ec;
  // The error_code overload keeps a missing or unreadable root from throwing; the iterator below
  // has no such overload and throws on errors inside the tree.
  if (!fs::exists(root, ec)) return out;
  // Folders are skipped, so an empty folder left behind counts as nothing; each entry is the path
  // relative to root, for example "com/example/fakelib/1.0/fakelib-1.0.jar".
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    if (!it->is_directory()) out.insert(fs::relative(it->path(), root).string());
  return out;
}

// Each test gets a fresh home, a fresh fake service and an empty sink; members are built in this
// order and destroyed in reverse, so the service is torn down before the temporary home goes.
struct InstallTest : ::testing::Test {
  quor::testkit::TempHome home;
  VersionService svc;
  RecordingSink sink;
  void SetUp() override {
    // Has to run before any launch call, or the stages would ask the real endpoints; the
    // VersionService destructor undoes it.
    svc.use_in_process();
    // Creates the launcher's folders below the temporary home, which the stages write into.
    base::ensure_dirs();
  }
};

}  // namespace

// ---- version descriptions -----------------------------------------------------------

TEST_F(InstallTest, DescriptionIsFetchedOnceAndKeptByteForByte) {
  // The first call goes to the network: manifest first, then the description it points to.
  auto v = launch::fetch_version_json("1.19.4");
  EXPECT_EQ(v["mainClass"], "FakeGame");
  auto cache = base::versions_dir() / "1.19.4" / "1.19.4.json";
  // The cache holds exactly the served text, not a reformatted copy of the parsed JSON.
  EXPECT_EQ(quor::testkit::slurp(cache), svc.description.dump());

  // A cached description needs no network, even when the manifest changed since.
  svc.srv.clear_log();
  // With the manifest now failing, any request the second call made would end in an error, so a
  // passing call proves it read the cache.
  svc.srv.route("/mc/game/version_manifest_v2.json", FakeResponse::with_status(500));
  EXPECT_EQ(launch::fetch_version_json("1.19.4")["mainClass"], "FakeGame");
  EXPECT_EQ(svc.srv.request_count(), 0u);
}

// A launch's download session makes its transfer group at its first transfer; the stages after
// it reuse the connection (a warm launch, which fetches nothing, never makes one).
TEST_F(InstallTest, StagesOfALaunchShareConnectionsFromTheFirstTransferOn) {
  {
    // The session lives only for this block, so every transfer is done and the session closed
    // before the counts are read.
    quor::util::DownloadSession downloads;
    const auto v = launch::fetch_version_json("1.19.4");
    launch::ensure_client_jar(v, "1.19.4");
  }
  // Three requests: the manifest, the description and the client jar.
  EXPECT_EQ(svc.srv.request_count(), 3u);
  // All three travelled over one connection, which the session opened at its first transfer.
  EXPECT_EQ(svc.srv.connections(), 1u);
}

TEST_F(InstallTest, DescriptionFailures) {
  // The manifest is asked, but it lists no such id.
  EXPECT_EQ(error_of([] { launch::fetch_version_json("1.99"); }), "Nicht gefunden: MC-Version 1.99");
  svc.srv.clear_log();
  // Contains a path separator and "..", so it could leave the versions folder if used as a folder
  // name.
  EXPECT_EQ(error_of([] { launch::fetch_version_json("../1.19.4"); }), "Nicht gefunden: MC-Version ../1.19.4");
  EXPECT_EQ(svc.srv.request_count(), 0u) << "an id that is no folder name is refused before any request";

  // A body that is not JSON is not stored, so the next call fetches it again.
  svc.srv.script("/v/1.19.4.json", {FakeResponse::text("<html>oops"), FakeResponse::json(svc.description.dump())});
  auto err = error_of([] { launch::fetch_version_json("1.19.4"); });
  // rfind with position 0 is a prefix test: the text starts with the JSON error label, whatever
  // parser detail follows.
  EXPECT_EQ(err.rfind("JSON-Fehler: ", 0), 0u) << err;
  // Nothing at all was written below the versions folder for the unparsable body.
  EXPECT_TRUE(files_below(base::versions_dir()).empty());
  // Takes the second scripted answer, showing the failed call left no cache behind it.
  EXPECT_EQ(launch::fetch_version_json("1.19.4")["mainClass"], "FakeGame");

  svc.srv.route("/mc/game/version_manifest_v2.json", FakeResponse::with_status(404, "gone"));
  // "1.18" has no cache, so the manifest is fetched; the error carries the status line and the
  // full URL.
  EXPECT_EQ(error_of([] { launch::fetch_version_json("1.18"); }),
            "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" +
                svc.srv.url("/mc/game/version_manifest_v2.json") + ")");
}

TEST_F(InstallTest, VersionList) {
  // Turns the returned records into JSON so whole lists can be compared in one expectation.
  auto list_mc_versions = [](bool snapshots) { return quor::write_record_list(launch::list_mc_versions(snapshots)); };
  auto releases = list_mc_versions(false);
  // Without snapshots only the release of the fixture's three entries remains.
  EXPECT_EQ(releases, Json::parse(R"([{"id":"1.19.4","type":"release"}])"));
  auto all = list_mc_versions(true);
  // With snapshots all three come back in manifest order: snapshot first, old_alpha last.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], Json::parse(R"({"id":"24w14a","type":"snapshot"})"));
  EXPECT_EQ(all[2]["type"], "old_alpha");

  // Entries missing "id" or "type" are kept with an empty string in place of the missing field,
  // not dropped.
  svc.srv.route("/mc/game/version_manifest_v2.json",
                FakeResponse::json(R"({"versions":[{"id":"x"},{"type":"release"},{"id":"1.20","type":"release"}]})"));
  EXPECT_EQ(list_mc_versions(true),
            Json::parse(R"([{"id":"x","type":""},{"id":"","type":"release"},{"id":"1.20","type":"release"}])"));
  // Two remain without snapshots: the entries typed "release"; "x" with its empty type falls away.
  EXPECT_EQ(list_mc_versions(false).size(), 2u);
  // A name given twice is still JSON: the later value counts.
  svc.srv.route("/mc/game/version_manifest_v2.json",
                FakeResponse::json(R"({"versions":[{"id":"1.21","type":"snapshot","type":"release"}]})"));
  // Duplicate keys are parsed as JSON permits, the later "type" wins, so this
  // snapshot-then-release entry counts as a release.
  EXPECT_EQ(list_mc_versions(false), Json::parse(R"([{"id":"1.21","type":"release"}])"));
  svc.srv.route("/mc/game/version_manifest_v2.json", FakeResponse::json(R"({"latest":{}})"));
  // A manifest with no "versions" array yields an empty list, not an error.
  EXPECT_EQ(list_mc_versions(true), Json::array());
}

// ---- libraries and natives ----------------------------------------------------------

TEST_F(InstallTest, LibrariesEventsClassPathAndNatives) {
  // Returns the class path; as a side effect the jars are stored and the natives unpacked.
  auto cp = launch::install_libraries(svc.description, sink);
  const std::string natives = std::string("natives-") + quor::platform::os_name();
  // Events carry each entry's position among all four: the os-denied entry at 2/4 emits none,
  // while the second version at 3/4 is reported although the requests checked below show it is
  // never fetched.
  EXPECT_EQ(sink.progress(),
            (std::vector<std::string>{"libraries 1/4 com.example:fakelib:1.0", "libraries 3/4 com.example:fakelib:0.9",
                                      "libraries 4/4 com.example:fakenative:1.0"}));
  ASSERT_EQ(cp.size(), 1u) << "the denied library and the second version of fakelib stay off the class path";
  // The class path entry is the artifact's path below the libraries folder.
  EXPECT_EQ(cp[0], base::libraries_dir() / "com/example/fakelib/1.0/fakelib-1.0.jar");
  // The natives jar is stored under its classifier name, natives-<os name>, beside the plain
  // library.
  EXPECT_EQ(files_below(base::libraries_dir()),
            (std::set<std::string>{"com/example/fakelib/1.0/fakelib-1.0.jar",
                                   "com/example/fakenative/1.0/fakenative-1.0-" + natives + ".jar"}));
  // Only the library file lands in the natives folder; the jar's META-INF entry is not unpacked.
  EXPECT_EQ(files_below(launch::natives_dir(svc.description)), (std::set<std::string>{"libfakenative.so"}));
  // Neither the denied entry nor the second fakelib version cost a request.
  EXPECT_TRUE(svc.srv.requests_to("/lib/macos-only.jar").empty());
  EXPECT_TRUE(svc.srv.requests_to("/lib/fakelib-0.9.jar").empty());

  // Present files are taken as they are: nothing is fetched again.
  svc.srv.clear_log();
  // The second run gives the same class path from the files already in place.
  EXPECT_EQ(launch::install_libraries(svc.description, sink), cp);
  EXPECT_EQ(svc.srv.request_count(), 0u);
}

// A running game holds the native libraries of its folder open, and Windows refuses to
// replace them: a launch of another version, whose natives differ, unpacks into a folder of
// its own and leaves the running game's files as they are; the same natives share a folder.
TEST_F(InstallTest, EachSetOfNativesHasAFolderOfItsOwn) {
  const std::string natives = std::string("natives-") + quor::platform::os_name();
  // Both jars hold a file of the same name with different content, so sharing one folder would
  // overwrite one with the other.
  svc.srv.route("/old.jar", FakeResponse::bytes(quor::util::zip_write_to_memory({{"lwjgl.so", "3.3.1"}})));
  svc.srv.route("/new.jar", FakeResponse::bytes(quor::util::zip_write_to_memory({{"lwjgl.so", "3.3.3"}})));
  // Builds a description with a single library that offers only a natives classifier for this os.
  auto version = [&](const std::string& lwjgl, const std::string& url, const std::string& id) {
    Json lib = {{"name", "org.lwjgl:lwjgl:" + lwjgl},
                {"downloads",
                 {{"classifiers",
                   {{natives, {{"path", "org/lwjgl/lwjgl-" + lwjgl + "-natives.jar"}, {"url", svc.srv.url(url)}}}}}}}};
    return Json{{"id", id}, {"libraries", Json::array({lib})}};
  };
  const Json v1204 = version("3.3.1", "/old.jar", "1.20.4"), v1211 = version("3.3.3", "/new.jar", "1.21.1");
  launch::install_libraries(v1204, sink);
  launch::install_libraries(v1211, sink);
  // Different natives, different folders; each then holds its own lwjgl.so.
  ASSERT_NE(launch::natives_dir(v1204), launch::natives_dir(v1211));
  EXPECT_EQ(quor::testkit::slurp(launch::natives_dir(v1204) / "lwjgl.so"), "3.3.1");
  EXPECT_EQ(quor::testkit::slurp(launch::natives_dir(v1211) / "lwjgl.so"), "3.3.3");
  // Same natives under another version id give the same folder: the folder follows the natives,
  // not the id.
  EXPECT_EQ(launch::natives_dir(version("3.3.1", "/old.jar", "fabric-loader-0.16.5-1.20.4")), launch::natives_dir(v1204));
  // Every natives folder sits directly in natives-tmp below the app root.
  EXPECT_EQ(launch::natives_dir(v1204).parent_path(), base::app_root() / "natives-tmp");

  // Newer versions list their natives as artifacts that the game unpacks into the folder
  // itself: those name the folder too.
  auto artifacts = [&](const std::string& lwjgl) {
    // A plain library plus an entry whose name carries the natives classifier, with no download
    // data at all.
    return Json{{"libraries", Json::array({{{"name", "org.lwjgl:lwjgl:" + lwjgl}},
                                           {{"name", "org.lwjgl:lwjgl:" + lwjgl + ":" + natives}}})}};
  };
  // Distinct for different versions and stable for the same input, so repeated launches find the
  // same folder.
  EXPECT_NE(launch::natives_dir(artifacts("3.3.1")), launch::natives_dir(artifacts("3.3.3")));
  EXPECT_EQ(launch::natives_dir(artifacts("3.3.3")), launch::natives_dir(artifacts("3.3.3")));
}

TEST_F(InstallTest, LibraryEntryShapes) {
  const std::string natives = std::string("natives-") + quor::platform::os_name();
  std::string lib_a = "jar a", lib_b = "jar b";
  svc.srv.route("/m2/org/x/b/2.0/b-2.0.jar", FakeResponse::bytes(lib_b));
  // The checksum file holds the hash, two spaces, the file name and a line end; only the hash part
  // must count.
  svc.srv.route("/m2/org/x/b/2.0/b-2.0.jar.sha1", FakeResponse::text(sha1(lib_b) + "  b-2.0.jar\n"));
  svc.srv.route("/n1.jar",
                FakeResponse::bytes(quor::util::zip_write_to_memory({{"v1/native.so", "first"}, {"META-INF/x.so", "meta"}})));
  svc.srv.route("/n2.jar", FakeResponse::bytes(quor::util::zip_write_to_memory({{"deep/er/native.so", "second"}})));
  // Built by hand so each entry below tests one shape of library description.
  Json v = {{"libraries", Json::array()}};
  auto& libs = v["libraries"];
  // An empty download address: on the class path, though nothing is fetched.
  libs.push_back({{"name", "org.x:a:1.0"}, {"downloads", {{"artifact", {{"path", "org/x/a.jar"}, {"url", ""}}}}}});
  // A Maven-style entry: path from the name, checksum from beside the file.
  libs.push_back({{"name", "org.x:b:2.0"}, {"url", svc.srv.url("/m2///")}});
  // Two versions of one native library: the class path keeps the first, both unpack in order.
  libs.push_back({{"name", "org.x:n:1:natives"},
                  {"downloads",
                   {{"artifact", {{"path", "org/x/n1.jar"}, {"url", ""}}},
                    {"classifiers", {{natives, {{"path", "org/x/n1-natives.jar"}, {"url", svc.srv.url("/n1.jar")}}}}}}}});
  libs.push_back({{"name", "org.x:n:2:natives"},
                  {"downloads",
                   {{"artifact", {{"path", "org/x/n2.jar"}, {"url", ""}}},
                    {"classifiers", {{"natives", {{"path", "org/x/n2-natives.jar"}, {"url", svc.srv.url("/n2.jar")}}}}}}}});
  // Neither artifact nor url: nothing on the class path; a non-object entry is still counted.
  libs.push_back({{"name", "org.x:nothing:1"}});
  libs.push_back(42);

  // All entries are installed one after another in this order.
  auto cp = launch::install_libraries(v, sink);
  auto lib = base::libraries_dir();
  // Class path order is entry order: a with its empty URL, b at the path built from its name (the
  // extra slashes of "/m2///" do not reach the request path), and only the first of the two n
  // versions.
  EXPECT_EQ(cp, (std::vector<fs::path>{lib / "org/x/a.jar", lib / "org/x/b/2.0/b-2.0.jar", lib / "org/x/n1.jar"}));
  EXPECT_EQ(quor::testkit::slurp(lib / "org/x/b/2.0/b-2.0.jar"), lib_b);
  // Both native.so files unpack flat to the same name; the later entry overwrites the earlier.
  EXPECT_EQ(quor::testkit::slurp(launch::natives_dir(v) / "native.so"), "second") << "later natives replace by name";
  // META-INF/x.so is skipped, not flattened to x.so.
  EXPECT_FALSE(fs::exists(launch::natives_dir(v) / "x.so"));
  EXPECT_EQ(sink.progress().size(), 6u);
  // The number entry has no name, so the detail is empty and the line ends in the space before it.
  EXPECT_EQ(sink.progress().back(), "libraries 6/6 ");
}

TEST_F(InstallTest, LibraryPathsStayInsideTheirFolder) {
  struct Case {
    const char* what;
    Json entry;
    std::string error;
  };
  // The name-made case shows how a path comes from a coordinate: group a, artifact "..", version
  // "..", classifier x give a/../..-..-x.jar below the group folder, i.e. a/../../..-..-x.jar.
  const Case cases[] = {
      {"artifact path",
       {{"name", "a:b:1"}, {"downloads", {{"artifact", {{"path", "../../escape.jar"}, {"url", "x"}}}}}},
       "Ungültiger Pfad: ../../escape.jar"},
      {"absolute path",
       {{"name", "a:b:1"}, {"downloads", {{"artifact", {{"path", "/tmp/escape.jar"}, {"url", "x"}}}}}},
       "Ungültiger Pfad: /tmp/escape.jar"},
      {"name-made path", {{"name", "a:..:..:x"}, {"url", "http://127.0.0.1:1/"}}, "Ungültiger Pfad: a/../../..-..-x.jar"},
      {"native jar",
       {{"name", "a:n:1"}, {"downloads", {{"classifiers", {{"natives", {{"path", "../n.jar"}, {"url", "x"}}}}}}}},
       "Ungültiger Pfad: ../n.jar"},
  };
  // Each case gets its own sink so its event count is checked alone.
  for (const auto& c : cases) {
    RecordingSink s;
    // A valid library first, so the failure comes at the second entry after real work was done.
    Json v = {{"libraries", Json::array({svc.description["libraries"][0], c.entry})}};
    EXPECT_EQ(error_of([&] { launch::install_libraries(v, s); }), c.error) << c.what;
    // Two events: the bad entry is reported before its path is refused.
    EXPECT_EQ(s.progress().size(), 2u) << c.what;
  }
  // Nothing was written at the place the escaping paths aim at, neither in the home nor in the app
  // root.
  EXPECT_FALSE(fs::exists(home.path() / "escape.jar"));
  EXPECT_FALSE(fs::exists(base::app_root() / "n.jar"));
  // The first library was fetched before the bad entry was reached, as one after another.
  EXPECT_TRUE(fs::exists(base::libraries_dir() / "com/example/fakelib/1.0/fakelib-1.0.jar"));
}

TEST_F(InstallTest, FirstFailureInDescriptionOrderWinsAndNothingIsHalfWritten) {
  // The earlier library answers late with a 404; later ones fail fast or would succeed.
  FakeResponse slow = FakeResponse::with_status(404, "gone");
  // This answer comes 300 ms late, long after the later entry's immediate 404.
  slow.delay = std::chrono::milliseconds(300);
  svc.srv.route("/slow.jar", slow);
  svc.srv.route("/fast-404.jar", FakeResponse::with_status(404));
  svc.srv.route("/ok.jar", FakeResponse::bytes("fine"));
  Json v = {{"libraries", Json::array()}};
  auto entry = [&](const std::string& name, const std::string& file) {
    // Each entry stores its jar under its bare name, e.g. "ok1.jar" at the top of the libraries
    // folder.
    return Json{{"name", name}, {"downloads", {{"artifact", {{"path", name + ".jar"}, {"url", svc.srv.url(file)}}}}}};
  };
  v["libraries"].push_back(entry("ok1", "/ok.jar"));
  v["libraries"].push_back(entry("slow", "/slow.jar"));
  v["libraries"].push_back(entry("fast", "/fast-404.jar"));
  v["libraries"].push_back(entry("ok2", "/ok.jar"));
  // The error names the slow entry, the earlier in description order, not the fast-failing one.
  EXPECT_EQ(error_of([&] { launch::install_libraries(v, sink); }),
            "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + svc.srv.url("/slow.jar") + ")");
  // Reporting stops at the failed entry; the two after it never show up.
  EXPECT_EQ(sink.progress(), (std::vector<std::string>{"libraries 1/4 ok1", "libraries 2/4 slow"}));
  auto left = files_below(base::libraries_dir());
  // What was complete before the failure stays on disk.
  EXPECT_TRUE(left.count("ok1.jar"));
  // No temporary ".part" file remains anywhere after the failure.
  for (auto& f : left) EXPECT_EQ(f.find(".part"), std::string::npos) << f;
  EXPECT_FALSE(left.count("slow.jar"));
}

TEST_F(InstallTest, DigestMismatchAndStallLeaveNothing) {
  ::setenv("QUOR_HTTP_STALL_SECS", "1", 1);
  FakeResponse stall = FakeResponse::bytes(std::string(4096, 'x'));
  // The server sends 100 of the 4096 bytes and then goes quiet.
  stall.stall_after = 100;
  svc.srv.route("/stall.jar", stall);
  const std::string wrong = "not what the description promised";
  svc.srv.route("/wrong.jar", FakeResponse::bytes(wrong));
  // Maven-style entries: the checksum comes from beside the file.
  svc.srv.route("/m2-empty/x/lib/1/lib-1.jar", FakeResponse::bytes(wrong));
  // A checksum file holding only whitespace is read as an empty expected hash.
  svc.srv.route("/m2-empty/x/lib/1/lib-1.jar.sha1", FakeResponse::text(" \n"));
  // No ".sha1" route is set up here, so the checksum request gets a 404.
  svc.srv.route("/m2-nosum/x/lib/1/lib-1.jar", FakeResponse::bytes(wrong));
  struct Case {
    const char* what;
    Json entry;
    std::string error_prefix;
  };
  auto artifact = [](const std::string& url, const std::string& sha1) {
    Json art = {{"path", "x/lib.jar"}, {"url", url}};
    // An empty argument leaves "sha1" out, so the stall and refused cases test the transfer alone.
    if (!sha1.empty()) art["sha1"] = sha1;
    return Json{{"name", "x:lib:1"}, {"downloads", {{"artifact", art}}}};
  };
  auto maven = [&](const std::string& repo) { return Json{{"name", "x:lib:1"}, {"url", svc.srv.url(repo)}}; };
  auto dest = base::libraries_dir() / "x" / "lib.jar";
  auto maven_dest = base::libraries_dir() / "x" / "lib" / "1" / "lib-1.jar";
  // Each case runs alone against an empty libraries folder, and the digest texts name the full
  // destination with the expected and the received hash.
  const Case cases[] = {
      {"digest", artifact(svc.srv.url("/wrong.jar"), std::string(40, 'a')),
       "Hash-Verifikation fehlgeschlagen fuer " + dest.string() + " (erwartet " + std::string(40, 'a') + ", erhalten " +
           sha1(wrong) + ")"},
      {"stall", artifact(svc.srv.url("/stall.jar"), ""),
       "HTTP-Fehler: request or response body error for url (" + svc.srv.url("/stall.jar") + ")"},
      {"refused", artifact("http://127.0.0.1:" + std::to_string(quor::testkit::closed_port()) + "/x.jar", ""),
       "HTTP-Fehler: error sending request for url (http://127.0.0.1:"},
      {"empty published checksum", maven("/m2-empty"),
       "Hash-Verifikation fehlgeschlagen fuer " + maven_dest.string() + " (erwartet , erhalten " + sha1(wrong) + ")"},
      {"no published checksum", maven("/m2-nosum"),
       "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + svc.srv.url("/m2-nosum/x/lib/1/lib-1.jar.sha1") +
           ")"},
  };
  for (const auto& c : cases) {
    Json v = {{"libraries", Json::array({c.entry})}};
    auto err = error_of([&] { launch::install_libraries(v, sink); });
    // A prefix match, since the tails of transport errors are not fixed text.
    EXPECT_EQ(err.rfind(c.error_prefix, 0), 0u) << c.what << ": " << err;
    // After every kind of failure the libraries folder holds no file at all, partial or complete.
    EXPECT_TRUE(files_below(base::libraries_dir()).empty()) << c.what;
  }
  ::unsetenv("QUOR_HTTP_STALL_SECS");
}

TEST_F(InstallTest, AFileAnEarlierEntryFetchesIsTakenAsPresent) {
  // Two coordinates, one file: one after another the second entry finds the file in place
  // and asks the repository for nothing, not even a checksum.
  const std::string bytes = "shared";
  svc.srv.route("/shared.jar", FakeResponse::bytes(bytes));
  // The first entry's artifact path and the second entry's name-made path both resolve to
  // org/x/c/1/c-1.jar.
  Json v = {
      {"libraries",
       Json::array(
           {{{"name", "org.alias:shared:1"},
             {"downloads",
              {{"artifact", {{"path", "org/x/c/1/c-1.jar"}, {"url", svc.srv.url("/shared.jar")}, {"sha1", sha1(bytes)}}}}}},
            {{"name", "org.x:c:1"}, {"url", svc.srv.url("/m2")}}})}};
  svc.srv.clear_log();
  auto cp = launch::install_libraries(v, sink);
  const auto file = base::libraries_dir() / "org/x/c/1/c-1.jar";
  // The file appears twice on the class path, once per entry.
  EXPECT_EQ(cp, (std::vector<fs::path>{file, file}));
  EXPECT_EQ(quor::testkit::slurp(file), bytes);
  // The single request is the first entry's download; the second entry asked neither for the jar
  // nor for its ".sha1".
  EXPECT_EQ(svc.srv.request_count(), 1u);
}

TEST_F(InstallTest, NativesUnpackFlatWithoutMetaInfOrFolders) {
  quor::testkit::TempDir tmp;
  auto jar = tmp.path() / "n.jar";
  // A folder entry, a nested file, the exact-case META-INF, a lower-case meta-inf and a top-level
  // file.
  quor::testkit::spit(jar, quor::util::zip_write_to_memory({{"org/lwjgl/", ""},
                                                            {"org/lwjgl/lwjgl.dll", "dll"},
                                                            {"META-INF/MANIFEST.MF", "m"},
                                                            {"meta-inf/kept.txt", "case matters"},
                                                            {"top.so", "top"}}));
  auto out = tmp.path() / "natives";
  fs::create_directories(out);
  launch::unpack_natives(jar, out);
  // Flattened to bare names; the folder entry yields nothing and only the upper-case META-INF is
  // dropped, so the lower-case one's file is kept.
  EXPECT_EQ(files_below(out), (std::set<std::string>{"lwjgl.dll", "kept.txt", "top.so"}));

  // A missing jar fails as an IO error, a non-zip file as a ZIP error.
  EXPECT_EQ(error_of([&] { launch::unpack_natives(tmp.path() / "missing.jar", out); }).rfind("IO-Fehler: ", 0), 0u);
  quor::testkit::spit(tmp.path() / "bad.jar", "not a zip");
  EXPECT_EQ(error_of([&] { launch::unpack_natives(tmp.path() / "bad.jar", out); }).rfind("ZIP-Fehler: ", 0), 0u);
}

// A jar unpacked once, with every time settled, is remembered; later launches neither open it
// nor read what it unpacked, until the jar or one of those files changes.
TEST(NativesRecord, UnpackedAgainOnlyAfterAChange) {
  using quor::testkit::slurp;
  using quor::testkit::spit;
  struct Case {
    const char* what;
    std::function<void(const fs::path& jar, const fs::path& out)> change;
    bool unpacked;  // by the launch after the change
  };
  // An hour back, a time old enough to count as settled.
  const auto hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // Every jar holds a.so and lib/b.so, which unpack flat to a.so and b.so; extra entries are
  // appended.
  auto make_jar = [](const fs::path& jar, std::vector<quor::util::ZipWriteEntry> extra) {
    std::vector<quor::util::ZipWriteEntry> entries = {{"a.so", "aaaa"}, {"lib/b.so", "bb"}};
    entries.insert(entries.end(), extra.begin(), extra.end());
    spit(jar, quor::util::zip_write_to_memory(entries));
  };
  const Case cases[] = {
      {"nothing changed", [](auto&, auto&) {}, false},
      {"an unpacked file removed", [](auto&, const fs::path& out) { fs::remove(out / "b.so"); }, true},
      {"an unpacked file replaced by another version's", [](auto&, const fs::path& out) { spit(out / "b.so", "other"); }, true},
      {"the jar replaced",
       [&](const fs::path& jar, auto&) {
         // The extra entry changes the jar's size and time, so its record no longer matches.
         make_jar(jar, {{"c.so", "c"}});
       },
       true},
      {"the record unreadable",
       [](auto&, const fs::path& out) {
         // Every record file becomes the text "{", which cannot be parsed.
         for (const auto& f : fs::directory_iterator(out / ".checked")) spit(f.path(), "{");
       },
       true},
  };
  for (const auto& c : cases) {
    quor::testkit::TempDir tmp;
    const fs::path jar = tmp.path() / "n.jar", out = tmp.path() / "natives";
    fs::create_directories(out);
    make_jar(jar, {});
    // Unpacks, but records nothing, as the jar and files were just written.
    launch::ensure_natives(jar, out);
    // Times of this very moment are never trusted (a change may fall in the same step).
    EXPECT_FALSE(fs::exists(out / ".checked")) << c.what;
    // Ages the jar and both unpacked files so the next call may record them.
    for (const fs::path& p : {jar, out / "a.so", out / "b.so"}) fs::last_write_time(p, hour_ago);
    // Everything is present and settled, so this call writes the record.
    launch::ensure_natives(jar, out);
    ASSERT_TRUE(fs::exists(out / ".checked")) << c.what;
    c.change(jar, out);
    // Same size and time: only an unpack that reads the file again puts the jar's bytes back.
    spit(out / "a.so", "AAAA");
    // Restoring the old time after the edit hides it from any check by size and time.
    fs::last_write_time(out / "a.so", hour_ago);
    launch::ensure_natives(jar, out);
    // "aaaa" only where an unpack ran again; untouched cases keep the edit "AAAA", showing the jar
    // was not opened.
    EXPECT_EQ(slurp(out / "a.so"), c.unpacked ? "aaaa" : "AAAA") << c.what;
    // b.so is "bb" in every case, including after its removal or replacement.
    EXPECT_EQ(slurp(out / "b.so"), "bb") << c.what;
  }
}

// ---- assets -------------------------------------------------------------------------

namespace {
// An index of `n` objects named o000.., each with its own content.
Json make_index(VersionService& svc, int n) {
  // Every body is also stored in svc.objects under its hash, which is how the fake serves it.
  Json objects = Json::object();
  for (int i = 0; i < n; ++i) {
    std::string body = "object " + std::to_string(i);
    svc.objects[sha1(body)] = body;
    char name[16];
    // Zero padding keeps the names sorting in number order, o007 before o010.
    std::snprintf(name, sizeof name, "o%03d", i);
    objects[name] = {{"hash", sha1(body)}, {"size", body.size()}};
  }
  return {{"objects", objects}};
}
}  // namespace

TEST_F(InstallTest, AssetsFromTheFixture) {
  // The index id comes from the description's assetIndex.
  EXPECT_EQ(launch::install_assets(svc.description, sink).index_id, "fake-3");
  // With only three objects no intermediate event falls due, just the final one.
  EXPECT_EQ(sink.progress(), (std::vector<std::string>{"assets 3/3 Assets bereit"}));
  auto assets = base::assets_dir();
  // The index is stored as served, under its id.
  EXPECT_EQ(quor::testkit::slurp(assets / "indexes" / "fake-3.json"), svc.asset_index.dump());
  // Objects sit below a folder named for the first two characters of their hash.
  for (auto& [hash, body] : svc.objects)
    EXPECT_EQ(quor::testkit::slurp(assets / "objects" / hash.substr(0, 2) / hash), body);

  svc.srv.clear_log();
  launch::install_assets(svc.description, sink);
  // A second run over a complete store makes no request.
  EXPECT_EQ(svc.srv.request_count(), 0u);
}

TEST_F(InstallTest, AssetEventsCountPresentObjectsToo) {
  // 120 objects give intermediate events at 50 and 100 before the final one.
  svc.asset_index = make_index(svc, 120);
  // The fake must serve the new index and objects before the stage asks for them.
  svc.publish();
  {
    RecordingSink s;
    launch::install_assets(svc.description, s);
    EXPECT_EQ(s.progress(),
              (std::vector<std::string>{"assets 50/120 Assets werden geladen …", "assets 100/120 Assets werden geladen …",
                                        "assets 120/120 Assets bereit"}));
  }
  // Remove all but the first 60 (in name order): only the 100th download reports.
  auto objects = svc.asset_index["objects"];
  int i = 0;
  for (auto it = objects.begin(); it != objects.end(); ++it, ++i)
    if (i >= 60) {
      std::string h = it.value()["hash"];
      fs::remove(base::assets_dir() / "objects" / h.substr(0, 2) / h);
    }
  RecordingSink s;
  svc.srv.clear_log();
  launch::install_assets(svc.description, s);
  // The counter includes the 60 present objects, so the 50th is a present one and reports nothing,
  // while the 100th falls on a download and does.
  EXPECT_EQ(s.progress(),
            (std::vector<std::string>{"assets 100/120 Assets werden geladen …", "assets 120/120 Assets bereit"}));
  // Sixty requests: one per removed object; the stored index is not fetched again.
  EXPECT_EQ(svc.srv.request_count(), 60u);
}

// A launch that found every object present remembers it and later launches skip the check;
// any change to the index or the objects must bring the check back.
TEST_F(InstallTest, RememberedAssetCheckIsRedoneAfterAChange) {
  struct Case {
    const char* what;
    std::function<void()> change;
    size_t requests;  // fetched by the launch after the change
  };
  auto object_path = [](const std::string& hash) { return base::assets_dir() / "objects" / hash.substr(0, 2) / hash; };
  auto index_file = [] { return base::assets_dir() / "indexes" / "fake-3.json"; };
  const std::string extra = "an object the index gained";
  // A lost object costs one fetch and an added one costs one; an unreadable record means checking
  // again, and with everything present that costs none.
  const Case cases[] = {
      {"nothing changed", [] {}, 0},
      {"an object removed", [&] { fs::remove(object_path(svc.objects.begin()->first)); }, 1},
      {"the index lists one more",
       [&] {
         svc.objects[sha1(extra)] = extra;
         Json idx = svc.asset_index;
         // Written straight into the stored index, not served: the launch reads the index from
         // disk.
         idx["objects"]["zz/extra"] = {{"hash", sha1(extra)}, {"size", extra.size()}};
         quor::testkit::spit(index_file(), idx.dump());
       },
       1},
      {"the record unreadable", [] { quor::testkit::spit(base::assets_dir() / "checked" / "fake-3.json", "{"); }, 0},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty store.
    fs::remove_all(base::assets_dir());
    svc.srv.clear_log();
    launch::install_assets(svc.description, sink);  // fetches everything
    // Times of this very moment are never trusted (a change may fall in the same step).
    const auto hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(index_file(), hour_ago);
    // The folders' own times are set back too, since adding or removing a file changes a folder's
    // time.
    fs::last_write_time(base::assets_dir() / "objects", hour_ago);
    for (const auto& d : fs::directory_iterator(base::assets_dir() / "objects")) fs::last_write_time(d.path(), hour_ago);
    // Now every time is settled, so this call writes checked/fake-3.json.
    launch::install_assets(svc.description, sink);  // finds everything and remembers that
    ASSERT_TRUE(fs::exists(base::assets_dir() / "checked" / "fake-3.json")) << c.what;
    c.change();
    svc.srv.clear_log();
    RecordingSink s;
    EXPECT_EQ(launch::install_assets(svc.description, s).index_id, "fake-3") << c.what;
    EXPECT_EQ(svc.srv.request_count(), c.requests) << c.what;
    // Whatever was redone, the stage still ends with an assets event.
    EXPECT_EQ(s.progress().back().rfind("assets ", 0), 0u) << c.what;
    const Json listed = Json::parse(quor::testkit::slurp(index_file()))["objects"];
    // Every object named by the stored index is present afterwards, the added one included.
    for (const auto& o : listed) EXPECT_TRUE(fs::exists(object_path(o["hash"]))) << c.what << " " << o;
  }
}

TEST_F(InstallTest, AssetIndexShapes) {
  struct Case {
    const char* what;
    Json asset_index;  // the description's assetIndex
    Json index;        // served
    std::vector<std::string> events;
    std::string result;
    std::string index_file;
  };
  // One body listed under two names below, to show the object is fetched only once.
  std::string dup = "shared body";
  svc.objects[sha1(dup)] = dup;
  // Without an id the index is stored as "legacy"; the cases also show that three entries with
  // empty, one-character or missing hashes still give 3/3 and the stage succeeds.
  const Case cases[] = {
      {"no id: legacy",
       {{"url", svc.srv.url("/idx/a.json")}},
       Json::object(),
       {"assets 0/0 Assets bereit"},
       "legacy",
       "legacy.json"},
      {"short hashes are not counted",
       {{"id", "short"}, {"url", svc.srv.url("/idx/b.json")}},
       {{"objects", {{"a", {{"hash", ""}}}, {"b", {{"hash", "f"}}}, {"c", {{"size", 1}}}}}},
       {"assets 3/3 Assets bereit"},
       "short",
       "short.json"},
      {"one object under two names is fetched once",
       {{"id", "dup"}, {"url", svc.srv.url("/idx/c.json")}},
       {{"objects", {{"x", {{"hash", sha1(dup)}}}, {"y", {{"hash", sha1(dup)}}}}}},
       {"assets 2/2 Assets bereit"},
       "dup",
       "dup.json"},
  };
  for (const auto& c : cases) {
    RecordingSink s;
    // The route is the index URL minus the server's base URL, i.e. its path.
    svc.srv.route(c.asset_index["url"].get<std::string>().substr(svc.srv.base_url().size()),
                  FakeResponse::json(c.index.dump()));
    svc.srv.clear_log();
    Json v = {{"assetIndex", c.asset_index}};
    EXPECT_EQ(launch::install_assets(v, s).index_id, c.result) << c.what;
    EXPECT_EQ(s.progress(), c.events) << c.what;
    // The stored index file is named after the id, or "legacy" without one.
    EXPECT_TRUE(fs::exists(base::assets_dir() / "indexes" / c.index_file)) << c.what;
  }
  // Both names point at one hash, and the hash's path was asked for exactly once.
  EXPECT_EQ(svc.srv.requests_to("/" + sha1(dup).substr(0, 2) + "/" + sha1(dup)).size(), 1u);
}

TEST_F(InstallTest, AssetFailures) {
  // A description without assetIndex, whether object or array, gets the same error.
  EXPECT_EQ(error_of([&] { launch::install_assets(Json::object(), sink); }), "Kein assetIndex");
  EXPECT_EQ(error_of([&] { launch::install_assets(Json::array(), sink); }), "Kein assetIndex");

  // An index that is not JSON is not stored; the next launch fetches it again.
  svc.srv.script("/indexes/fake-3.json", {FakeResponse::text("{broken"), FakeResponse::json(svc.asset_index.dump())});
  // The first scripted answer is the broken text; the error starts with the JSON label.
  EXPECT_EQ(error_of([&] { launch::install_assets(svc.description, sink); }).rfind("JSON-Fehler: ", 0), 0u);
  // The broken index was not stored, so the next launch fetches it anew.
  EXPECT_FALSE(fs::exists(base::assets_dir() / "indexes" / "fake-3.json"));

  // Unsafe names from a remote index never leave the asset store.
  struct Case {
    Json index_ref;
    Json index;
    std::string error;
  };
  // An index id with "..", an object hash with "..", and even a hash starting with ".." are all
  // refused.
  const Case cases[] = {
      {{{"id", "../../x"}, {"url", svc.srv.url("/idx/u.json")}}, Json::object(), "Ungültiger Pfad: ../../x"},
      {{{"id", "ok"}, {"url", svc.srv.url("/idx/h.json")}},
       {{"objects", {{"a", {{"hash", "../../../../evil"}}}}}},
       "Ungültiger Pfad: ../../../../evil"},
      {{{"id", "ok2"}, {"url", svc.srv.url("/idx/h2.json")}},
       {{"objects", {{"a", {{"hash", "..x"}}}}}},
       "Ungültiger Pfad: ..x"},
  };
  for (const auto& c : cases) {
    svc.srv.route(c.index_ref["url"].get<std::string>().substr(svc.srv.base_url().size()), FakeResponse::json(c.index.dump()));
    EXPECT_EQ(error_of([&] { launch::install_assets({{"assetIndex", c.index_ref}}, sink); }), c.error);
  }
  // Nothing was written at the place the escaping hash aims at.
  EXPECT_FALSE(fs::exists(home.path() / "evil"));

  // An object that fails its check ends the stage; objects fetched before it stay.
  Json idx = make_index(svc, 3);
  std::string bad_hash = idx["objects"]["o001"]["hash"];
  // The object is served with other bytes than its listed hash, so its check fails.
  svc.objects[bad_hash] = "tampered";
  svc.asset_index = idx;
  svc.publish();
  // Starts from an empty store so every object must be fetched.
  fs::remove_all(base::assets_dir());
  auto err = error_of([&] { launch::install_assets(svc.description, sink); });
  EXPECT_EQ(err.rfind("Hash-Verifikation fehlgeschlagen fuer ", 0), 0u) << err;
  auto left = files_below(base::assets_dir() / "objects");
  std::string first = idx["objects"]["o000"]["hash"];
  // The object fetched before the failure stays on disk.
  EXPECT_TRUE(left.count(first.substr(0, 2) + "/" + first));
  // The failed object is not kept, neither whole nor as a ".part" file.
  EXPECT_FALSE(left.count(bad_hash.substr(0, 2) + "/" + bad_hash));
  for (auto& f : left) EXPECT_EQ(f.find(".part"), std::string::npos) << f;
}

TEST_F(InstallTest, BrokenAnswersAreRetriedWithoutChangingEventsOrTheFinalText) {
  quor::base::TestClock clock;
  // Sixty objects give one intermediate event at 50 and the final one.
  svc.asset_index = make_index(svc, 60);
  svc.publish();
  Json objects = svc.asset_index["objects"];
  std::vector<std::string> hashes;
  for (auto it = objects.begin(); it != objects.end(); ++it) hashes.push_back(it.value()["hash"]);
  auto path_of = [](const std::string& h) { return "/" + h.substr(0, 2) + "/" + h; };
  // Some objects break off on their first attempt, one is busy twice, the index once.
  for (size_t i : {0u, 7u, 33u}) {
    FakeResponse cut = FakeResponse::bytes(svc.objects[hashes[i]]);
    // This answer breaks off after one byte; the scripted second answer is whole.
    cut.truncate_after = 1;
    svc.srv.script(path_of(hashes[i]), {cut, FakeResponse::bytes(svc.objects[hashes[i]])});
  }
  // Two busy answers in a row, then the body: the object needs three attempts.
  svc.srv.script(path_of(hashes[20]), {FakeResponse::with_status(503), FakeResponse::with_status(429),
                                       FakeResponse::bytes(svc.objects[hashes[20]])});
  // The index fails once with 502 before its good answer.
  svc.srv.script("/indexes/fake-3.json", {FakeResponse::with_status(502), FakeResponse::json(svc.asset_index.dump())});
  RecordingSink s;
  launch::install_assets(svc.description, s);
  // The events are those of a clean run: retries add none.
  EXPECT_EQ(s.progress(), (std::vector<std::string>{"assets 50/60 Assets werden geladen …", "assets 60/60 Assets bereit"}));
  EXPECT_EQ(svc.srv.requests_to(path_of(hashes[20])).size(), 3u);
  // All sixty objects arrived despite the broken answers.
  EXPECT_TRUE(files_below(base::assets_dir() / "objects").size() == 60u);

  // A server that never recovers ends the stage with the text of its last answer.
  fs::remove_all(base::assets_dir());
  svc.srv.clear_log();
  // A route, not a script: every attempt gets 503.
  svc.srv.route(path_of(hashes[40]), FakeResponse::with_status(503));
  RecordingSink failed;
  // The error carries the status text and URL of the last answer.
  EXPECT_EQ(error_of([&] { launch::install_assets(svc.description, failed); }),
            "HTTP-Fehler: HTTP status server error (503 Service Unavailable) for url (" + svc.srv.url(path_of(hashes[40])) +
                ")");
  // Four requests: the first attempt and three retries.
  EXPECT_EQ(svc.srv.requests_to(path_of(hashes[40])).size(), 4u);
  // The failed stage reports no progress at all, not even a final event.
  EXPECT_EQ(failed.progress(), std::vector<std::string>{});
}

// ---- client jar ---------------------------------------------------------------------

TEST_F(InstallTest, ClientJar) {
  // The jar is stored below the version's folder, named after the version id.
  auto jar = launch::ensure_client_jar(svc.description, "1.19.4");
  EXPECT_EQ(jar, base::versions_dir() / "1.19.4" / "1.19.4.jar");
  // The stored bytes are the compiled fake game's client jar.
  EXPECT_EQ(quor::testkit::slurp(jar), game_jars().client_jar);
  svc.srv.clear_log();
  // A present jar is returned without reading the description, so even an empty one works.
  EXPECT_EQ(launch::ensure_client_jar(Json::object(), "1.19.4"), jar) << "present: taken as it is";
  EXPECT_EQ(svc.srv.request_count(), 0u);

  EXPECT_EQ(error_of([] { launch::ensure_client_jar(Json::object(), "1.20"); }), "Kein client-Download");
  // A "client" entry that is no object counts as no download at all.
  EXPECT_EQ(error_of([] { launch::ensure_client_jar({{"downloads", {{"client", 1}}}}, "1.20"); }), "Kein client-Download");
  Json bad = svc.description;
  // A hash of forty zeros that the served jar cannot match.
  bad["downloads"]["client"]["sha1"] = std::string(40, '0');
  auto err = error_of([&] { launch::ensure_client_jar(bad, "1.20"); });
  // The error names the destination the jar would have gone to.
  EXPECT_EQ(err.rfind("Hash-Verifikation fehlgeschlagen fuer " + (base::versions_dir() / "1.20" / "1.20.jar").string(), 0), 0u)
      << err;
  // A jar that failed its check is not kept.
  EXPECT_FALSE(fs::exists(base::versions_dir() / "1.20" / "1.20.jar"));
}
