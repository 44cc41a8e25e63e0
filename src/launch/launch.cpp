#include "launch/launch.h"

#include "app/config.h"
#include "app/error.h"
#include "app/fileio.h"
#include "app/paths.h"
#include "launch/arguments.h"
#include "launch/assets.h"
#include "launch/common.h"
#include "launch/game.h"
#include "launch/java.h"
#include "launch/libraries.h"
#include "launch/presence.h"
#include "launch/progress.h"

#if __has_include("auth/account_store.h")
#include "auth/account_store.h"
#define QUOR_LAUNCH_HAS_ACCOUNTS 1
#endif
#if __has_include("vanilla/vanilla.h")
#include "vanilla/vanilla.h"
#define QUOR_LAUNCH_HAS_VANILLA 1
#endif

namespace quor::launch {

namespace fs = std::filesystem;

namespace {

std::optional<Account> stored_active_account() {
#ifdef QUOR_LAUNCH_HAS_ACCOUNTS
  return auth::load_active_account();
#else
  return std::nullopt;
#endif
}

void copy_player_files_into(const fs::path& instance) {
#ifdef QUOR_LAUNCH_HAS_VANILLA
  try {
    vanilla::copy_player_files(instance);
  } catch (...) {
  }
#endif
}

// Holds the profile's place from the start of its launch until the launch ends. A profile
// whose game runs (or is being started) is refused: a second game in the same folder would
// share its saves and settings, and the first would no longer be tracked nor ended by
// kill_instance.
class LaunchSlot {
 public:
  LaunchSlot(app::RunningInstances& running, std::string profile_id) : running_(running), id_(std::move(profile_id)) {
    std::lock_guard lk(running_.mu);
    if (running_.games.count(id_) || !running_.starting.insert(id_).second) throw AppError::other(kAlreadyRunning);
  }
  ~LaunchSlot() {
    std::lock_guard lk(running_.mu);
    running_.starting.erase(id_);
  }
  LaunchSlot(const LaunchSlot&) = delete;
  LaunchSlot& operator=(const LaunchSlot&) = delete;

 private:
  app::RunningInstances& running_;
  std::string id_;
};

}  // namespace

void place_companion_mod(const fs::path& instance, std::string_view jar) {
  try {
    std::error_code ec;
    fs::path mods = instance / "mods";
    fs::create_directories(mods, ec);
    if (ec) return;
    fs::path target = mods / "quorsocial-ingame.jar";
    if (auto have = app::read_file(target); have && *have == jar) return;
    app::write_file_atomic(target, jar);
  } catch (...) {
  }
}

uint32_t launch_profile(std::shared_ptr<app::EventSink> events, std::shared_ptr<app::AppState> state,
                        const app::Profile& profile, const Account& account) {
  app::ensure_dirs();
  const app::AppConfig cfg = app::load_config();

  const uint32_t major = required_java_major(profile.minecraft_version);
  const std::string java = find_or_install_java(major, cfg, *events);

  emit_launch_progress(*events, "prepare", 0, 1, "Version wird vorbereitet …");
  VersionJson version = profile.loader == app::Loader::Vanilla ? fetch_version_json(profile.minecraft_version)
                                                                : loader_version_json(profile, *events);

  std::vector<fs::path> classpath = install_libraries(version, *events);
  const std::string asset_index = install_assets(version, *events);
  const fs::path client_jar = ensure_client_jar(version, profile.minecraft_version);
  const std::string cp = classpath_text(classpath, client_jar);

  const fs::path instance = app::instance_dir(profile.id);
  {
    std::error_code ec;
    fs::create_directories(instance, ec);
    if (ec) throw AppError::io(ec);
  }
  copy_player_files_into(instance);
  if (profile.loader == app::Loader::NeoForge && profile.minecraft_version == "1.21.1")
    if (auto jar = companion_mod_jar()) place_companion_mod(instance, *jar);

  LaunchValues values;
  values.player_name = account.name;
  values.version_name = profile.minecraft_version;
  values.game_directory = path_text(instance);
  values.assets_root = path_text(app::assets_dir());
  values.assets_index_name = asset_index;
  values.auth_uuid = account.uuid;
  values.access_token = access_token_for(account);
  values.auth_session = auth_session_for(account, values.access_token);
  values.game_assets = path_text(lay_out_assets(asset_index, instance));
  values.xuid = account.xuid;
  values.user_type = user_type_for(account);
  values.natives_directory = path_text(natives_dir());
  values.library_directory = path_text(app::libraries_dir());
  values.classpath = cp;
  const std::vector<std::string> args = build_arguments(version, profile, cfg, values);

  emit_launch_progress(*events, "starting", 1, 1, "Minecraft wird gestartet …");
  std::shared_ptr<platform::ChildProcess> child = spawn_game(java, args, instance);
  const uint32_t pid = child->pid();
  register_game(*state->running, profile.id, pid);
  if (cfg.discord_rpc) presence_game_started(profile, cfg);
  watch_game(child, events, state->running, profile.id);
  update_stored_profile(profile.id, [](app::Profile& p) { p.last_played = app::now_rfc3339(); });
  emit_launch_progress(*events, "launched", 1, 1, "Läuft (PID " + std::to_string(pid) + ")");
  return pid;
}

uint32_t launch(const std::string& profile_id, std::shared_ptr<app::AppState> state,
                std::shared_ptr<app::EventSink> events) {
  app::Profile profile = app::find_profile(profile_id);
  LaunchSlot slot(*state->running, profile_id);
  if (profile.auto_sync) {
    const std::string& target = profile.sync_url.empty() ? profile.server_address : profile.sync_url;
    if (!target.empty()) {
      try {
        pre_launch_sync(profile, target, *events);
      } catch (...) {
        // A server that is down must not keep the player from the game.
      }
      profile = app::find_profile(profile_id);
    }
  }
  std::optional<Account> account = state->get_active_account();
  if (!account) account = stored_active_account();
  if (!account) throw AppError::auth("Kein Account eingeloggt.");
  return launch_profile(std::move(events), std::move(state), profile, *account);
}

}  // namespace quor::launch
