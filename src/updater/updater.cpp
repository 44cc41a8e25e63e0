#include "updater/updater.h"

#include <cctype>
#include <chrono>
#include <system_error>
#include <thread>

#include "base/build_config.h"
#include "base/clock.h"
#include "base/endpoints.h"
#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "platform/file.h"
#include "platform/update_swap.h"
#include "util/digest.h"
#include "util/http.h"
#include "util/text.h"

namespace quor::updater {
namespace fs = std::filesystem;

namespace {

constexpr size_t kMinUpdateBytes = 1048576;
// The update manifest is a few lines; the program itself a few dozen MiB.
constexpr uint64_t kMaxManifestBytes = 1u << 20;
constexpr uint64_t kMaxUpdateBytes = 512ull << 20;
constexpr const char* kScriptName = "quorlauncher-update.bat";

// Host part of "scheme://host[:port]/...", brackets of an IPv6 literal kept.
std::string url_host(std::string_view url) {
  auto s = url.find("://");
  if (s == std::string_view::npos) return {};
  auto rest = url.substr(s + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  if (rest.starts_with("[")) return util::lower_ascii(rest.substr(0, rest.find(']') + 1));
  return util::lower_ascii(rest.substr(0, rest.find(':')));
}

bool is_loopback_host(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  return host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string::npos;
}

// Update files are only trusted over TLS. Plain http is accepted only while the update
// endpoint is pointed at a local fake and the address is local too (tests).
void require_secure(const std::string& url) {
  auto scheme = util::lower_ascii(url.substr(0, url.find("://")));
  if (scheme == "https") return;
  if (scheme == "http" && base::endpoint_overridden("update") &&
      is_loopback_host(url_host(base::endpoint_origin("update", ""))) && is_loopback_host(url_host(url)))
    return;
  throw AppError::other("Update-Adresse ist nicht sicher (nur HTTPS erlaubt): " + quote_remote(url));
}

// GET with the status check; a redirect that leaves TLS is refused like an http address,
// before anything is sent to its target.
std::string get_secure(const std::string& url, uint64_t max_body) {
  require_secure(url);
  util::HttpRequest req;
  req.url = url;
  req.max_body = max_body;
  req.before_redirect = require_secure;
  auto resp = util::http_request(req);
  util::check_status(resp);
  if (!resp.final_url.empty()) require_secure(resp.final_url);
  return std::move(resp.body);
}

std::string describe(const std::system_error& e) { return AppError::io(e.code()).detail(); }

// The maker's download page as a person types it: host name and "/download".
std::string download_page() {
  std::string base = build::kUpdateBase;
  return url_host(base) + "/download";
}

fs::path sibling(const fs::path& exe, const char* infix) {
  auto name = exe.stem();
  name += infix;
  name += exe.extension();
  return exe.parent_path() / name;
}

}  // namespace

Version parse_version(std::string_view text) {
  text = util::trim_ascii(text);
  if (text.empty()) return {};
  while (text.starts_with('v')) text.remove_prefix(1);

  uint64_t parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    auto dot = text.find('.');
    auto part = text.substr(0, dot);
    uint64_t n = 0;
    bool overflow = false;
    for (char c : part) {
      if (c < '0' || c > '9') break;
      uint64_t d = static_cast<uint64_t>(c - '0');
      if (n > (UINT64_MAX - d) / 10) {
        overflow = true;
        break;
      }
      n = n * 10 + d;
    }
    parts[i] = overflow ? 0 : n;
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return {parts[0], parts[1], parts[2]};
}

bool is_newer(const Version& a, const Version& b) { return a > b; }

const char* current_version() { return build::kVersion; }

std::string manifest_url() {
  return base::endpoint_url("update", std::string(build::kUpdateBase) + "/download/version.json");
}

RemoteManifest parse_remote_manifest(std::string_view body) {
  try {
    return read_record<RemoteManifest>(parse_strict(body));
  } catch (const JsonError& e) {
    throw AppError::json(e.what());
  }
}

RemoteManifest fetch_remote_manifest() { return parse_remote_manifest(get_secure(manifest_url(), kMaxManifestBytes)); }

UpdateCheck check_update() {
  auto m = fetch_remote_manifest();
  return {is_newer(parse_version(m.version), parse_version(current_version())), current_version(), m.version,
          m.notes.value_or("")};
}

fs::path new_exe_path(const fs::path& exe) { return sibling(exe, ".new"); }
fs::path old_exe_path(const fs::path& exe) { return sibling(exe, ".old"); }
fs::path update_script_path(const fs::path& exe) { return exe.parent_path() / kScriptName; }

std::string update_script_text() {
  const std::string e = std::string("\"%") + platform::kUpdateExeVariable + "%\"";
  const std::string n = std::string("\"%") + platform::kUpdateNewVariable + "%\"";
  std::string s;
  for (const std::string& line : {
           std::string("@echo off"),
           std::string(":wait"),
           std::string("ping -n 2 127.0.0.1 >nul"),
           // Moving onto the executable fails while the ending launcher still holds it, and
           // only a move that succeeded replaces it: the old launcher stays until then.
           "move /y " + n + " " + e + " >nul 2>&1",
           "if exist " + n + " goto wait",
           "start \"\" " + e,
           std::string("del \"%~f0\" >nul 2>&1"),
       }) {
    s += line;
    s += "\r\n";
  }
  return s;
}

void install_update(const InstallHooks& hooks) {
  auto m = fetch_remote_manifest();
  if (!is_newer(parse_version(m.version), parse_version(current_version())))
    throw AppError::other("Kein Update verfuegbar.");
  // Refused before the download: without a digest the file could not be trusted anyway.
  if (!m.sha256 || m.sha256->empty()) throw AppError::other("Update-Manifest ohne SHA-256-Pruefsumme - Abbruch.");

  std::string bytes = get_secure(m.url, kMaxUpdateBytes);
  std::string got = util::sha256_hex(bytes);
  if (!util::equal_ignoring_ascii_case(*m.sha256, got))
    throw AppError::hash_mismatch("Update (erwartet " + quote_remote(*m.sha256) + ", erhalten " + got + ")");
  if (bytes.size() < kMinUpdateBytes) throw AppError::other("Update-Datei unplausibel klein - Abbruch.");

  fs::path exe;
  try {
    exe = hooks.executable_path();
  } catch (const std::system_error& e) {
    throw AppError::other("Programmpfad nicht ermittelbar: " + describe(e));
  } catch (const std::exception& e) {
    throw AppError::other(std::string("Programmpfad nicht ermittelbar: ") + e.what());
  }
  if (!exe.has_parent_path()) throw AppError::other("Programmordner nicht ermittelbar.");

  platform::UpdateSwap swap{exe, new_exe_path(exe), old_exe_path(exe), update_script_path(exe)};
  try {
    base::write_file_atomic(swap.new_exe, bytes);
  } catch (const AppError& e) {
    throw AppError::other("Update konnte nicht gespeichert werden (" + base::path_utf8(swap.new_exe) + "): " + e.detail());
  }
  std::error_code ec;
  if (!fs::exists(swap.new_exe, ec))
    throw AppError::other("Update-Datei verschwand nach dem Speichern (evtl. Virenscanner). Bitte manuell von " +
                          download_page() + " aktualisieren.");

  if (platform::update_swap_uses_script()) {
    try {
      base::write_file_atomic(swap.script, update_script_text());
    } catch (const AppError& e) {
      throw AppError::other("Update-Helfer nicht schreibbar: " + e.detail());
    }
  }
  try {
    platform::start_update_swap(swap);
  } catch (const std::system_error& e) {
    throw AppError::other("Update-Helfer-Start fehlgeschlagen: " + describe(e));
  }
  hooks.exit_app();
}

void cleanup_after_update(const fs::path& exe) {
  const fs::path old = old_exe_path(exe);
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::error_code ec;
    auto st = fs::symlink_status(old, ec);
    if (ec || !fs::exists(st)) break;
    if (!platform::remove_file(old)) break;
    // The old launcher may still be ending and hold its file a moment longer.
    base::clock().sleep_for(std::chrono::milliseconds(300));
  }
  // What cannot go now is removed by the next start's look for leftovers.
  platform::remove_file(new_exe_path(exe));
  if (exe.has_parent_path()) platform::remove_file(update_script_path(exe));
}

void cleanup_update_leftovers() {
  ignore_failure("remove old update: housekeeping never stops the start",
                 [] { cleanup_after_update(platform::current_executable()); });
}

}  // namespace quor::updater
