// The game commands as the front end calls them.
#include "app/args.h"
#include "app/bridge.h"
#include "launch/game.h"
#include "launch/launch.h"
#include "launch/versions.h"

namespace quor::launch {

namespace {
// The arguments of list_mc_versions: fields() binds the front end's "includeSnapshots" to
// include_snapshots, which starts false.
struct VersionListArgs {
  bool include_snapshots = false;
  static constexpr auto fields() { return std::make_tuple(field("includeSnapshots", &VersionListArgs::include_snapshots)); }
};
}  // namespace

// Each entry names a command, runs it Async or Sync, and gives a body whose first parameter type
// is what the call's arguments are read into; the bodies take the shared state, events and hooks
// from the context.
void register_commands(app::Registry& r) {
  using app::Ctx;
  using app::Mode;
  using app::ProfileIdArgs;

  // The answer is the game's process id.
  r.add("launch", Mode::Async,
        [](const ProfileIdArgs& a, Ctx& c) -> uint32_t { return launch(a.profile_id, c.state, c.events, c.hooks); });

  r.add("is_running", Mode::Sync, [](const ProfileIdArgs& a, Ctx& c) -> bool { return is_running(*c.state, a.profile_id); });

  r.add("list_running", Mode::Sync, [](app::NoArgs, Ctx& c) -> std::vector<std::string> { return list_running(*c.state); });

  // Answers nothing; a missing game or a failed kill reaches the caller as the AppError that
  // kill_instance throws.
  r.add("kill_instance", Mode::Sync, [](const ProfileIdArgs& a, Ctx& c) { kill_instance(*c.state, a.profile_id); });

  r.add("list_mc_versions", Mode::Async,
        [](const VersionListArgs& a, Ctx&) -> std::vector<McVersion> { return list_mc_versions(a.include_snapshots); });
}

}  // namespace quor::launch
