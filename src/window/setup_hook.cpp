#include "window/setup_hook.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/config.h"
#include "app/fileio.h"
#include "app/paths.h"
#include "app/profiles.h"
#include "window/window_commands.h"

#if defined(QUOR_HAVE_UPDATER)
#include "updater/updater.h"
#endif
#if defined(QUOR_HAVE_ACCOUNT_STORE)
#include "auth/account_store.h"
#endif

namespace quor::window {

namespace fs = std::filesystem;

SetupSteps default_setup_steps() {
  SetupSteps s;
#if defined(QUOR_HAVE_UPDATER)
  s.cleanup_after_update = [] { updater::cleanup_update_leftovers(); };
#else
  s.cleanup_after_update = [] {};
#endif
#if defined(QUOR_HAVE_ACCOUNT_STORE)
  s.load_active_account = [] { return auth::load_active_account(); };
#else
  // Seam for the account store: until it is built no account is loaded at start.
  s.load_active_account = []() -> std::optional<Account> { return std::nullopt; };
#endif
  return s;
}

void migrate_instance_folders() {
  try {
    // Held across load, change and save like every other writer of profiles.json, but
    // the file is written only when a profile actually received a name.
    std::lock_guard lk(app::profiles_lock());
    auto list = app::load_profiles();
    fs::path instances = app::instances_dir();
    bool named = false;
    for (auto& p : list) {
      if (!p.folder.empty()) continue;
      std::string name = app::instance_folder_name(p.name, list, p.id);
      // A stored id is used as a folder name only when it cannot lead elsewhere.
      if (app::is_plain_name(p.id) && app::is_plain_name(name)) {
        std::error_code ec;
        fs::path old_dir = instances / app::utf8_path(p.id), new_dir = instances / app::utf8_path(name);
        if (fs::exists(old_dir, ec) && !fs::exists(fs::symlink_status(new_dir, ec))) {
          fs::create_directories(instances, ec);
          fs::rename(old_dir, new_dir, ec);
        }
      }
      p.folder = name;
      named = true;
    }
    if (named) app::save_profiles(list);
  } catch (...) {
  }
}

void setup_app(app::AppState& state, platform::Window* main, const SetupSteps& steps) {
  try {
    std::thread(steps.cleanup_after_update ? steps.cleanup_after_update : [] {}).detach();
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    std::abort();
  }

  migrate_instance_folders();

  if (main) {
    try {
      main->set_program_icons();
    } catch (...) {
    }
    bool green = false;
    try {
      green = accent_is_green(app::load_config().accent);
    } catch (...) {
    }
    auto emblem = accent_emblem(green);
    apply_accent_icon(*main, emblem.bytes, emblem.name);
  }

  try {
    if (steps.load_active_account) {
      if (auto account = steps.load_active_account()) state.set_active_account(std::move(account));
    }
  } catch (...) {
  }
}

}  // namespace quor::window
