#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/account.h"
#include "app/config.h"
#include "app/launch_hooks.h"
#include "app/profiles.h"
#include "launch/versions.h"

namespace quor::launch {

// What the placeholders of a version's arguments are filled with.
struct LaunchValues {
  std::string player_name;
  std::string version_name;
  std::string game_directory;
  std::string assets_root;
  std::string assets_index_name;
  std::string auth_uuid;
  std::string access_token;
  std::string xuid;
  std::string user_type;
  std::string natives_directory;
  std::string library_directory;
  std::string classpath;
};

// Replaces the known ${...} placeholders one after another; unknown ones stay.
std::string substitute_placeholders(std::string arg, const LaunchValues& v);

// The profile's memory, else the setting's (MiB).
uint32_t memory_mb(const app::Profile& p, const app::AppConfig& cfg);

// "0" unless the account is online and the account source (null: none) has its token.
std::string access_token_for(const Account& a, app::AccountSource* accounts = nullptr);
// "msa" for an online account, "legacy" for any other.
std::string user_type_for(const Account& a);

// The whole java argument list: memory, natives path, the user's JVM options, the
// version's JVM arguments (or a plain class path), main class, game arguments, direct join.
std::vector<std::string> build_arguments(const VersionJson& v, const app::Profile& p, const app::AppConfig& cfg,
                                         const LaunchValues& values);

}  // namespace quor::launch
