#pragma once
#include <string>
#include <tuple>

#include "base/record.h"

// The arguments the mod browser sends alike to Modrinth's and CurseForge's commands.
namespace quor::modrinth {

struct SearchArgs {
  std::string query;
  std::string loader;
  std::string game_version;
  static constexpr auto fields() {
    return std::make_tuple(field("query", &SearchArgs::query), field("loader", &SearchArgs::loader),
                           field("gameVersion", &SearchArgs::game_version));
  }
};

// A mod project to install into a profile, in the newest version for its loader and game.
struct InstallArgs {
  std::string profile_id;
  std::string project_id;
  std::string loader;
  std::string game_version;
  static constexpr auto fields() {
    return std::make_tuple(field("profileId", &InstallArgs::profile_id), field("projectId", &InstallArgs::project_id),
                           field("loader", &InstallArgs::loader), field("gameVersion", &InstallArgs::game_version));
  }
};

}  // namespace quor::modrinth
