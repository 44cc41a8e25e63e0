// Names an older build accepted before the rule for new names stay usable through every
// command of the headless tool: the rule decides what is created, not what may be read,
// listed, moved or removed. (Linux only: Windows cannot hold these names at all.)
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/json.h"
#include "kit/fake_server.h"
#include "kit/quorctl.h"
#include "kit/temp_home.h"

namespace {

namespace fs = std::filesystem;
using quor::Json;
using quor::testkit::slurp;
using quor::testkit::spit;

// Each test gets its own home and a bin folder, and runs the tool with two variables set: one
// points it at the fake server through an endpoints file, the other puts bin first on PATH.
struct OlderNames : ::testing::Test {
  quor::testkit::TempHome home;
  quor::testkit::TempDir bin;
  quor::testkit::FakeServer modrinth;  // the mod list and the export ask it about every jar
  std::map<std::string, std::optional<std::string>> env;

  void SetUp() override {
    // Every version-file lookup gets an empty JSON object, so listing mods and exporting get an
    // answer from the fake server for any jar.
    modrinth.route("/v2/version_files", quor::testkit::FakeResponse::json("{}"));
    spit(home.path() / "endpoints.json", R"({"modrinth":")" + modrinth.base_url() + R"("})");
    // The desktop's opener, standing in: it writes down the folder it was asked to show.
    spit(bin.path() / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened().string() + "'\n");
    // Without the execute bit the tool could not start the script in place of the desktop's
    // opener.
    fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
    // getenv returns null when PATH is unset; PATH then becomes bin followed by a colon and an
    // empty string.
    const char* path = std::getenv("PATH");
    env = {{"QUOR_ENDPOINTS_FILE", (home.path() / "endpoints.json").string()},
           {"PATH", bin.path().string() + ":" + (path ? path : "")}};
  }
  fs::path opened() const { return bin.path() / "opened"; }
  // Sends args as compact JSON and returns the "ok" member, or a null Json when there is none; the
  // check is an EXPECT, so the test records the failure and goes on.
  Json run(const std::string& command, const Json& args) {
    auto r = quor::testkit::run_quorctl(home.path(), command, quor::to_compact(args), env);
    EXPECT_TRUE(r.answer.contains("ok")) << command << " " << args.dump() << ": " << r.answer.dump();
    return r.answer.value("ok", Json());
  }
  // Polls because the opener's line may appear after the command has answered: 600 tries of 50 ms
  // each give up after 30 seconds. The trailing newline keeps a longer path that merely starts
  // with dir from counting.
  bool was_opened(const fs::path& dir) {
    const std::string line = dir.string() + "\n";
    for (int i = 0; i < 600; ++i) {
      if (fs::exists(opened()) && slurp(opened()).find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

// Each folder breaks a different part of the rule for new names: a colon, a trailing dot, a pipe,
// a reserved device name, a question mark and a trailing space.
TEST_F(OlderNames, ProfileFoldersAndModsKeepWorkingThroughEveryCommand) {
  const std::vector<std::string> folders = {"a:b", "Foo.", "x|y", "nul", "What?", "trailing "};
  Json list = Json::array();
  for (size_t i = 0; i < folders.size(); ++i)
    list.push_back({{"id", "p" + std::to_string(i)}, {"name", "Old " + std::to_string(i)}, {"folder", folders[i]}});
  // Written straight to the data file, not through save_profile, which would never store these
  // folders.
  spit(home.data() / "profiles.json", list.dump(2));

  for (size_t i = 0; i < folders.size(); ++i) {
    const std::string id = "p" + std::to_string(i), &folder = folders[i];
    const fs::path dir = home.data() / "instances" / folder;
    // The jar's own name also holds a colon, and its content is no zip; it must still be listed,
    // renamed and deleted.
    spit(dir / "mods" / "a:b.jar", "not a zip, still the player's jar");
    spit(dir / "mods" / "plain.jar", "plain");
    spit(dir / "saves" / "World" / "level.dat", "world");

    // The two index checks below expect a:b.jar before plain.jar.
    const Json mods = run("list_mods", {{"profileId", id}});
    ASSERT_EQ(mods.size(), 2u) << folder;
    EXPECT_EQ(mods[0]["filename"], "a:b.jar") << folder;
    EXPECT_EQ(mods[1]["filename"], "plain.jar") << folder;

    run("set_mod_enabled", {{"profileId", id}, {"filename", "a:b.jar"}, {"enabled", false}});
    EXPECT_TRUE(fs::exists(dir / "mods" / "a:b.jar.disabled")) << folder;
    // Enabling again takes the name with the .disabled suffix and restores the plain one.
    run("set_mod_enabled", {{"profileId", id}, {"filename", "a:b.jar.disabled"}, {"enabled", true}});
    EXPECT_TRUE(fs::exists(dir / "mods" / "a:b.jar")) << folder;
    run("delete_mod", {{"profileId", id}, {"filename", "a:b.jar"}});
    EXPECT_FALSE(fs::exists(dir / "mods" / "a:b.jar")) << folder;

    const fs::path pack = home.path() / ("backup-" + id + ".zip");
    run("export_profile", {{"profileId", id}, {"dest", pack.string()}});
    // A zip stores its entry names as plain bytes, so a text search of the archive finds the world
    // file.
    EXPECT_NE(slurp(pack).find("instance/saves/World/level.dat"), std::string::npos) << folder;

    run("open_instance_folder", {{"profileId", id}});
    EXPECT_TRUE(was_opened(dir)) << folder;

    run("delete_profile", {{"id", id}});
    EXPECT_FALSE(fs::exists(dir)) << folder;
  }
  EXPECT_EQ(run("list_profiles", Json::object()), Json::array());
}

// A folder with a colon that already exists can be read and written; saving into a new folder of
// that kind is refused.
TEST_F(OlderNames, StudioProjectFolderLoadsAndSavesButNoNewSuchNameIsMade) {
  const fs::path project = home.data() / "kilnworks" / "My:Mod" / "project.json";
  spit(project, R"({"name":"My:Mod"})");
  EXPECT_EQ(run("load_project_from_file", {{"filePath", project.string()}}), R"({"name":"My:Mod"})");
  run("save_project_to_file", {{"filePath", project.string()}, {"projectJson", R"({"name":"My:Mod","v":2})"}});
  EXPECT_EQ(slurp(project), R"({"name":"My:Mod","v":2})");

  const fs::path fresh = home.data() / "kilnworks" / "New:Mod" / "project.json";
  // Calls run_quorctl directly because run would count the missing "ok" as a failure.
  auto refused = quor::testkit::run_quorctl(home.path(), "save_project_to_file",
                                            quor::to_compact(Json{{"filePath", fresh.string()}, {"projectJson", "{}"}}), env);
  EXPECT_EQ(refused.answer,
            Json({{"error", "Fehler beim Speichern: Ungültiger Dateiname \"New:Mod\" im Pfad: " + fresh.string()}}));
  // The parent folder is checked as well, so the refusal must come before any folder is created.
  EXPECT_FALSE(fs::exists(fresh.parent_path()));
}

}  // namespace
