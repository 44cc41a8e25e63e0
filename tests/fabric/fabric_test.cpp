// Fabric loader profiles: the merge onto the vanilla description, the meta service client
// against a loopback fake, and the version checks before any request.
#include <gtest/gtest.h>

#include "../kit/fake_server.h"
#include "../kit/temp_home.h"
#include "../launch/fixture.h"
#include "base/endpoints.h"
#include "fabric/fabric.h"
#include "fabric/merge.h"

using namespace launchtest;
using quor::testkit::FakeResponse;
namespace fabric = quor::fabric;

// Of the child only mainClass, libraries and arguments are taken. id, type, assetIndex, downloads
// and inheritsFrom never come from it.
TEST(MergeVersionJson, OrderAndKeptKeys) {
  struct Case {
    const char* what;
    const char* parent;
    const char* child;
    const char* want;
  };
  // Child lists that are not arrays are ignored, and libraries are merged only when the parent has
  // them. A parent that is not an object counts as empty, while a child that is not an object
  // changes nothing.
  const Case cases[] = {
      {"libraries: child first, then parent", R"({"libraries":["p","q"]})", R"({"libraries":["a","b"]})",
       R"({"libraries":["a","b","p","q"]})"},
      {"argument lists: parent first, then child", R"({"arguments":{"game":["p","q"],"jvm":["j"]}})",
       R"({"arguments":{"game":["x"],"jvm":["k","l"]}})", R"({"arguments":{"game":["p","q","x"],"jvm":["j","k","l"]}})"},
      {"a child without jvm arguments leaves the parent's", R"({"arguments":{"game":["p"],"jvm":["j"]}})",
       R"({"arguments":{"game":["x"]}})", R"({"arguments":{"game":["p","x"],"jvm":["j"]}})"},
      {"an empty child list leaves the parent's as it was", R"({"arguments":{"game":["p","q"]}})",
       R"({"arguments":{"game":[]}})", R"({"arguments":{"game":["p","q"]}})"},
      {"a parent without arguments gets the child's lists alone", R"({"minecraftArguments":"--username x"})",
       R"({"arguments":{"game":["x"],"jvm":["k"]}})",
       R"({"minecraftArguments":"--username x","arguments":{"game":["x"],"jvm":["k"]}})"},
      {"the parent keeps id, type, assetIndex, downloads and inheritsFrom; the child's main class wins",
       R"({"id":"1.21.1","type":"release","assetIndex":{"id":"17"},"downloads":{"client":{"url":"c"}},"mainClass":"M"})",
       R"({"id":"fabric","type":"x","assetIndex":{"id":"0"},"downloads":{},"inheritsFrom":"1.20","mainClass":"K"})",
       R"({"id":"1.21.1","type":"release","assetIndex":{"id":"17"},"downloads":{"client":{"url":"c"}},"mainClass":"K"})"},
      {"a main class of another type is copied as it is", R"({"mainClass":"M"})", R"({"mainClass":7})", R"({"mainClass":7})"},
      {"child libraries that are no list are dropped", R"({"libraries":["p"]})", R"({"libraries":{"a":1}})",
       R"({"libraries":["p"]})"},
      {"a parent without libraries does not take the child's", R"({"id":"v"})", R"({"libraries":["a"]})", R"({"id":"v"})"},
      {"a parent that is no object counts as an empty one", R"([1,2])", R"({"mainClass":"K","arguments":{"jvm":["k"]}})",
       R"({"mainClass":"K","arguments":{"jvm":["k"]}})"},
      {"parent arguments that are no object give way to the child's lists", R"({"arguments":"odd"})",
       R"({"arguments":{"game":["x"]}})", R"({"arguments":{"game":["x"]}})"},
      {"a child that is no object changes nothing", R"({"id":"v"})", R"("text")", R"({"id":"v"})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fabric::merge_version_json(Json::parse(c.parent), Json::parse(c.child)), Json::parse(c.want)) << c.what;
}

TEST(VersionToken, PlainTokensPassOthersFailAsInvalidPath) {
  // These tokens mix letters, digits, dots and hyphens. This error_of gives "(no error)" when
  // nothing is thrown.
  for (const char* ok : {"0.16.9", "1.21.1", "52.0.40", "21.1.2-beta", "24w14a", "1.20.1-47.3.0"})
    EXPECT_EQ(error_of([&] { fabric::check_version_token(ok); }), "(no error)") << ok;
  // Empty text, dot segments, either slash, a drive colon, query, fragment and percent signs,
  // spaces and control characters including NUL and DEL all fail with the "Ungültiger Pfad: "
  // prefix.
  for (const std::string& bad : std::vector<std::string>{"", "../1", "..", "a/b", "a\\b", "C:x", "1.0?x=1", "1#2", "1%2e",
                                                         "1 0", "1\n", std::string("1\0", 2), std::string("1\x7f")})
    EXPECT_EQ(error_of([&] { fabric::check_version_token(bad); }).rfind("Ungültiger Pfad: ", 0), 0u) << bad;
}

namespace {

struct FabricMeta : ::testing::Test {
  quor::testkit::TempHome home;
  VersionService svc;
  std::string list_path = "/v2/versions/loader/1.19.4";

  void SetUp() override {
    svc.use_in_process();
    // Requests for fabric-meta go to the fake server, and TearDown sets the override back to
    // empty.
    quor::base::set_endpoint_override("fabric-meta", svc.srv.base_url());
    // The list mixes a non-text version, an entry without a loader and one without a stable flag.
    // Only text versions count, in listed order, and stable plays no part in the choice.
    svc.srv.route(list_path, FakeResponse::json(R"([{"loader":{"version":"0.16.9","stable":false}},
                                                     {"loader":{"version":"0.16.8","stable":true}},
                                                     {"loader":{"version":5}}, {"intermediary":{}},
                                                     {"loader":{"version":"0.15.0"}}])"));
    // Both profiles inherit from 1.18, so any request for 1.18 would show up in the log. The jvm
    // argument keeps its inner spaces.
    for (const char* v : {"0.16.9", "0.16.8"})
      svc.srv.route(list_path + "/" + v + "/profile/json",
                    FakeResponse::json(Json{{"id", std::string("fabric-loader-") + v + "-1.19.4"},
                                            {"inheritsFrom", "1.18"},
                                            {"mainClass", "net.fabricmc.loader.impl.launch.knot.KnotClient"},
                                            {"arguments", {{"game", Json::array()}, {"jvm", {"-DFabricMcEmu= x "}}}},
                                            {"libraries",
                                             {{{"name", std::string("net.fabricmc:fabric-loader:") + v},
                                               {"url", "https://maven.fabricmc.net/"}}}}}
                                           .dump()));
  }
  void TearDown() override { quor::base::set_endpoint_override("fabric-meta", ""); }

  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (auto& r : svc.srv.requests()) out.push_back(r.path);
    return out;
  }
};

}  // namespace

TEST_F(FabricMeta, EmptyLoaderVersionTakesTheFirstListedAndMergesOntoTheGameVersion) {
  Json v = fabric::fetch_fabric_profile("1.19.4", "");
  EXPECT_EQ(v["mainClass"], "net.fabricmc.loader.impl.launch.knot.KnotClient");
  EXPECT_EQ(v["id"], "1.19.4") << "the vanilla id stays";
  // Five libraries, with the loader library first and the rest taken from the vanilla description.
  EXPECT_EQ(v["libraries"].size(), 5u);
  EXPECT_EQ(v["libraries"][0]["name"], "net.fabricmc:fabric-loader:0.16.9");
  EXPECT_EQ(v["arguments"]["jvm"].back(), "-DFabricMcEmu= x ");
  // downloads come from the vanilla description, because the child's are never taken.
  EXPECT_EQ(v["downloads"], svc.description["downloads"]);
  auto p = paths();
  ASSERT_GE(p.size(), 2u);
  EXPECT_EQ(p[0], list_path);
  EXPECT_EQ(p[1], list_path + "/0.16.9/profile/json");
  EXPECT_EQ(std::count(p.begin(), p.end(), "/v/1.18.json"), 0) << "inheritsFrom is not followed";
}

TEST_F(FabricMeta, SetLoaderVersionSkipsTheList) {
  Json v = fabric::fetch_fabric_profile("1.19.4", "0.16.8");
  EXPECT_EQ(v["libraries"][0]["name"], "net.fabricmc:fabric-loader:0.16.8");
  auto p = paths();
  // With a loader version given, the profile is fetched directly and the list is never requested.
  EXPECT_EQ(std::count(p.begin(), p.end(), list_path), 0);
}

TEST_F(FabricMeta, ListKeepsTextVersionsInOrder) {
  EXPECT_EQ(Json(fabric::list_fabric_loaders("1.19.4")), Json::parse(R"(["0.16.9","0.16.8","0.15.0"])"));
  // A body that is not an array gives an empty list, not an error.
  svc.srv.route(list_path, FakeResponse::json(R"({"error":"unknown version"})"));
  EXPECT_EQ(Json(fabric::list_fabric_loaders("1.19.4")), Json::array());
}

TEST_F(FabricMeta, GameVersionsKeepTextEntriesInOrder) {
  svc.srv.route("/v2/versions/game",
                FakeResponse::json(R"([{"version":"1.21.1","stable":true},{"version":"24w14a","stable":false},
                                                             {"version":7},{"stable":true},"1.8.9",{"version":"1.14"}])"));
  // Bare strings, non-text versions and entries without a version are skipped, and stable does not
  // filter.
  EXPECT_EQ(Json(fabric::list_fabric_game_versions()), Json::parse(R"(["1.21.1","24w14a","1.14"])"));
  svc.srv.route("/v2/versions/game", FakeResponse::json(R"({"error":"down"})"));
  EXPECT_EQ(Json(fabric::list_fabric_game_versions()), Json::array());
  svc.srv.route("/v2/versions/game", FakeResponse::with_status(500));
  // A server error, unlike an odd body, throws with the HTTP error prefix.
  EXPECT_EQ(error_of([] { fabric::list_fabric_game_versions(); }).rfind("HTTP-Fehler: ", 0), 0u);
}

TEST_F(FabricMeta, FailuresAndUnsafeVersions) {
  struct Case {
    const char* what;
    FakeResponse list;
    std::string loader;
    std::string error;
  };
  const std::string not_found = "Nicht gefunden: Fabric-Loader";
  // With an empty loader the first listed entry decides: if it lacks a text version the result is
  // not found, even when a later entry has one. A listed version is checked as a path token, just
  // like a given one.
  const Case cases[] = {
      {"empty list", FakeResponse::json("[]"), "", not_found},
      {"no list", FakeResponse::json(R"({"a":1})"), "", not_found},
      {"first without a text version", FakeResponse::json(R"([{"loader":{"version":1}},{"loader":{"version":"0.16.8"}}])"),
       "", not_found},
      {"server error", FakeResponse::with_status(503), "",
       "HTTP-Fehler: HTTP status server error (503 Service Unavailable) for url (" + svc.srv.url(list_path) + ")"},
      {"unknown profile", FakeResponse::json("[]"), "9.9.9",
       "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + svc.srv.url(list_path + "/9.9.9/profile/json") +
           ")"},
      {"listed version that climbs", FakeResponse::json(R"([{"loader":{"version":"../../x"}}])"), "",
       "Ungültiger Pfad: ../../x"},
  };
  for (const auto& c : cases) {
    svc.srv.route(list_path, c.list);
    EXPECT_EQ(error_of([&] { fabric::fetch_fabric_profile("1.19.4", c.loader); }), c.error) << c.what;
  }
  // A profile body that is not JSON fails with the JSON error prefix instead of the HTTP one.
  svc.srv.route(list_path + "/0.1/profile/json", FakeResponse::text("<html>"));
  EXPECT_EQ(error_of([&] { fabric::fetch_fabric_profile("1.19.4", "0.1"); }).rfind("JSON-Fehler: ", 0), 0u);

  // The log is cleared so the final count covers only the bad-version calls below.
  svc.srv.clear_log();
  // Bad tokens, as the loader version or as the game version, are rejected with the full token in
  // the message.
  for (const std::string& bad : std::vector<std::string>{"../0.16.9", "0.16.9/../../x", "a\\b", "0.1\r\n"})
    EXPECT_EQ(error_of([&] { fabric::fetch_fabric_profile("1.19.4", bad); }), "Ungültiger Pfad: " + bad);
  EXPECT_EQ(error_of([&] { fabric::list_fabric_loaders("1.19/../../x"); }), "Ungültiger Pfad: 1.19/../../x");
  EXPECT_EQ(svc.srv.request_count(), 0u) << "a bad version makes no request";
}
