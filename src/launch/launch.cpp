#include "launch/launch.h"

#include <atomic>
#include <future>
#include <optional>
#include <utility>
#include <vector>

#include "app/config.h"
#include "base/error.h"
#include "base/event_table.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "base/runtime.h"
#include "launch/arguments.h"
#include "launch/assets.h"
#include "launch/common.h"
#include "launch/game.h"
#include "launch/java.h"
#include "launch/libraries.h"
#include "launch/progress.h"
#include "platform/file.h"
#include "util/http.h"

namespace quor::launch {

namespace fs = std::filesystem;

namespace {

const app::LaunchHooks& hooks_or_none(const std::shared_ptr<const app::LaunchHooks>& hooks) {
  static const app::LaunchHooks none;
  return hooks ? *hooks : none;
}

VersionJson resolve_version(const app::Profile& profile, const app::LaunchHooks& hooks, base::EventSink& events) {
  if (profile.loader == app::Loader::Vanilla) return fetch_version_json(profile.minecraft_version);
  if (auto* resolve = hooks.version_resolver(profile.loader)) return (*resolve)(profile, events);
  throw AppError::other(std::string("Mod-Loader ") + app::loader_name(profile.loader) + " wird noch nicht unterstützt");
}

void prepare_instance(const app::Profile& profile, const app::LaunchHooks& hooks, const fs::path& instance) {
  for (const auto& p : hooks.instance_preparers())
    if (p.prepare && (!p.applies || p.applies(profile))) p.prepare(profile, instance);
}

void tell_game_started(const app::Profile& profile, const app::AppConfig& cfg, const app::LaunchHooks& hooks) {
  for (const auto& o : hooks.game_observers())
    if (o.game_started) ignore_failure("an observer never stops a started game", [&] { o.game_started(profile, cfg); });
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

// A step before the launch never stops it: a server that is down must not keep the player
// from the game with the mods already there. Its failure is shown in the launch's progress
// and, as an error line, in the profile's console.
void run_pre_launch_step(const app::PreLaunchStep& step, const app::Profile& profile, base::EventSink& events) {
  try {
    step.run(profile, events);
  } catch (const std::exception& e) {
    const std::string text = step.failure_text + e.what();
    emit_launch_progress(events, "prepare", 0, 1, text);
    ignore_failure("the console line only shows what the progress showed; the launch goes on", [&] {
      base::emit<base::event::minecraft_log>(events, {text, 0, base::OutputStream::Stderr});
    });
  }
}

struct InstalledGame {
  VersionJson version;
  std::vector<fs::path> classpath;
  InstalledAssets assets;
  fs::path client_jar;
};

// Once the asset index is in, every file the game needs is known: the libraries, the asset
// objects and the client jar are fetched side by side in one transfer group, while the
// stages' events and failures keep the order of one stage after the other. The index is
// asked for first, as the objects wait for its answer.
InstalledGame install_game(const app::Profile& profile, const app::LaunchHooks& hooks, base::EventSink& events) {
  emit_launch_progress(events, "prepare", 0, 1, "Version wird vorbereitet …");
  VersionJson version = resolve_version(profile, hooks, events);
  AssetPlan assets;
  try {
    assets = plan_assets(version, events);
  } catch (...) {
    // Reported at the assets' turn, after whatever the libraries meet.
    assets.stage = StagePlan::failing(std::current_exception());
  }
  LibraryPlan libraries = plan_libraries(version, events);
  StagePlan game = std::move(libraries.stage);
  game.append(std::move(assets.stage));
  game.append(plan_client_jar(version, profile.minecraft_version));
  game.run();
  fs::path client_jar = client_jar_path(profile.minecraft_version);
  return {std::move(version), std::move(libraries.classpath), std::move(assets.installed), std::move(client_jar)};
}

// A loader whose preparation runs on the Java found (an installer) says so when it registers.
bool version_needs_java(const app::Profile& profile, const app::LaunchHooks& hooks) {
  return hooks.resolver_needs_java(profile.loader);
}

// The Java lookup may start `java -version`, a virtual machine's start (0.1 s idle, most of
// a second on a loaded machine), which nothing before the game's start needs: a first launch
// fetches the version, libraries and assets meanwhile. Their events are held only until Java is
// settled, so the page sees any "java" events first and then the fetch as it goes. A failed
// lookup comes first in the launch's order: it stops the fetch and is the answer at once, and
// the held events never go out. A stage that fails meanwhile is reported once Java is settled.
std::pair<std::string, InstalledGame> java_and_game(const app::Profile& profile, uint32_t major, const app::AppConfig& cfg,
                                                    const app::LaunchHooks& hooks,
                                                    const std::shared_ptr<base::EventSink>& events) {
  auto held = std::make_shared<HeldEvents>(events);
  auto in_vain = std::make_shared<std::atomic<bool>>(false);
  auto lookup = std::make_shared<std::packaged_task<std::string()>>([major, cfg, events, held, in_vain] {
    try {
      std::string path = find_or_install_java(major, cfg, *events);
      held->release();
      return path;
    } catch (...) {
      in_vain->store(true);
      throw;
    }
  });
  std::future<std::string> java = lookup->get_future();
  base::spawn_blocking([lookup] { (*lookup)(); });
  if (version_needs_java(profile, hooks)) {
    std::string path = java.get();
    return {std::move(path), install_game(profile, hooks, *events)};
  }
  std::optional<InstalledGame> game;
  try {
    const util::CancelOnThisThread stops(*in_vain);
    game.emplace(install_game(profile, hooks, *held));
  } catch (...) {
    java.get();  // the lookup's failure, when it failed, is the answer
    throw;
  }
  return {java.get(), std::move(*game)};
}

}  // namespace

void place_mod_jar(const fs::path& instance, std::string_view file_name, std::string_view bytes) {
  ignore_failure("the game starts without a mod the launcher carries", [&] {
    fs::path mods = instance / "mods";
    if (platform::make_directories(mods)) return;
    fs::path target = mods / base::utf8_path(file_name);
    if (auto have = base::read_file(target); have && *have == bytes) return;
    base::write_file_atomic(target, bytes);
  });
}

uint32_t launch_profile(const std::shared_ptr<base::EventSink>& sink, const std::shared_ptr<app::AppState>& state,
                        const app::Profile& profile, const Account& account,
                        const std::shared_ptr<const app::LaunchHooks>& hooks_ptr) {
  const std::shared_ptr<base::EventSink> events = std::make_shared<ProfileEvents>(sink, profile.id);
  const app::LaunchHooks& hooks = hooks_or_none(hooks_ptr);
  // Version, libraries, assets and client jar share the connections and what was learnt of
  // each server.
  util::DownloadSession downloads;
  base::ensure_dirs();
  const app::AppConfig cfg = app::load_config();

  const uint32_t major = required_java_major(profile.minecraft_version);
  const auto java_game = java_and_game(profile, major, cfg, hooks, events);
  const std::string& java = java_game.first;
  const InstalledGame& game = java_game.second;
  const VersionJson& version = game.version;
  const InstalledAssets& assets = game.assets;
  const std::string cp = classpath_text(game.classpath, game.client_jar);

  const fs::path instance = app::instance_dir(profile.id);
  if (auto ec = platform::make_directories(instance)) throw AppError::io(ec);
  prepare_instance(profile, hooks, instance);

  LaunchValues values;
  values.player_name = account.name;
  values.version_name = profile.minecraft_version;
  values.game_directory = path_text(instance);
  values.assets_root = path_text(base::assets_dir());
  values.assets_index_name = assets.index_id;
  values.auth_uuid = account.uuid;
  values.access_token = access_token_for(account, hooks.account_source());
  values.auth_session = auth_session_for(account, values.access_token);
  values.game_assets = path_text(lay_out_assets(assets, instance));
  values.xuid = account.xuid;
  values.user_type = user_type_for(account);
  values.natives_directory = path_text(natives_dir(version));
  values.library_directory = path_text(base::libraries_dir());
  values.classpath = cp;
  const std::vector<std::string> args = build_arguments(version, profile, cfg, values);

  emit_launch_progress(*events, "starting", 1, 1, "Minecraft wird gestartet …");
  std::shared_ptr<platform::ChildProcess> child = spawn_game(java, args, instance);
  const uint32_t pid = child->pid();
  register_game(*state->running, profile.id, pid);
  tell_game_started(profile, cfg, hooks);
  watch_game(child, events, state->running, profile.id, hooks.game_observers());
  update_stored_profile(profile.id, [](app::Profile& p) { p.last_played = app::now_rfc3339(); });
  emit_launch_progress(*events, "launched", 1, 1, "Läuft (PID " + std::to_string(pid) + ")");
  return pid;
}

uint32_t launch(const std::string& profile_id, const std::shared_ptr<app::AppState>& state,
                const std::shared_ptr<base::EventSink>& events, const std::shared_ptr<const app::LaunchHooks>& hooks_ptr) {
  const app::LaunchHooks& hooks = hooks_or_none(hooks_ptr);
  ProfileEvents steps_events(events, profile_id);
  app::Profile profile = app::find_profile(profile_id);
  LaunchSlot slot(*state->running, profile_id);
  if (!hooks.pre_launch_steps().empty()) {
    for (const auto& step : hooks.pre_launch_steps())
      if (step.run) run_pre_launch_step(step, profile, steps_events);
    profile = app::find_profile(profile_id);
  }
  std::optional<Account> account = state->get_active_account();
  if (!account && hooks.account_source()) account = hooks.account_source()->stored_active_account();
  if (!account) throw AppError::auth("Kein Account eingeloggt.");
  return launch_profile(events, state, profile, *account, hooks_ptr);
}

}  // namespace quor::launch
