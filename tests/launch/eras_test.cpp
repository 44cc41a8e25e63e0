// Version documents of every era, written in the shape Mojang publishes them (argument text,
// library rules and natives, asset index kinds), each launched in-process with the fake game.
// The game prints every argument it got; none may still hold a placeholder.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../kit/temp_home.h"
#include "app/config.h"
#include "app/profiles.h"
#include "base/paths.h"
#include "fixture.h"
#include "launch/launch.h"

using namespace launchtest;
namespace launch = quor::launch;
namespace app = quor::app;
using quor::testkit::FakeResponse;

namespace {

// Reads the era's version document from the source tree's tests/launch/eras folder, named by the
// era id plus ".json".
Json era_document(const std::string& id) {
  return Json::parse(quor::testkit::slurp(fs::path(QUOR_SOURCE_DIR) / "tests/launch/eras" / (id + ".json")));
}

// Points every download of the document at the fake: each library jar is the fake library,
// each natives jar the fake natives, the client the fake game.
void serve_document(VersionService& svc, Json& doc) {
  // Each library download is routed at "/maven/" plus its own path, and its url, sha1 and size are
  // rewritten to match the bytes served, so the launcher's checks pass. Every classifier gets the
  // natives jar, whatever system it names. The client url reuses the route the VersionService
  // constructor already registered.
  const GameJars& jars = game_jars();
  auto serve = [&](Json& art, const std::string& bytes) {
    const std::string route = "/maven/" + art["path"].get<std::string>();
    svc.srv.route(route, FakeResponse::bytes(bytes));
    art["url"] = svc.srv.url(route);
    art["sha1"] = sha1(bytes);
    art["size"] = bytes.size();
  };
  for (auto& lib : doc["libraries"]) {
    auto& d = lib["downloads"];
    if (d.contains("artifact")) serve(d["artifact"], jars.library_jar);
    if (d.contains("classifiers"))
      for (auto& [name, art] : d["classifiers"].items()) serve(art, jars.natives_jar);
  }
  doc["mainClass"] = "FakeGame";
  doc["downloads"]["client"] = {{"sha1", sha1(jars.client_jar)}, {"url", svc.srv.url("/client/1.19.4.jar")}};
}

// One case of the suite: the version id to load, and the top-level keys to put into the asset
// index served for it.
struct Era {
  std::string id;
  Json index_flags;  // what the era's asset index says of its layout
};

// Lets gtest print a failing case by its id rather than as raw bytes.
void PrintTo(const Era& era, std::ostream* os) { *os << era.id; }

// Returns the argument after the first match of flag. The loop stops one short of the end, so a
// flag given last yields "(missing)". For example {"--session", "-"} with "--session" gives "-".
std::string value_after(const std::vector<std::string>& args, const std::string& flag) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == flag) return args[i + 1];
  return "(missing)";
}

class Eras : public ::testing::TestWithParam<Era> {};

