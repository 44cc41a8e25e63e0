#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/json.h"
#include "base/record.h"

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
// A missing or invalid file gives the defaults; one that is there but cannot be read throws
// AppError(Io) saying why (settings saved over it would replace the player's own).
AppConfig load_config();
// Writes config.json whole (atomically); throws AppError(Io).
void save_config(const AppConfig& cfg);

Json config_to_json(const AppConfig& cfg);
// Strict record reading: absent keys take defaults; wrong types or duplicate keys throw JsonError.
AppConfig config_from_json(const Json& j);

}  // namespace quor::app

template <>
struct quor::Record<quor::app::AppConfig> {
  using C = quor::app::AppConfig;
  static constexpr std::string_view name = "struct AppConfig";
  static C defaults() { return quor::app::default_config(); }
  static constexpr auto fields = std::make_tuple(field("ram_mb", &C::ram_mb), field("java_path", &C::java_path),
                                                 field("jvm_args", &C::jvm_args), field("accent", &C::accent),
                                                 field("close_on_launch", &C::close_on_launch),
                                                 field("curseforge_api_key", &C::curseforge_api_key),
                                                 field("locale", &C::locale), field("bg_theme", &C::bg_theme),
                                                 field("discord_rpc", &C::discord_rpc),
                                                 field("discord_app_id", &C::discord_app_id),
                                                 field("discord_show_ip", &C::discord_show_ip));
};
