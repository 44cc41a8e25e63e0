// Forge and NeoForge have no commands of their own; they give the launch its resolver.
#include "app/bridge.h"
#include "forge/install.h"
#include "launch/launch.h"

namespace quor::forge {

void register_commands(app::Registry&) {
  auto resolve = [](const app::Profile& p, const std::string& java, app::EventSink& events) {
    return install_forge_loader(kind_of(p.loader), p.minecraft_version, p.loader_version, java, events);
  };
  launch::register_loader_resolver(app::Loader::Forge, resolve);
  launch::register_loader_resolver(app::Loader::NeoForge, resolve);
}

}  // namespace quor::forge
