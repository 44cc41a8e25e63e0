// Drives the real headless binary the way tests and people use it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <sstream>

#include "base/json.h"
#include "kit/quorctl.h"
#include "kit/temp_home.h"
#include "platform/process.h"

using quor::Json;

using quor::testkit::run_quorctl;

TEST(Quorctl, ProfilesAndSettingsEndToEnd) {
  quor::testkit::TempHome home;
  const auto& h = home.path();

  auto cfg = run_quorctl(h, "get_config");
  ASSERT_EQ(cfg.status, 0);
  EXPECT_EQ(cfg.answer["ok"]["ram_mb"], 4096);

  auto saved = run_quorctl(h, "save_profile", R"({"profile":{"name":"My World!","loader":{"fabric":null}}})");
  ASSERT_EQ(saved.status, 0);
  auto id = saved.answer["ok"]["id"].get<std::string>();
  EXPECT_EQ(saved.answer["ok"]["loader"], "fabric");

  auto list = run_quorctl(h, "list_profiles");
  ASSERT_EQ(list.answer["ok"].size(), 1u);
  EXPECT_EQ(list.answer["ok"][0]["id"], id);

  auto unknown = run_quorctl(h, "Launch", "{}");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.answer["error"], "Command Launch not found");

  auto bad = run_quorctl(h, "set_config", R"({"cfg":{"ram_mb":"8"}})");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.answer["error"], "invalid args `cfg` for command `set_config`: invalid type: string \"8\", expected u32");

  EXPECT_EQ(run_quorctl(h, "").status, 2);
  EXPECT_EQ(run_quorctl(h, "get_config", "{not json").status, 2);
}

