#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/json.h"

namespace quor::app {

// The launcher's settings, config.json. Read afresh by every user; never cached.
struct AppConfig {
  uint32_t ram_mb = 4096;
  std::string java_path;
  std::string jvm_args;
  std::string accent;
  bool close_on_launch = false;
  std::string curseforge_api_key;
  std::string locale;
  std::string bg_theme;
  bool discord_rpc = true;
  std::string discord_app_id;
  bool discord_show_ip = true;
};

AppConfig default_config();
std::filesystem::path config_path();
// Never fails: a missing, unreadable or invalid file gives the defaults.
AppConfig load_config();
// Writes config.json whole (atomically); throws AppError(Io).
void save_config(const AppConfig& cfg);

Json config_to_json(const AppConfig& cfg);
// Strict record reading: absent keys take defaults; wrong types or duplicate keys throw JsonError.
AppConfig config_from_json(const Json& j);

}  // namespace quor::app
