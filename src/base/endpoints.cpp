/*
 * Keeps per-service origin overrides in one map behind one mutex, filled on the first call from
 * the JSON file named by QUOR_ENDPOINTS_FILE. Lookups replace only the scheme, host and port of a
 * real URL. The test hooks change the map or make the next call read the file again.
 */
#include "base/endpoints.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "base/failure.h"
#include "base/fileio.h"
#include "base/json.h"
#include "platform/process.h"

namespace quor::base {

namespace {
std::mutex g_mu;
bool g_loaded = false;
std::map<std::string, std::string, std::less<>> g_over;

// The flag is set before reading, so a missing, unreadable or malformed file is not tried again
// until reload_endpoints. Values that are not strings are skipped, and trailing slashes are cut so
// that origin plus path never doubles the slash.
void load_locked() {
  if (g_loaded) return;
  g_loaded = true;
  const auto file = platform::env_utf8("QUOR_ENDPOINTS_FILE");
  if (!file || file->empty()) return;
  auto text = read_file(*file);
  if (!text) return;
  ignore_failure("an unreadable override file means real hosts, as if none was given", [&] {
    auto j = parse_strict(*text);
    if (!j.is_object()) return;
    for (auto& [k, v] : j.items())
      if (v.is_string()) {
        auto s = v.get<std::string>();
        while (!s.empty() && s.back() == '/') s.pop_back();
        g_over[k] = s;
      }
  });
}

// Index just past "scheme://host[:port]" of a URL, or npos when it has no scheme.
size_t origin_end(std::string_view url) {
  auto s = url.find("://");
  if (s == std::string_view::npos) return std::string_view::npos;
  auto e = url.find_first_of("/?#", s + 3);
  return e == std::string_view::npos ? url.size() : e;
}
}  // namespace

std::string endpoint_origin(Service service, std::string_view real_origin) {
  std::lock_guard lk(g_mu);
  load_locked();
  if (auto it = g_over.find(service.name()); it != g_over.end()) return it->second;
  return std::string(real_origin);
}

std::string endpoint_url(Service service, std::string_view real_url) {
  std::lock_guard lk(g_mu);
  load_locked();
  auto it = g_over.find(service.name());
  if (it == g_over.end()) return std::string(real_url);
  auto e = origin_end(real_url);
  // A URL without a scheme stays unchanged even when its service is overridden.
  if (e == std::string_view::npos) return std::string(real_url);
  return it->second + std::string(real_url.substr(e));
}

bool endpoint_overridden(Service service) {
  std::lock_guard lk(g_mu);
  load_locked();
  return g_over.find(service.name()) != g_over.end();
}

void set_endpoint_override(std::string_view service, std::string_view origin) {
  std::lock_guard lk(g_mu);
  load_locked();
  std::string s(origin);
  while (!s.empty() && s.back() == '/') s.pop_back();
  // An empty origin, or one made only of slashes, removes the override.
  if (s.empty())
    g_over.erase(std::string(service));
  else
    g_over[std::string(service)] = s;
}

void reload_endpoints() {
  std::lock_guard lk(g_mu);
  g_over.clear();
  g_loaded = false;
}

}  // namespace quor::base
