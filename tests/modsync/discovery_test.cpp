// Finding a manifest: the plugin probe on the game port, then the web locations (through
// the endpoints table onto loopback fakes), then the summary failures.
#include <gtest/gtest.h>

#include <chrono>

#include "../kit/fake_server.h"
#include "../kit/scoped.h"
#include "../kit/temp_home.h"
#include "base/endpoints.h"
#include "modsync/discovery.h"
#include "util/text.h"

using namespace quor::modsync;
using quor::testkit::error_of;
using quor::testkit::FakeResponse;
using quor::testkit::FakeServer;

namespace {

// The smallest manifest the resolver accepts here: a server name, a game version and a loader
// type.
const std::string kManifest = R"({"server_name":"Fake","minecraft":"1.21.1","loader":{"type":"fabric"}})";

// Request paths in arrival order, used to check the order in which locations are tried.
std::vector<std::string> paths(const FakeServer& s) {
  std::vector<std::string> out;
  for (const auto& r : s.requests()) out.push_back(r.path);
  return out;
}

// Web locations go to `https` and `http` fakes; the probe goes to the given port itself.
struct Discovery : ::testing::Test {
  quor::testkit::TempHome home;
  FakeServer https, http;
  void SetUp() override {
    // Web lookups for either scheme are sent to the loopback fakes instead of the real host.
    quor::base::set_endpoint_override(kWebHttpsService, https.base_url());
    quor::base::set_endpoint_override(kWebHttpService, http.base_url());
  }
  void TearDown() override {
    // Both overrides are set back to empty after each test, because the fakes they point at are
    // destroyed with the fixture.
    quor::base::set_endpoint_override(kWebHttpsService, "");
    quor::base::set_endpoint_override(kWebHttpService, "");
  }
};

}  // namespace

TEST(DiscoveryRules, UrlTestAndProbeTargets) {
  // Surrounding spaces are allowed, but the scheme must be lower case and followed by "//".
  EXPECT_TRUE(is_http_url("  https://x/m.json "));
  EXPECT_TRUE(is_http_url("http://a"));
  EXPECT_FALSE(is_http_url("http:/x"));
  EXPECT_FALSE(is_http_url("HTTPS://x/m.json"));

  struct Case {
    const char* input;
    const char* probe;  // "" for none
  };
  // With no port the probe uses 25565. A path after the port is dropped, an out-of-range port
  // falls back to 25565, and leading zeros are removed. Empty input, a bare path or a bare port
  // gives no probe target.
  const Case cases[] = {
      {"play.example.net", "http://play.example.net:25565/quorsync/manifest"},
      {"play.example.net:25566", "http://play.example.net:25566/quorsync/manifest"},
      {"play.example.net:25566/some/path", "http://play.example.net:25566/quorsync/manifest"},
      {"play.example.net:", "http://play.example.net::25565/quorsync/manifest"},
      {"play.example.net:abc", "http://play.example.net:abc:25565/quorsync/manifest"},
      {"play.example.net:99999999999", "http://play.example.net:25565/quorsync/manifest"},
      {"play.example.net:025565", "http://play.example.net:25565/quorsync/manifest"},
      {"", ""},
      {"/path", ""},
      {":25565", ""},
  };
  for (const auto& c : cases) {
    // Input is trimmed first, as the resolver does before choosing a probe target.
    auto t = probe_target(quor::util::trim_unicode(c.input));
    EXPECT_EQ(t ? t->url() : "", c.probe) << c.input;
  }
}

TEST(DiscoveryRules, WebLocationsInOrder) {
  // Without a port there are four paths, tried over https first and then over http.
  EXPECT_EQ(web_candidates("h.example"),
            (std::vector<std::string>{"https://h.example/.well-known/quorlauncher.json",
                                      "https://h.example/quorlauncher.json", "https://h.example/quorlauncher/manifest.json",
                                      "https://h.example/manifest.json", "http://h.example/.well-known/quorlauncher.json",
                                      "http://h.example/quorlauncher.json", "http://h.example/quorlauncher/manifest.json",
                                      "http://h.example/manifest.json"}));
  // With a port, three port-specific paths come first for each scheme, making 7 × 2 = 14. The port
  // keeps its original text ("025566"), the host loses the port, and the path "/x" is dropped.
  auto with_port = web_candidates("h.example:025566/x");
  ASSERT_EQ(with_port.size(), 14u);
  EXPECT_EQ(std::vector<std::string>(with_port.begin(), with_port.begin() + 4),
            (std::vector<std::string>{"https://h.example/quorlauncher/025566.json",
                                      "https://h.example/packs/025566/manifest.json",
                                      "https://h.example/manifest-025566.json",
                                      "https://h.example/.well-known/quorlauncher.json"}));
  EXPECT_EQ(with_port[7], "http://h.example/quorlauncher/025566.json");
  EXPECT_EQ(web_candidates("h.example:abc")[0], "https://h.example:abc/.well-known/quorlauncher.json");
  // A port with no host gives no web locations at all.
  EXPECT_TRUE(web_candidates(":25565").empty());
}