TEST_P(Eras, StartsWithEveryPlaceholderFilled) {
  const Era& era = GetParam();
  quor::testkit::TempHome home;
  VersionService svc;
  svc.version = era.id;
  svc.description = era_document(era.id);
  // Old documents carry a single minecraftArguments string, newer ones an arguments object, dumped
  // here to text. The checks below only search this text for placeholder spellings, so either
  // shape works.
  const std::string raw_args = svc.description.contains("minecraftArguments")
                                   ? svc.description["minecraftArguments"].get<std::string>()
                                   : svc.description["arguments"].dump();
  serve_document(svc, svc.description);
  const std::string index_id = svc.description["assetIndex"]["id"];
  // Names as old indexes use them, for the three objects of the fake.
  Json objects = Json::object();
  // Pairs each chosen name with its bytes, for comparing the laid-out files at the end.
  std::vector<std::pair<std::string, std::string>> named;  // name -> bytes
  const char* names[] = {"lang/en_US.lang", "sound3/step/grass1.ogg", "icons/icon_16x16.png"};
  size_t n = 0;
  // The VersionService constructor stores three objects, one for each name above, so n walks names
  // in step with them.
  for (auto& [hash, bytes] : svc.objects) {
    objects[names[n]] = {{"hash", hash}, {"size", bytes.size()}};
    named.emplace_back(names[n++], bytes);
  }
  // Starting from the era's flags puts "map_to_resources" or "virtual" at the top level of the
  // index, beside "objects".
  Json index = era.index_flags;
  index["objects"] = objects;
  svc.srv.route("/indexes/" + index_id + ".json", FakeResponse::json(index.dump()));
  svc.description["assetIndex"]["url"] = svc.srv.url("/indexes/" + index_id + ".json");
  // publish dumps the description as it is now, so every edit above must come before this call.
  svc.publish();
  svc.use_in_process();

  // The fake game runs on this machine's Java whatever the era asks for.
  app::AppConfig cfg = app::load_config();
  // Uses the Java found on PATH and a small heap, saved so the launch reads them back.
  cfg.java_path = system_java();
  cfg.ram_mb = 256;
  app::save_config(cfg);
  app::Profile p = app::default_profile();
  p.id = "era";
  p.name = "Era " + era.id;
  p.minecraft_version = era.id;
  p.folder = "Era";
  // The profile id "era" is the one passed to launch below.
  app::save_profiles({p});

  auto state = std::make_shared<app::AppState>();
  // An offline account with an empty token; old argument forms are expected to show "-" for the
  // session.
  state->set_active_account(quor::Account{"0123", "Alex", "", "offline"});
  auto sink = std::make_shared<RecordingSink>();
  launch::launch("era", state, sink);
  // Polls up to 1500 times at 20 ms, about 30 seconds, for the exit event.
  for (int i = 0; i < 1500 && sink->named("minecraft://exit").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(sink->named("minecraft://exit").size(), 1u);

  std::vector<std::string> args;
  bool lib_ok = false;
  for (auto& e : sink->named("minecraft://log")) {
    const std::string line = e["line"];
    // The fake game echoes each of its arguments as a line beginning with "arg:".
    if (line.rfind("arg:", 0) == 0) args.push_back(line.substr(4));
    if (line == "lib:fakelib ok") lib_ok = true;
  }
  EXPECT_TRUE(lib_ok) << "the game did not start";
  EXPECT_EQ(sink->named("minecraft://exit")[0]["code"], 0);
  ASSERT_FALSE(args.empty());
  // No argument may still hold "${", so every placeholder the document used was substituted.
  for (const auto& a : args) EXPECT_EQ(a.find("${"), std::string::npos) << a;

  const fs::path instance = home.data() / "instances" / "Era";
  if (raw_args.find("${user_properties}") != std::string::npos) {
    EXPECT_EQ(value_after(args, "--userProperties"), "{}");
  }
  if (raw_args.find("--session ${auth_session}") != std::string::npos) {
    EXPECT_EQ(value_after(args, "--session"), "-");
  }
  // The oldest argument text begins with the name and then the session as bare positions, with no
  // flags.
  if (raw_args.rfind("${auth_player_name} ${auth_session}", 0) == 0) {
    EXPECT_EQ(args.at(0), "Alex");
    EXPECT_EQ(args.at(1), "-");
  }
  if (raw_args.find("${game_assets}") != std::string::npos) {
    // Eras that map to resources get objects copied into the instance's resources folder. Virtual
    // eras get assets/virtual/<index id>. Both use the names from the index.
    const fs::path folder = era.index_flags.contains("map_to_resources") ? instance / "resources"
                                                                         : home.data() / "assets" / "virtual" / index_id;
    EXPECT_EQ(value_after(args, "--assetsDir"), folder.string());
    // Laid out by name, with the objects' bytes: sounds and languages are found.
    for (auto& [name, bytes] : named) EXPECT_EQ(quor::testkit::slurp(folder / name), bytes) << name;
  } else {
    // Modern eras pass the shared assets root and lay out no named copies anywhere.
    EXPECT_EQ(value_after(args, "--assetsDir"), (home.data() / "assets").string());
    EXPECT_FALSE(fs::exists(instance / "resources"));
    EXPECT_FALSE(fs::exists(home.data() / "assets" / "virtual"));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEra, Eras,
                         ::testing::Values(Era{"1.5.2", {{"map_to_resources", true}}}, Era{"1.6.4", {{"virtual", true}}},
                                           Era{"1.7.2", {{"virtual", true}}}, Era{"1.7.10", Json::object()},
                                           Era{"1.8.9", Json::object()}, Era{"1.12.2", Json::object()},
                                           Era{"1.13.2", Json::object()}, Era{"1.16.5", Json::object()},
                                           Era{"1.19.4", Json::object()}, Era{"1.20.4", Json::object()},
                                           Era{"1.21.4", Json::object()}),
                         [](const ::testing::TestParamInfo<Era>& info) {
                           // Test names allow only letters, digits and underscores, so "1.19.4"
                           // becomes "v1_19_4".
                           std::string name = "v" + info.param.id;
                           for (auto& c : name)
                             if (c == '.') c = '_';
                           return name;
                         });

}  // namespace
