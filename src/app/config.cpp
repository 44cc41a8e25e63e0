/*
 * Reads and writes the launcher settings in config.json under the app root through one record
 * store, which is given default_config as its defaults. load_config and save_config both go
 * through that store. The JSON conversions use the AppConfig record's field list.
 */
#include "app/config.h"

#include "base/build_config.h"
#include "base/error.h"
#include "base/json_store.h"
#include "base/paths.h"

namespace quor::app {

namespace {
constexpr const char* kDefaultJvmArgs =
    "-XX:+UnlockExperimentalVMOptions -XX:+UseG1GC -XX:G1NewSizePercent=20 -XX:G1ReservePercent=20 "
    "-XX:MaxGCPauseMillis=50 -XX:G1HeapRegionSize=32M";

// A function-local static, so the store is built once, on first use, and every caller shares it.
const base::JsonStore<AppConfig>& config_store() {
  static const auto store = base::record_store<AppConfig>(config_path, default_config);
  return store;
}
}  // namespace

AppConfig default_config() {
  AppConfig c;
  c.ram_mb = 4096;
  c.jvm_args = kDefaultJvmArgs;
  c.accent = "#1bd96a";
  c.close_on_launch = false;
  c.curseforge_api_key = build::kCurseforgeApiKey;
  c.locale = "en";
  c.bg_theme = "website";
  c.discord_rpc = true;
  c.discord_app_id = build::kDiscordAppId;
  c.discord_show_ip = true;
  return c;
}

std::filesystem::path config_path() { return base::app_root() / "config.json"; }

Json config_to_json(const AppConfig& c) { return write_record(c); }

AppConfig config_from_json(const Json& j) { return read_record<AppConfig>(j); }

AppConfig load_config() { return config_store().load(); }

void save_config(const AppConfig& cfg) {
  // The app directories are made before the store writes the file.
  base::ensure_dirs();
  config_store().save(cfg);
}

}  // namespace quor::app