TEST_F(Discovery, PluginAnswerWins) {
  FakeServer game;
  game.route("/quorsync/manifest", FakeResponse::json(kManifest));
  // The spaces around the address are trimmed before the probe.
  auto r = resolve_manifest(" 127.0.0.1:" + std::to_string(game.port()) + " ");
  EXPECT_EQ(r.source, ManifestSource::Quorsync);
  EXPECT_EQ(r.url, game.url("/quorsync/manifest"));
  EXPECT_EQ(r.manifest.server_name, "Fake");
  // A successful probe means no web location is asked at all.
  EXPECT_EQ(https.request_count() + http.request_count(), 0u);
}

TEST_F(Discovery, WebLocationsAfterAFailedProbeHttpsFirstThenHttp) {
  FakeServer game;
  // A reply that is not a manifest counts as a failed probe, so the search goes on to the web.
  game.route("/quorsync/manifest", FakeResponse::text("<html>no plugin</html>"));
  const std::string port = std::to_string(game.port());
  // A BOM and blank lines before the document are accepted.
  http.route("/manifest.json", FakeResponse::bytes("\xEF\xBB\xBF\n\r\n  " + kManifest));
  auto r = resolve_manifest("127.0.0.1:" + port);
  EXPECT_EQ(r.source, ManifestSource::Web);
  // The reported URL has no port because web locations drop it; the endpoint override is what
  // sends the request to the fake.
  EXPECT_EQ(r.url, "http://127.0.0.1/manifest.json");
  const std::vector<std::string> seven = {"/quorlauncher/" + port + ".json",
                                          "/packs/" + port + "/manifest.json",
                                          "/manifest-" + port + ".json",
                                          "/.well-known/quorlauncher.json",
                                          "/quorlauncher.json",
                                          "/quorlauncher/manifest.json",
                                          "/manifest.json"};
  // The https fake has no routes, so all seven https paths miss before http is tried; http stops
  // at `/manifest.json`, its seventh path.
  EXPECT_EQ(paths(https), seven);
  EXPECT_EQ(paths(http), seven);
}

TEST_F(Discovery, StalledProbeIsCutAfterFourSeconds) {
  quor::testkit::RawFaultServer silent(quor::testkit::RawFaultServer::Mode::Silent);
  // Only http answers, so every https location must miss before the result arrives.
  http.route("/.well-known/quorlauncher.json", FakeResponse::json(kManifest));
  auto start = std::chrono::steady_clock::now();
  auto r = resolve_manifest("127.0.0.1:" + std::to_string(silent.port()));
  auto secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The silent server never answers, so the web answer proves the probe was cut; the lower
  // bound shows it was given its four seconds first. No upper bound: a loaded machine may
  // take longer to get there.
  EXPECT_EQ(r.source, ManifestSource::Web);
  EXPECT_GE(secs, 3.9);
}

TEST_F(Discovery, SummaryFailures) {
  // Nothing listens on this port, so the probe fails with "not reachable".
  const int closed = quor::testkit::closed_port();
  http.route("/page.html", FakeResponse::text("<html></html>"));
  http.route("/bad.json", FakeResponse::json(R"({"minecraft":"1"})"));
  const std::string probe = "http://127.0.0.1:" + std::to_string(closed) + "/quorsync/manifest";
  struct Case {
    std::string input;
    std::string error;
  };
  // An address whose probe and web lookups all fail gives the QuorSync message. Empty or host-less
  // input is rejected before any request is made. A direct URL reports the manifest failure at
  // that URL, followed by the underlying cause.
  const Case cases[] = {
      {"127.0.0.1:" + std::to_string(closed),
       "QuorSync is not installed on this server (" + probe +
           " not reachable) and no web manifest was found either. Install QuorSync on the server so the launcher "
           "can sync mods automatically."},
      {"", "No valid server address or URL given."},
      {"/x", "No valid server address or URL given."},
      {":25565", "No valid server address or URL given."},
      {" " + http.url("/page.html"),
       "No valid manifest found at  " + http.url("/page.html") +
           ". The server must run QuorSync or serve the file as JSON (e.g. https://<host>/manifest.json). "
           "Nicht gefunden: No JSON response from " +
           http.url("/page.html")},
      {http.url("/bad.json"),
       "No valid manifest found at " + http.url("/bad.json") +
           ". The server must run QuorSync or serve the file as JSON (e.g. https://<host>/manifest.json). Manifest at " +
           http.url("/bad.json") + " is not valid JSON: missing field `loader`"},
  };
  // `error_of` turns the error thrown by `resolve_manifest` into its message, so each case
  // compares the exact text.
  for (const auto& c : cases) EXPECT_EQ(error_of([&] { resolve_manifest(c.input); }), c.error) << c.input;
}
