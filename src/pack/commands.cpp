// The pack commands: export a profile to a pack file, import a pack as a new profile.
#include "app/bridge.h"
#include "app/deferred.h"
#include "base/event_table.h"
#include "base/failure.h"
#include "pack/export.h"
#include "pack/import.h"

namespace quor::pack {

namespace {

asio::awaitable<ImportedProfile> answer_import(std::shared_ptr<base::EventSink> events, std::string src) {
  co_return import_answer(co_await import_pack(std::move(events), std::move(src)));
}

// The pack is whole, but Windows could not restore all of it: the player learns which entries
// before handing it to someone there.
void emit_windows_warning(base::EventSink& events, const std::string& dest, const std::vector<std::string>& entries) {
  const base::ExportWindowsNames p{dest, entries};
  ignore_failure("the warning is only shown; the pack is written",
                 [&] { base::emit<base::event::export_windows_names>(events, p); });
}

struct ExportArgs {
  std::string profile_id;
  std::string dest;
  static constexpr auto fields() {
    return std::make_tuple(field("profileId", &ExportArgs::profile_id), field("dest", &ExportArgs::dest));
  }
};

struct ImportArgs {
  std::string src;
  static constexpr auto fields() { return std::make_tuple(field("src", &ImportArgs::src)); }
};

}  // namespace

void register_commands(app::Registry& r) {
  // The answer is the path written.
  r.add("export_profile", app::Mode::Async, [](const ExportArgs& a, app::Ctx& c) -> std::string {
    std::vector<std::string> windows_lacks;
    std::string written = export_profile(a.profile_id, a.dest, &windows_lacks);
    if (!windows_lacks.empty()) emit_windows_warning(*c.events, written, windows_lacks);
    return written;
  });

  // A coroutine: the CurseForge requests of a modpack wait out throttling on timers. The new
  // profile; `left_out` names the pack's entries that were not unpacked, when there are any.
  r.add_deferred("import_profile", [](const ImportArgs& a, app::Ctx& c) { return answer_import(c.events, a.src); });
}

}  // namespace quor::pack
