#pragma once
#include <functional>
#include <optional>

#include "app/account.h"
#include "app/state.h"
#include "platform/window.h"

// The one-time housekeeping that runs on the window thread once the main window exists
// and before the page's first command.
namespace quor::window {

struct SetupSteps {
  // Removes what a finished self-update left behind; runs on a detached thread.
  std::function<void()> cleanup_after_update;
  // The account to make active at start, if any.
  std::function<std::optional<Account>()> load_active_account;
};

// The steps of the real program (each a no-op when its module is not built).
SetupSteps default_setup_steps();

// Gives every profile without an instance folder name its folder, moving an old folder
// named after the profile id. profiles.json is written once, and only when a name was given.
// Never fails.
void migrate_instance_folders();

// Sets the icons of `main` from the program's icon and then the accent emblem. Never fails.
void set_window_icons(platform::Window& main);

// Starts the update clean-up, migrates the instance folders, sets the icons of `main`
// (when there is a main window; set_window_icons) and loads the active account into `state`. Never fails; only a thread that cannot be
// started ends the process ("failed to spawn thread").
void setup_app(app::AppState& state, platform::Window* main, const SetupSteps& steps = default_setup_steps());

}  // namespace quor::window
