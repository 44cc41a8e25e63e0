/*
 * Tests the import of a player's standard game folder into an instance: which file names count as
 * player files, what import_vanilla copies and how it reports it, how links, pipes and existing
 * files are treated, concurrent copies, failures, the game folder lookup and opening an instance
 * folder. GameFolder builds a filled .minecraft under a TempHome, and each instance lives under
 * that home's data folder as instances/<id>. import_vanilla returns the names of the player files
 * it copied, followed by a count line for saves and for resourcepacks when each copied something;
 * a second run over the same state returns nothing. The last test drives the same command through
 * the built quorctl binary.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "../kit/quorctl.h"
#include "../kit/temp_home.h"
#include "base/error.h"
#include "base/fileio.h"
#include "base/json.h"
#include "base/paths.h"
#include "vanilla/vanilla.h"

namespace fs = std::filesystem;
using quor::testkit::slurp;
using quor::testkit::spit;
using quor::testkit::TempDir;
using quor::testkit::TempHome;
using namespace quor;

namespace {

// Sorts a copy, for comparing lists whose order the test does not check.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A standard game folder as a player leaves it: settings, a server list, two worlds (one
// with a link back up the tree), a resource pack and files that are no player files.
struct GameFolder {
  TempHome home;
  // Declared after home, so home is constructed first and these paths can be built from it.
  fs::path game = home.path() / ".minecraft";
  fs::path instances = home.data() / "instances";

  GameFolder() {
    spit(game / "options.txt", "vanilla options");
    spit(game / "optionsof.txt", "optifine");
    spit(game / "optionsshaders.txt", "shaders");
    // Differs from options.txt only in case, so it is not a player file and must not be copied.
    spit(game / "OPTIONS.TXT", "upper case");
    spit(game / "servers.dat", "servers");
    spit(game / "commandhistory.txt", "/help");
    spit(game / "launcher_profiles.json", "{}");
    // A folder carrying a player file's name; the import must not copy it.
    fs::create_directories(game / "hotbar.nbt");  // a folder under a player file name
    spit(game / "hotbar.nbt" / "inner", "x");
    spit(game / "saves" / "World1" / "level.dat", "w1");
    spit(game / "saves" / "World1" / "region" / "r.0.0.mca", "region");
    spit(game / "saves" / "World2" / "level.dat", "w2");
    // saves/World1/loop points at saves itself; following it would copy World1 into itself again
    // and again.
    fs::create_directory_symlink("..", game / "saves" / "World1" / "loop");
    spit(game / "resourcepacks" / "Faithful.zip", "pack");
  }
};

TEST(PlayerFileNames, ExactNamesAndTheOptionsPattern) {
  struct Case {
    const char* name;
    bool player_file;
  };
  const Case cases[] = {
      {"options.txt", true},
      {"optionsof.txt", true},
      {"optionsshaders.txt", true},
      {"servers.dat", true},
      {"servers.essential.dat", true},
      {"hotbar.nbt", true},
      {"sodium-options.json", true},
      {"sodium-extra-options.json", true},
      {"commandhistory.txt", true},
      {"OPTIONS.TXT", false},
      {"Options.txt", false},
      {"options.txt.bak", false},
      {"myoptions.txt", false},
      {"servers.dat_old", false},
      {"Servers.dat", false},
      {"options.json", false},
      {"launcher_profiles.json", false},
  };
  for (const auto& c : cases) EXPECT_EQ(vanilla::is_player_file_name(c.name), c.player_file) << c.name;
}

TEST(VanillaImport, CopiesWhatIsMissingAndASecondRunCopiesNothing) {
  GameFolder f;
  fs::path inst = f.instances / "p1";
  // The instance already has options.txt, so that file is left as it is.
  spit(inst / "options.txt", "my own options");

  auto first = vanilla::import_vanilla("p1", true);
  // At least the two world lines; everything before them names a copied player file.
  ASSERT_GE(first.size(), 2u);
  // Player files come first (listing order), then the world lines, saves before packs.
  std::vector<std::string> files(first.begin(), first.end() - 2);
  EXPECT_EQ(sorted(files),
            (std::vector<std::string>{"commandhistory.txt", "optionsof.txt", "optionsshaders.txt", "servers.dat"}));
  // 3 files: World1's level.dat and region file and World2's level.dat; the loop link adds none.
  EXPECT_EQ(first[first.size() - 2], "saves (3 Dateien)");
  EXPECT_EQ(first.back(), "resourcepacks (1 Dateien)");

  EXPECT_EQ(slurp(inst / "options.txt"), "my own options");
  EXPECT_EQ(slurp(inst / "servers.dat"), "servers");
  EXPECT_EQ(slurp(inst / "saves" / "World1" / "region" / "r.0.0.mca"), "region");
  EXPECT_EQ(slurp(inst / "resourcepacks" / "Faithful.zip"), "pack");
  EXPECT_FALSE(fs::exists(inst / "OPTIONS.TXT"));
  EXPECT_FALSE(fs::exists(inst / "hotbar.nbt"));
  EXPECT_FALSE(fs::exists(inst / "launcher_profiles.json"));
  // The link back up the tree is not followed into itself.
  EXPECT_FALSE(fs::exists(inst / "saves" / "World1" / "loop" / "World1"));
  // No temporary copies are left beside the files.
  for (auto& e : fs::recursive_directory_iterator(inst))
    EXPECT_EQ(e.path().filename().string().find(".quor-"), std::string::npos) << e.path();

  // Everything exists now, so nothing is copied and no line comes back.
  EXPECT_TRUE(vanilla::import_vanilla("p1", true).empty());
}

TEST(VanillaImport, WorldLinesCountOnlyNewFilesAndNeedIncludeWorlds) {
  GameFolder f;
  fs::path inst = f.instances / "p2";

  auto without = vanilla::import_vanilla("p2", false);
  // Five player files (options.txt, optionsof.txt, optionsshaders.txt, servers.dat,
  // commandhistory.txt) and no world lines, since worlds were not asked for.
  EXPECT_EQ(without.size(), 5u);
  EXPECT_FALSE(fs::exists(inst / "saves"));
  EXPECT_FALSE(fs::exists(inst / "resourcepacks"));

  // World1 is complete already, World2 lacks only its level.dat, and the pack is there.
  spit(inst / "saves" / "World1" / "level.dat", "mine");
  spit(inst / "saves" / "World1" / "region" / "r.0.0.mca", "mine");
  spit(inst / "resourcepacks" / "Faithful.zip", "mine");
  auto with = vanilla::import_vanilla("p2", true);
  // Only World2's level.dat is new, so saves counts 1, and resourcepacks, with nothing copied,
  // gets no line at all.
  EXPECT_EQ(with, (std::vector<std::string>{"saves (1 Dateien)"}));
  // A file already present keeps its own contents.
  EXPECT_EQ(slurp(inst / "saves" / "World1" / "level.dat"), "mine");
  EXPECT_EQ(slurp(inst / "saves" / "World2" / "level.dat"), "w2");
}

TEST(VanillaImport, LinksAreFollowedButNeverIntoALoop) {
  GameFolder f;
  TempDir elsewhere;
  fs::path inst = f.instances / "p3";
  spit(elsewhere.path() / "Linked" / "level.dat", "linked world");
  // A link to a world outside the game folder is followed and its files are copied.
  fs::create_directory_symlink(elsewhere.path() / "Linked", f.game / "saves" / "Linked");
  // A link into the folder the copy writes to would feed the copy with its own output.
  fs::create_directories(inst / "saves");
  fs::create_directory_symlink(inst / "saves", f.game / "saves" / "Mirror");
  fs::create_directory_symlink(inst, f.game / "saves" / "InstanceRoot");
  // up points at the game folder, an ancestor of the link, so following it would loop.
  fs::create_directory_symlink(f.game, f.game / "saves" / "World2" / "up");
  // Neither a dangling link nor a pipe is world data; reading a pipe would never end.
  fs::create_symlink(f.game / "gone", f.game / "saves" / "dangling");
  ASSERT_EQ(::mkfifo((f.game / "saves" / "pipe").c_str(), 0600), 0);

  auto lines = vanilla::import_vanilla("p3", true);
  // 4 files: the three from World1 and World2 plus Linked's level.dat; the links into the
  // instance, the up link, the dangling link and the pipe add none.
  EXPECT_EQ(lines[lines.size() - 2], "saves (4 Dateien)");
  EXPECT_EQ(slurp(inst / "saves" / "Linked" / "level.dat"), "linked world");
  EXPECT_FALSE(fs::exists(inst / "saves" / "Mirror"));
  EXPECT_FALSE(fs::exists(inst / "saves" / "InstanceRoot"));
  EXPECT_FALSE(fs::exists(inst / "saves" / "World2" / "up"));
  EXPECT_FALSE(fs::exists(inst / "saves" / "pipe"));
  // symlink_status looks at the link itself, so even a dangling link must not be recreated.
  EXPECT_FALSE(fs::exists(fs::symlink_status(inst / "saves" / "dangling")));
}

// A launch and an import (or two imports) racing for the same missing files: each file is
// copied by exactly one of them and neither fails on the other's copy.
TEST(VanillaImport, ConcurrentCopiesShareTheWorkWithoutFailing) {
  TempDir dir;
  constexpr int kFiles = 400;
  for (int i = 0; i < kFiles; ++i) spit(dir.path() / "src" / ("f" + std::to_string(i)), "x");
  // Three rounds, each into a fresh target, repeat the race.
  for (int round = 0; round < 3; ++round) {
    fs::path target = dir.path() / ("dst" + std::to_string(round));
    std::atomic<uint64_t> total{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> ts;
    // Four threads copy the same source into the same target at once.
    for (int t = 0; t < 4; ++t)
      ts.emplace_back([&] {
        try {
          // Each call adds the number of files that call copied.
          total += vanilla::copy_dir_recursive(dir.path() / "src", target);
        } catch (const std::exception&) {
          ++failures;
        }
      });
    for (auto& t : ts) t.join();
    EXPECT_EQ(failures.load(), 0);
    // The sum equals the file count only if every file was counted by exactly one thread.
    EXPECT_EQ(total.load(), uint64_t(kFiles));
  }
}

TEST(VanillaImport, FailuresNameTheCauseAndKeepWhatWasCopied) {
  GameFolder f;
  fs::path inst = f.instances / "p4";
  // A file where the resourcepacks folder belongs makes that last step fail.
  spit(inst / "resourcepacks", "a file where the folder belongs");
  try {
    vanilla::import_vanilla("p4", true);
    FAIL() << "expected an IO error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.kind(), AppError::Kind::Io);
    EXPECT_TRUE(std::string(e.what()).starts_with("IO-Fehler: ")) << e.what();
  }
  // Player files and saves were copied before the failure and are kept.
  EXPECT_EQ(slurp(inst / "saves" / "World2" / "level.dat"), "w2");
  EXPECT_EQ(slurp(inst / "servers.dat"), "servers");

  try {
    // An id of .. is refused before anything is written, with the exact message below.
    vanilla::import_vanilla("..", true);
    FAIL() << "expected the name to be refused";
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "Nicht gefunden: Ungültiger Dateiname");
  }
  // Neither the data folder nor the home received a player file.
  EXPECT_FALSE(fs::exists(f.home.data() / "servers.dat"));
  EXPECT_FALSE(fs::exists(f.home.path() / "servers.dat"));
}

TEST(CopyPlayerFiles, WithoutAStandardGameFolderNothingHappens) {
  TempDir dir;
  fs::path inst = dir.path() / "inst";
  // HOME is unset for this call only and restored right after, so no game folder can be found.
  const char* old = std::getenv("HOME");
  std::string saved = old ? old : "";
  ::unsetenv("HOME");
  auto copied = vanilla::copy_player_files(inst);
  if (old) ::setenv("HOME", saved.c_str(), 1);
  EXPECT_TRUE(copied.empty());
  // The instance folder is not even created when there is nothing to copy.
  EXPECT_FALSE(fs::exists(inst));

  TempHome home;  // HOME set, but no .minecraft in it
  EXPECT_TRUE(vanilla::copy_player_files(inst).empty());
  EXPECT_FALSE(fs::exists(inst));
}

// A player whose import found nothing is told whether there was a game folder to look in.
TEST(GameDirLookup, NamesThePlaceAndWhetherAFolderIsThere) {
  TempHome home;
  auto absent = vanilla::look_for_game_dir();
  // path names where the folder would be even when it is absent.
  EXPECT_EQ(absent.path, quor::base::path_utf8(home.path() / ".minecraft"));
  EXPECT_FALSE(absent.found);

  // A file by that name does not count as a game folder.
  spit(home.path() / ".minecraft", "a file, not a folder");
  EXPECT_FALSE(vanilla::look_for_game_dir().found);
  fs::remove(home.path() / ".minecraft");
  fs::create_directories(home.path() / ".minecraft");
  EXPECT_TRUE(vanilla::look_for_game_dir().found);

  const char* old = std::getenv("HOME");
  std::string saved = old ? old : "";
  ::unsetenv("HOME");
  auto nowhere = vanilla::look_for_game_dir();
  if (old) ::setenv("HOME", saved.c_str(), 1);
  // Without HOME there is no place to name, so path is empty.
  EXPECT_EQ(nowhere.path, "");
  EXPECT_FALSE(nowhere.found);
}

// The opener gets the folder as exactly one argument, never through a shell.
TEST(OpenInstanceFolder, CreatesTheFolderAndHandsItToTheOpener) {
  TempHome home;
  TempDir bin;
  fs::path record = bin.path() / "opened";
  // The fake opener writes its argument count and first argument to a temporary file and then
  // renames it, so the record only ever appears complete.
  spit(bin.path() / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.string() + ".tmp'\nmv '" +
                                    record.string() + ".tmp' '" + record.string() + "'\n");
  // Made executable for the owner; the bin folder is put first on PATH so this script is the
  // xdg-open found.
  fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.path().string() + ":" + old_path).c_str(), 1);

  // An id full of shell syntax: a shell would split it and run the touch.
  const std::string id = "odd id; $(touch pwned) 'x'";
  vanilla::open_instance_folder(id);
  ::setenv("PATH", old_path.c_str(), 1);

  fs::path dir = home.data() / "instances" / id;
  EXPECT_TRUE(fs::is_directory(dir));
  // Polls up to 600 times 50 ms, 30 seconds in all, since the opener may still be running after
  // the call returns.
  for (int i = 0; i < 600 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(record));
  // Exactly one argument, the full instance path with the id unchanged.
  EXPECT_EQ(slurp(record), "1\n" + dir.string() + "\n");
  EXPECT_FALSE(fs::exists(home.path() / "pwned"));

  // A slash in the id is refused with an AppError.
  EXPECT_THROW(vanilla::open_instance_folder("a/b"), AppError);
}

quor::testkit::QuorctlRun quorctl(const fs::path& home, const std::string& cmd, const std::string& args) {
  return quor::testkit::run_quorctl(home, cmd, args);
}

TEST(VanillaImport, EndToEndThroughQuorctl) {
  ASSERT_TRUE(fs::exists(fs::path(QUOR_BUILD_DIR) / "quorctl")) << "build the quorctl target first";
  GameFolder f;
  auto first = quorctl(f.home.path(), "import_vanilla", R"({"profileId":"e2e","includeWorlds":true})");
  ASSERT_EQ(first.status, 0) << first.answer.dump();
  // Seven lines: the five player files plus the saves and resourcepacks lines, as in the direct
  // import.
  ASSERT_EQ(first.answer["ok"].size(), 7u) << first.answer.dump();
  EXPECT_EQ(first.answer["ok"][5], "saves (3 Dateien)");
  EXPECT_EQ(first.answer["ok"][6], "resourcepacks (1 Dateien)");
  EXPECT_EQ(slurp(f.instances / "e2e" / "options.txt"), "vanilla options");

  auto second = quorctl(f.home.path(), "import_vanilla", R"({"profileId":"e2e","includeWorlds":true})");
  // The second run copies nothing and answers with an empty ok list.
  EXPECT_EQ(second.answer, Json::parse(R"({"ok":[]})"));

  auto bad = quorctl(f.home.path(), "import_vanilla", R"({"profileId":"e2e","includeWorlds":"yes"})");
  // A wrongly typed argument exits with status 1 and an error naming the argument, the command and
  // the type it expected.
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.answer["error"],
            "invalid args `includeWorlds` for command `import_vanilla`: invalid type: string \"yes\", expected a "
            "boolean");
}

}  // namespace
