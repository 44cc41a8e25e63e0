#include "app/config.h"

#include <mutex>

#include "app/error.h"
#include "app/fileio.h"
#include "app/paths.h"
#include "app/build_config.h"

namespace quor::app {

namespace {
constexpr const char* kDefaultJvmArgs =
    "-XX:+UnlockExperimentalVMOptions -XX:+UseG1GC -XX:G1NewSizePercent=20 -XX:G1ReservePercent=20 "
    "-XX:MaxGCPauseMillis=50 -XX:G1HeapRegionSize=32M";

bool parses_as_config(const std::string& text) {
  try {
    config_from_json(parse_strict(text));
    return true;
  } catch (...) {
    return false;
  }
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

std::filesystem::path config_path() { return app_root() / "config.json"; }

Json config_to_json(const AppConfig& c) {
  Json j = Json::object();
  j["ram_mb"] = c.ram_mb;
  j["java_path"] = c.java_path;
  j["jvm_args"] = c.jvm_args;
  j["accent"] = c.accent;
  j["close_on_launch"] = c.close_on_launch;
  j["curseforge_api_key"] = c.curseforge_api_key;
  j["locale"] = c.locale;
  j["bg_theme"] = c.bg_theme;
  j["discord_rpc"] = c.discord_rpc;
  j["discord_app_id"] = c.discord_app_id;
  j["discord_show_ip"] = c.discord_show_ip;
  return j;
}

AppConfig config_from_json(const Json& j) {
  RecordReader r(j, "struct AppConfig");
  AppConfig d = default_config();
  AppConfig c;
  c.ram_mb = r.u32("ram_mb", d.ram_mb);
  c.java_path = r.text("java_path", d.java_path);
  c.jvm_args = r.text("jvm_args", d.jvm_args);
  c.accent = r.text("accent", d.accent);
  c.close_on_launch = r.boolean("close_on_launch", d.close_on_launch);
  c.curseforge_api_key = r.text("curseforge_api_key", d.curseforge_api_key);
  c.locale = r.text("locale", d.locale);
  c.bg_theme = r.text("bg_theme", d.bg_theme);
  c.discord_rpc = r.boolean("discord_rpc", d.discord_rpc);
  c.discord_app_id = r.text("discord_app_id", d.discord_app_id);
  c.discord_show_ip = r.boolean("discord_show_ip", d.discord_show_ip);
  return c;
}

AppConfig load_config() {
  auto text = read_file(config_path());
  if (!text) return default_config();
  try {
    return config_from_json(parse_strict(*text));
  } catch (...) {
    return default_config();
  }
}

void save_config(const AppConfig& cfg) {
  ensure_dirs();
  auto p = config_path();
  std::lock_guard lk(file_lock(p));
  replace_owned_file(p, to_pretty(config_to_json(cfg)), parses_as_config);
}

}  // namespace quor::app
