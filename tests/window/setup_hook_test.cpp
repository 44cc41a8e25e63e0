// The start-up housekeeping: instance folder migration, window icons, active account.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "app/config.h"
#include "app/profiles.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "kit/temp_home.h"
#include "window/setup_hook.h"
#include "window/window_commands.h"

using namespace quor;
using namespace quor::window;
namespace fs = std::filesystem;
using testkit::TempDir;
using testkit::TempHome;

namespace {

// Window double that records only icon calls: "program" for the program's icons, and "file:" plus
// the file name for an icon file.
class IconWindow : public platform::Window {
 public:
  std::vector<std::string> calls;
  std::string label() const override { return "main"; }
  void minimize() override {}
  void close() override {}
  std::optional<bool> is_maximized() override { return false; }
  void maximize() override {}
  void unmaximize() override {}
  void hide() override {}
  void show() override {}
  void set_icons_from_file(const fs::path& f) override { calls.push_back("file:" + f.filename().string()); }
  void set_program_icons() override { calls.push_back("program"); }
};

class SetupHook : public ::testing::Test {
 protected:
  // TMPDIR points at tmp_, so anything setup writes to the temporary directory lands where the
  // account test can check that it stayed empty.
  void SetUp() override {
    ::setenv("TMPDIR", tmp_.path().c_str(), 1);
    base::ensure_dirs();
  }
  void TearDown() override { ::unsetenv("TMPDIR"); }

  // Builds from the default profile; an empty folder stands for a profile that has no folder name
  // yet, which migration has to supply.
  static app::Profile profile(const std::string& id, const std::string& name, const std::string& folder = "") {
    app::Profile p = app::default_profile();
    p.id = id;
    p.name = name;
    p.folder = folder;
    return p;
  }
  // Steps that do no update cleanup and find no stored account, so only the migration and icon
  // work of setup_app is exercised.
  static SetupSteps quiet_steps() {
    SetupSteps s;
    s.cleanup_after_update = [] {};
    s.load_active_account = []() -> std::optional<Account> { return std::nullopt; };
    return s;
  }

  TempHome home_;
  TempDir tmp_;
};

TEST_F(SetupHook, ProfilesWithoutFolderNamesGetDistinctFoldersAndTheirOldFoldersMove) {
  const std::string a = "11111111-1111-4111-8111-111111111111", b = "22222222-2222-4222-8222-222222222222";
  // Two profiles with the same name and no folder; each old id-named folder holds its own id, so
  // the test can tell which folder moved where.
  app::save_profiles({profile(a, "Survival"), profile(b, "Survival")});
  for (auto& id : {a, b}) testkit::spit(base::instances_dir() / id / "options.txt", id);

  migrate_instance_folders();

  auto list = app::load_profiles();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FALSE(list[0].folder.empty());
  EXPECT_FALSE(list[1].folder.empty());
  EXPECT_NE(list[0].folder, list[1].folder);
  for (auto& p : list) {
    EXPECT_EQ(testkit::slurp(base::instances_dir() / p.folder / "options.txt"), p.id);
    EXPECT_FALSE(fs::exists(base::instances_dir() / p.id));
  }
}

TEST_F(SetupHook, MissingOldFolderStillNamesTheProfile) {
  const std::string id = "33333333-3333-4333-8333-333333333333";
  app::save_profiles({profile(id, "Creative")});
  migrate_instance_folders();
  auto list = app::load_profiles();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list[0].folder.empty());
  // With no old folder, a folder name is still assigned, but no folder is created for it.
  EXPECT_FALSE(fs::exists(base::instances_dir() / list[0].folder));
}

TEST_F(SetupHook, NamedProfilesLeaveTheFileUntouched) {
  app::save_profiles({profile("44444444-4444-4444-8444-444444444444", "A", "A"),
                      profile("55555555-5555-4555-8555-555555555555", "B", "B")});
  auto before = testkit::slurp(app::profiles_path());
  auto mtime = fs::last_write_time(app::profiles_path());
  // The pause makes any rewrite show up as a changed modification time, not only as changed
  // content.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  migrate_instance_folders();
  EXPECT_EQ(testkit::slurp(app::profiles_path()), before);
  EXPECT_EQ(fs::last_write_time(app::profiles_path()), mtime);
}

