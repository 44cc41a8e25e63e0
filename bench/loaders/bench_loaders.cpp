// Preparing a Forge-style loader profile once its installer has run, against the vanilla
// preparation of the same 60 libraries; every answer of the fake server waits 25 ms. Both
// sides start from an empty library folder and fetch their version description cold.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "../run_tool.h"
#include "app/bridge.h"
#include "base/endpoints.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "fixture.h"
#include "forge/install.h"
#include "kit/fake_server.h"
#include "kit/temp_home.h"
#include "launch/libraries.h"
#include "launch/versions.h"

namespace fs = std::filesystem;
using namespace launchtest;
using quor::testkit::FakeRequest;
using quor::testkit::FakeResponse;
using Clock = std::chrono::steady_clock;

namespace quor::forge {
// Fills the registry with the module's commands and launch hooks; main reads the Forge version
// resolver back out of it, so the bench times the same resolver a launch uses.
void register_commands(app::Registry& r);
}

namespace {

// Each side must end with exactly this many class path entries, or main exits 1 before printing
// any figure.
constexpr int kLibraries = 60;
constexpr int kRounds = 7;

}  // namespace

int main() {
  quor::testkit::FakeServer srv;
  std::map<std::string, std::string> files;
  Json libs = Json::array();
  for (int i = 0; i < kLibraries; ++i) {
    std::string name = "lib" + std::to_string(i);
    // A 48 KiB body of one letter, with the name written over its start; lib0 and lib26 share the
    // letter 'a', but their names make the bodies and so their SHA-1 sums differ.
    std::string body(48 * 1024, static_cast<char>('a' + i % 26));
    body.replace(0, name.size(), name);
    const std::string path = "org/bench/" + name + "/1.0/" + name + "-1.0.jar";
    files["/maven/" + path] = body;
    libs.push_back({{"name", "org.bench:" + name + ":1.0"},
                    {"downloads", {{"artifact", {{"path", path}, {"sha1", sha1(body)}, {"url", srv.url("/maven/" + path)}}}}}});
  }
  Json vanilla = {{"id", "1.19.4"}, {"mainClass", "M"}, {"libraries", libs}, {"arguments", {{"game", Json::array()}}}};
  // The description served to the Forge side has no libraries, so the 60 reach its class path only
  // through the loader profile that inherits from it.
  Json parent = vanilla;
  parent["libraries"] = Json::array();
  Json loader = {{"id", "1.19.4-forge-45.0.1"}, {"inheritsFrom", "1.19.4"}, {"mainClass", "L"}, {"libraries", libs}};

  std::string manifest_body;
  // Any other path answers 404, and every answer, a 404 included, waits the same 25 ms.
  srv.route_prefix("/", [&](const FakeRequest& r) {
    FakeResponse resp = FakeResponse::with_status(404);
    if (r.path == "/v/1.19.4.json")
      resp = FakeResponse::json(vanilla.dump());
    else if (r.path == "/v/parent.json")
      resp = FakeResponse::json(parent.dump());
    else if (auto it = files.find(r.path); it != files.end())
      resp = FakeResponse::bytes(it->second);
    resp.delay = std::chrono::milliseconds(25);
    return resp;
  });
  // Rewrites the body the manifest route serves so that 1.19.4 points at the given description;
  // each side calls it before preparing, so the vanilla side fetches the full description and the
  // Forge side the empty parent.
  auto manifest = [&](const std::string& url_path) {
    manifest_body = Json{{"versions", {{{"id", "1.19.4"}, {"type", "release"}, {"url", srv.url(url_path)}}}}}.dump();
  };
  // Sends requests for the mojang-meta endpoint to the fake's origin.
  quor::base::set_endpoint_override("mojang-meta", srv.base_url());
  // The manifest keeps its real path on the fake's origin.
  srv.route("/mc/game/version_manifest_v2.json", [&](const FakeRequest&) {
    FakeResponse resp = FakeResponse::json(manifest_body);
    resp.delay = std::chrono::milliseconds(25);
    return resp;
  });

  quor::base::NullSink events;
  // The resolver the launch calls for a Forge profile, as the module registers it.
  quor::app::Registry registry;
  quor::forge::register_commands(registry);
  const quor::app::VersionResolver* resolve = registry.launch_hooks().version_resolver(quor::app::Loader::Forge);
  quor::app::Profile profile = quor::app::default_profile();
  profile.loader = quor::app::Loader::Forge;
  profile.minecraft_version = "1.19.4";
  profile.loader_version = "45.0.1";
  std::vector<double> plain, forge;
  // Each round prepares vanilla first and then Forge, so load changes during a run fall on both
  // series.
  for (int round = 0; round < kRounds; ++round) {
    {
      manifest("/v/1.19.4.json");
      // A fresh TempHome per side, so nothing fetched by the previous side is on disk.
      quor::testkit::TempHome home;
      quor::base::ensure_dirs();
      auto t0 = Clock::now();
      auto v = quor::launch::fetch_version_json("1.19.4");
      auto cp = quor::launch::install_libraries(v, events);
      plain.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (cp.size() != kLibraries) return std::fprintf(stderr, "vanilla class path has %zu entries\n", cp.size()), 1;
    }
    {
      manifest("/v/parent.json");
      quor::testkit::TempHome home;
      quor::base::ensure_dirs();
      // The profile is written as an installer would leave it, before the clock starts, so only
      // resolution and library preparation are timed.
      const fs::path profile_file = quor::base::versions_dir() / "1.19.4-forge-45.0.1" / "1.19.4-forge-45.0.1.json";
      fs::create_directories(profile_file.parent_path());
      quor::base::write_file_atomic(profile_file, loader.dump());
      auto t0 = Clock::now();
      auto v = (*resolve)(profile, events);
      auto cp = quor::launch::install_libraries(v, events);
      forge.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (cp.size() != kLibraries) return std::fprintf(stderr, "forge class path has %zu entries\n", cp.size()), 1;
    }
  }
  const double p = median(plain), f = median(forge);
  std::printf("60 libraries, 25 ms per answer, median of %d cold preparations taking turns, both in this process (%s)\n",
              kRounds, load_text().c_str());
  std::printf("  vanilla description:        %8.1f ms\n", p);
  std::printf("  installed Forge profile:    %8.1f ms\n", f);
  std::printf("  ratio %.2f vs the vanilla preparation of the same libraries (target <= 1.20) %s\n", f / p,
              f / p <= 1.2 ? "ok" : "over");
  // Exits 2 when the ratio is over 1.2; for example, 1500 ms for vanilla and 1900 ms for Forge
  // give 1.27, printed as "over".
  return f / p <= 1.2 ? 0 : 2;
}
