#include <map>

#include "app/bridge.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "window/studio_sources.h"
#include "window/window_commands.h"

namespace quor::window {
// What the studio page needs of its surroundings (see kilnworks_environment below).
struct StudioEnvironment {
  std::string data_dir;  // in the system's own spelling
  std::string path_separator;
  // The version catalogue's origins by source, written as one object keyed by source.
  std::map<std::string, std::string> sources;
};
}  // namespace quor::window

template <>
struct quor::Record<quor::window::StudioEnvironment> {
  using E = quor::window::StudioEnvironment;
  static constexpr std::string_view name = "struct StudioEnvironment";
  static E defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("dataDir", &E::data_dir), field("pathSeparator", &E::path_separator),
                                                 field("sources", &E::sources));
};

namespace quor::window {

namespace {
struct AccentArgs {
  bool green = false;
  static constexpr auto fields() { return std::make_tuple(field("green", &AccentArgs::green)); }
};

struct ImagePathArgs {
  std::string path;
  static constexpr auto fields() { return std::make_tuple(field("path", &ImagePathArgs::path)); }
};
}  // namespace

// The headless tool has no calling window: the window commands then answer null and do
// nothing, so scripts can run the same command list as the page.
void register_commands(app::Registry& r) {
  using app::Ctx;
  using app::Mode;
  using app::NoArgs;

  r.add("window_minimize", Mode::Sync, [](NoArgs, Ctx& c) {
    if (c.window) c.window->minimize();
  });
  r.add("window_toggle_maximize", Mode::Sync, [](NoArgs, Ctx& c) {
    if (c.window) toggle_maximize(*c.window);
  });
  r.add("window_close", Mode::Sync, [](NoArgs, Ctx& c) {
    if (c.window) c.window->close();
  });
  r.add("set_accent_icon", Mode::Sync, [](const AccentArgs& a, Ctx& c) {
    if (c.window) {
      auto emblem = accent_emblem(a.green);
      apply_accent_icon(*c.window, emblem.bytes, emblem.name);
    }
  });
  // What the studio page needs of its surroundings: where its development runs live and where
  // its version catalogue comes from (the addresses its content security policy allows).
  r.add("kilnworks_environment", Mode::Sync, [](NoArgs, Ctx&) -> StudioEnvironment {
    StudioEnvironment env{base::path_utf8(base::app_root()),
                          std::string(1, char(std::filesystem::path::preferred_separator)),
                          {}};
    for (const auto& s : kStudioSources) env.sources[s.key] = base::endpoint_origin(s.service, s.origin);
    return env;
  });
  // A data URI of the image, for the page to show a file it may not load itself.
  r.add("image_data_uri", Mode::Sync,
        [](const ImagePathArgs& a, Ctx&) -> std::string { return image_data_uri(base::utf8_path(a.path)); });
}

}  // namespace quor::window