TEST_F(SetupHook, AStoredIdNeverMovesAFolderFromOutsideTheInstances) {
  fs::path outside = base::app_root() / "precious";
  testkit::spit(outside / "keep.txt", "data");
  // The stored id climbs out of the instances folder; the file outside must keep its data, and the
  // profile still gets a folder name of its own.
  app::save_profiles({profile("../precious", "Evil")});
  migrate_instance_folders();
  EXPECT_EQ(testkit::slurp(outside / "keep.txt"), "data");
  auto list = app::load_profiles();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list[0].folder.empty());
  EXPECT_FALSE(fs::exists(base::instances_dir() / list[0].folder));
}

// Folder names from before the launcher held every name to Windows' rules (made on Linux)
// move to a name that is accepted, with everything inside them.
TEST_F(SetupHook, FoldersWithNamesNoLongerAcceptedMoveWithTheirFiles) {
  struct Case {
    std::string folder, moved_to;
  } cases[] = {{"aux", "_aux"}, {"Welt.", "Welt"}, {"nul.txt", "_nul.txt"}};
  std::vector<app::Profile> list;
  int n = 0;
  for (const auto& c : cases) {
    // The ids differ only in one digit, which is taken from n.
    list.push_back(profile("6666666" + std::to_string(n++) + "-6666-4666-8666-666666666666", "Name", c.folder));
    testkit::spit(base::instances_dir() / c.folder / "options.txt", c.folder);
  }
  app::save_profiles(list);
  migrate_instance_folders();
  list = app::load_profiles();
  ASSERT_EQ(list.size(), std::size(cases));
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].folder, cases[i].moved_to);
    EXPECT_EQ(testkit::slurp(base::instances_dir() / cases[i].moved_to / "options.txt"), cases[i].folder);
    // instance_dir resolves the id through the stored folder, so callers find the moved folder.
    EXPECT_EQ(app::instance_dir(list[i].id), base::instances_dir() / cases[i].moved_to);
  }
}

// Only the exact lowercase accent and a missing settings file give the green icon; the uppercase
// spelling and an empty accent both give blue.
TEST_F(SetupHook, WindowIconsFollowTheAccentSetting) {
  struct Case {
    std::optional<std::string> accent;  // none: no settings file (the default accent)
    const char* icon;
  } cases[] = {
      {std::nullopt, "file:quorlauncher-accent-green.ico"},
      {"#1bd96a", "file:quorlauncher-accent-green.ico"},
      {"#1BD96A", "file:quorlauncher-accent-blue.ico"},
      {"#3b82f6", "file:quorlauncher-accent-blue.ico"},
      {"", "file:quorlauncher-accent-blue.ico"},
  };
  for (auto& c : cases) {
    std::error_code ec;
    // Each round starts with no settings file; the error code keeps removal of an absent file from
    // throwing.
    fs::remove(app::config_path(), ec);
    if (c.accent) {
      auto cfg = app::default_config();
      cfg.accent = *c.accent;
      app::save_config(cfg);
    }
    IconWindow w;
    app::AppState state;
    setup_app(state, &w, quiet_steps());
    // The program's icons first, then the accent emblem over them.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"program", c.icon})) << c.accent.value_or("(none)");
  }
}

TEST_F(SetupHook, ActiveAccountIsLoadedAlsoWithoutAWindow) {
  Account acc{"0123456789abcdef0123456789abcdef", "Steve", "", "offline"};
  std::promise<void> cleaned;
  SetupSteps steps;
  // The test waits up to five seconds on this promise at the end, rather than assuming cleanup has
  // finished when setup_app returns.
  steps.cleanup_after_update = [&] { cleaned.set_value(); };
  steps.load_active_account = [&] { return std::optional<Account>(acc); };
  app::AppState state;
  // Without a window, the account is still loaded into the state.
  setup_app(state, nullptr, steps);
  auto active = state.get_active_account();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->uuid, acc.uuid);
  EXPECT_EQ(cleaned.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  // No window: nothing was written for the icons.
  EXPECT_TRUE(fs::is_empty(tmp_.path()));
}

TEST_F(SetupHook, NoStoredAccountLeavesTheStateEmpty) {
  app::AppState state;
  setup_app(state, nullptr, quiet_steps());
  EXPECT_FALSE(state.get_active_account());
  // The real steps with no account files answer none as well.
  app::AppState real;
  // Called without steps, so the real update cleanup and account loading run against the empty
  // temporary home.
  setup_app(real, nullptr);
  EXPECT_FALSE(real.get_active_account());
}

}  // namespace
