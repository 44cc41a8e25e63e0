#include "window/setup_hook.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "app/config.h"
#include "app/profiles.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "base/runtime.h"
#include "platform/file.h"
#include "platform/files.h"
#include "window/window_commands.h"

#include "auth/account_store.h"
#include "updater/updater.h"

namespace quor::window {

namespace fs = std::filesystem;

SetupSteps default_setup_steps() {
  SetupSteps s;
  s.cleanup_after_update = [] { updater::cleanup_update_leftovers(); };
  s.load_active_account = [] { return auth::load_active_account(); };
  return s;
}

namespace {
// The name of the folder a stored folder name stands for, if it stands for one directly in
// the instances folder: a name from before folder names followed every system's rules
// ("aux" made on Linux) that still names a single folder.
bool names_one_folder(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Moves `from` (a folder name in the instances folder) to the new name, when it exists and
// nothing has the new name yet.
void move_instance_folder(const fs::path& instances, const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::path old_dir = instances / base::utf8_path(from), new_dir = instances / base::utf8_path(to);
  if (fs::exists(old_dir, ec) && !fs::exists(fs::symlink_status(new_dir, ec))) {
    // Never onto something that appeared meanwhile: the system refuses an existing name.
    ignore_error("folder migration is housekeeping; a folder that cannot move stays where it is, untouched",
                 platform::rename_no_replace(old_dir, new_dir));
  }
}
}  // namespace

void migrate_instance_folders() {
  ignore_failure("a profile without a usable folder name keeps its old folder until the next start", [] {
    // Held across load, change and save like every other writer of profiles.json, but
    // the file is written only when a profile actually received a name.
    std::lock_guard lk(app::profiles_lock());
    auto list = app::load_profiles();
    fs::path instances = base::instances_dir();
    bool named = false;
    for (auto& p : list) {
      if (!p.folder.empty() && base::is_safe_file_name(p.folder)) continue;
      // No folder yet: the one named after the id moves to the name. A folder name that is no
      // longer accepted (a device name, a trailing dot) moves to a name that is, so the
      // profile keeps its worlds.
      const std::string old_name = p.folder.empty() ? p.id : p.folder;
      std::string name = app::instance_folder_name(p.folder.empty() ? p.name : p.folder, list, p.id);
      // A stored name is used to find a folder only when it cannot lead elsewhere.
      if (names_one_folder(old_name) && base::is_safe_file_name(name)) move_instance_folder(instances, old_name, name);
      p.folder = name;
      named = true;
    }
    if (named) app::save_profiles(list);
  });
}

void set_window_icons(platform::Window& main) {
  ignore_failure("the window opens without its program icons", [&] { main.set_program_icons(); });
  const bool green = value_or_fallback("unreadable settings give the default emblem", false,
                                       [] { return accent_is_green(app::load_config().accent); });
  auto emblem = accent_emblem(green);
  apply_accent_icon(main, emblem.bytes, emblem.name);
}

void setup_app(app::AppState& state, platform::Window* main, const SetupSteps& steps) {
  try {
    if (steps.cleanup_after_update) base::spawn_thread(steps.cleanup_after_update);
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    std::abort();
  }

  // Saves cut short by a crash or a kill leave their temporary files behind.
  base::remove_stale_temp_files(base::app_root());
  migrate_instance_folders();

  if (main) set_window_icons(*main);

  ignore_failure("the page asks for the account again when none is loaded", [&] {
    if (steps.load_active_account) {
      if (auto account = steps.load_active_account()) state.set_active_account(std::move(account));
    }
  });
}

}  // namespace quor::window