TEST(Quorctl, ListIsSortedAndHelpAskedForIsSuccess) {
  quor::testkit::TempHome home;
  auto list = run_quorctl(home.path(), "--list");
  EXPECT_EQ(list.status, 0);
  std::vector<std::string> names;
  std::istringstream lines(list.output);
  for (std::string l; std::getline(lines, l);) names.push_back(l);
  EXPECT_GT(names.size(), 10u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << list.output;
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  for (const char* known : {"get_config", "launch", "save_profile"})
    EXPECT_NE(std::find(names.begin(), names.end(), known), names.end()) << known;

  for (const char* help : {"--help", "-h"}) {
    auto r = run_quorctl(home.path(), help);
    EXPECT_EQ(r.status, 0) << help;
    EXPECT_EQ(r.output.rfind("usage: quorctl", 0), 0u) << help << ": " << r.output;
  }
}

// The front answers --list from the table compiled into it, without the command program
// (and so without curl, OpenSSL, libsecret or ICU); a command it cannot hand over is a
// clear usage failure, not a crash. Guards the build wiring: a front that ends up linking
// the core would still pass every other test, only slowly.
TEST(Quorctl, FrontListsWithoutTheCommandProgramAndLoadsOnlyTheCLibrary) {
#ifdef QUOR_SANITIZED
  GTEST_SKIP() << "an instrumented build links the sanitizer's runtime into every program";
#endif
  using quor::platform::run_captured;
  const std::string build = QUOR_BUILD_DIR;
  quor::testkit::TempHome home;
  const auto alone = home.path() / "quorctl";
  std::filesystem::copy_file(build + "/quorctl", alone);

  auto listed = run_captured(alone.string(), {"--list"}, std::chrono::seconds(30));
  auto core = run_captured(build + "/quorctl-core", {"--list"}, std::chrono::seconds(30));
  EXPECT_EQ(listed.code, 0);
  EXPECT_EQ(listed.out, core.out) << "the compiled-in list is stale";

  auto cmd = run_captured(alone.string(), {"get_config"}, std::chrono::seconds(30));
  EXPECT_EQ(cmd.code, 2);
  EXPECT_NE(cmd.err.find("quorctl: cannot start the command program"), std::string::npos) << cmd.err;

  auto dyn = run_captured("readelf", {"-d", build + "/quorctl"}, std::chrono::seconds(30));
  ASSERT_EQ(dyn.code, 0) << dyn.err;
  std::istringstream lines(dyn.out);
  for (std::string l; std::getline(lines, l);) {
    if (l.find("(NEEDED)") == std::string::npos) continue;
    EXPECT_TRUE(l.find("[libc.so") != std::string::npos || l.find("[ld-linux") != std::string::npos) << l;
  }
}

// Twenty launcher processes saving at once: each one's read-change-write cycle of
// profiles.json excludes the others, and the folder a name gets is chosen inside it.
TEST(Quorctl, ProcessesSavingTogetherKeepEveryProfileWithItsOwnFolder) {
  quor::testkit::TempHome home;
  std::vector<std::string> args;
  for (int i = 0; i < 20; ++i) args.push_back(R"({"profile":{"name":"Welt"}})");
  auto runs = quor::testkit::run_quorctl_together("save_profile", args);
  for (const auto& r : runs) EXPECT_TRUE(r.answer.contains("ok")) << r.answer.dump();

  auto list = run_quorctl(home.path(), "list_profiles").answer["ok"];
  ASSERT_EQ(list.size(), 20u);
  std::set<std::string> ids, folders;
  for (const auto& p : list) {
    ids.insert(p["id"].get<std::string>());
    folders.insert(p["folder"].get<std::string>());
  }
  EXPECT_EQ(ids.size(), 20u);
  EXPECT_EQ(folders.size(), 20u) << "no two profiles share a folder";
  EXPECT_TRUE(folders.count("Welt") && folders.count("Welt (19)"));
}

// Partial saves from several launcher processes at once, over a record whose play time a
// game's exit stored after the pages read it: every named field arrives and nothing else is
// taken back.
TEST(Quorctl, FieldUpdatesFromManyProcessesKeepEachOtherAndThePlayTime) {
  quor::testkit::TempHome home;
  auto saved = run_quorctl(home.path(), "save_profile", R"({"profile":{"name":"Welt"}})").answer["ok"];
  const std::string id = saved["id"];
  saved["play_seconds"] = 3600;  // what the exit watcher stored
  saved["last_played"] = "2026-01-01T00:00:00+00:00";
  std::filesystem::create_directories(home.data());
  quor::testkit::spit(home.data() / "profiles.json", Json::array({saved}).dump(2));

  const Json changes = {{"name", "Neue Welt"}, {"ram_mb", 6144},    {"icon", "star"},
                        {"auto_sync", true},   {"loader", "quilt"}, {"server_address", "play.example"}};
  std::vector<std::string> args;
  for (const auto& [key, value] : changes.items())
    args.push_back(Json{{"profileId", id}, {"fields", {{key, value}}}}.dump());
  for (const auto& r : quor::testkit::run_quorctl_together("update_profile_fields", args))
    EXPECT_TRUE(r.answer.contains("ok")) << r.answer.dump();

  const Json stored = run_quorctl(home.path(), "list_profiles").answer["ok"][0];
  for (const auto& [key, value] : changes.items()) EXPECT_EQ(stored[key], value) << key;
  EXPECT_EQ(stored["play_seconds"], 3600);
  EXPECT_EQ(stored["last_played"], "2026-01-01T00:00:00+00:00");
  EXPECT_EQ(stored["folder"], "Welt");

  auto refused = run_quorctl(home.path(), "update_profile_fields", Json{{"profileId", id}, {"fields", {{"ram", 1}}}}.dump());
  EXPECT_EQ(refused.answer["error"], "invalid args `fields` for command `update_profile_fields`: unknown field `ram`");
  auto unknown = run_quorctl(home.path(), "update_profile_fields", R"({"profileId":"nobody","fields":{}})");
  EXPECT_EQ(unknown.answer["error"], "Nicht gefunden: Profil nobody");
}

// Temporary files of saves cut short (their process is gone) are removed when a launcher
// process starts; those of a running process and other files stay.
TEST(Quorctl, StaleTemporaryFilesAreRemovedAtStart) {
  quor::testkit::TempHome home;
  std::filesystem::create_directories(home.data());
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = "profiles.json.tmp-" + std::to_string(gone) + "-0-4711";
  const std::string alive = "config.json.tmp-" + std::to_string(::getpid()) + "-3-12";
  for (const auto& name : {dead, alive, std::string("notes.tmp-x"), std::string("profiles.json.tmp-1-2")})
    quor::testkit::spit(home.data() / name, "half");

  ASSERT_EQ(run_quorctl(home.path(), "list_profiles").status, 0);
  EXPECT_FALSE(std::filesystem::exists(home.data() / dead));
  EXPECT_TRUE(std::filesystem::exists(home.data() / alive)) << "its writer still runs";
  EXPECT_TRUE(std::filesystem::exists(home.data() / "notes.tmp-x"));
  EXPECT_TRUE(std::filesystem::exists(home.data() / "profiles.json.tmp-1-2")) << "not of the launcher's naming";
}
