/*
 * Chooses the Java executable a game starts with, and installs one when none fits.
 * required_java_major turns a game version into 8, 17 or 21. find_or_install_java then tries, in
 * order, the configured path, the runtime under runtime_dir, and JAVA_HOME or a bare "java"
 * checked through checked_java_version; only then does it install, one install per major at a
 * time. install_runtime compares the SHA-256 Adoptium publishes with the downloaded archive,
 * unpacks it beside the target and renames the folder in.
 */
#include "launch/java.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "app/profiles.h"
#include "base/endpoints.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/runtime.h"
#include "launch/common.h"
#include "launch/java_check.h"
#include "launch/progress.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/process.h"
#include "platform/temp_file.h"
#include "util/archive.h"
#include "util/digest.h"
#include "util/http.h"
#include "util/text.h"

namespace quor::launch {

namespace fs = std::filesystem;

namespace {

// Unsigned 32-bit decimal with an optional leading "+", nothing else around it.
std::optional<uint32_t> parse_u32(std::string_view s) {
  // The value is built in 64 bits and refused once it passes UINT32_MAX, so "4294967296" fails
  // instead of wrapping; "+17" gives 17, and "+" or "" alone gives none.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) {
    if (!util::is_ascii_digit(c)) return std::nullopt;
    v = v * 10 + static_cast<uint64_t>(c - '0');
    if (v > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(v);
}

// std::map never moves its elements, so the returned mutex stays valid after guard is released;
// guard covers only the look-up or insertion, and entries are never removed.
std::mutex& install_lock(uint32_t major) {
  static std::mutex guard;
  static std::map<uint32_t, std::mutex> locks;
  std::lock_guard lk(guard);
  return locks[major];
}

// What cannot go stays behind as a leftover; the next install uses a fresh name.
void remove_quietly(const fs::path& p) { platform::remove_tree(p); }

}  // namespace

// Traced: "1.21" and "1.20.5" give 21; "1.20.4", "1.20" and "1.18.2" give 17; "1.16.5" gives 8. A
// version with no readable second piece, such as "24w14a", keeps the default minor 21.
uint32_t required_java_major(std::string_view version) {
  auto pieces = util::split(version, '.');
  uint32_t minor = 21;
  if (pieces.size() >= 2)
    if (auto m = parse_u32(util::trim_unicode(pieces[1]))) minor = *m;
  if (minor >= 21) return 21;
  if (minor == 20) {
    if (pieces.size() < 3) return 17;
    uint64_t patch = 0;
    std::string_view p = pieces[2];
    size_t digits = 0;
    while (digits < p.size() && util::is_ascii_digit(p[digits])) ++digits;
    for (size_t i = 0; i < digits; ++i) {
      patch = patch * 10 + static_cast<uint64_t>(p[i] - '0');
      if (patch > UINT32_MAX) {
        patch = 0;
        break;
      }
    }
    return patch >= 5 ? 21 : 17;
  }
  if (minor >= 17) return 17;
  return 8;
}

fs::path runtime_dir(uint32_t major) { return base::app_root() / "runtime" / ("jre-" + std::to_string(major)); }

std::optional<fs::path> find_java_in_dir(const fs::path& dir) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) return std::nullopt;
  for (; it != end; it.increment(ec)) {
    if (ec) return std::nullopt;
    std::error_code sec;
    auto st = it->symlink_status(sec);
    if (sec) continue;
    // Only real folders are entered: a link back up would never end the search.
    if (st.type() == fs::file_type::directory) {
      if (auto found = find_java_in_dir(it->path())) return found;
      continue;
    }
    if (it->path().filename() == java_executable_name()) {
      // is_directory follows links, so a link named like the executable that points to a folder is
      // skipped, while one that points to a file is returned.
      if (fs::is_directory(it->path(), sec)) continue;
      return it->path();
    }
  }
  return std::nullopt;
}

// Traced: `openjdk version "17.0.2"` gives first piece 17; `java version "1.8.0_301"` gives pieces
// "1", "8", "0_301", so the second piece makes 8. Without a closing quote the rest of the text is
// read; a version of "1" alone is unusable.
JavaVersion parse_java_version_output(std::string_view err_text) {
  auto q1 = err_text.find('"');
  if (q1 == std::string_view::npos) return {};
  auto rest = err_text.substr(q1 + 1);
  auto q2 = rest.find('"');
  std::string_view version = q2 == std::string_view::npos ? rest : rest.substr(0, q2);
  auto pieces = util::split(version, '.');
  auto major = parse_u32(util::trim_unicode(pieces[0]));
  if (!major) return {};
  if (*major == 1) {
    if (pieces.size() < 2) return {};
    major = parse_u32(util::trim_unicode(pieces[1]));
    if (!major) return {};
  }
  return {true, *major};
}

// Only a time-out or a SpawnError gives none; a Java that runs but prints no readable version
// still answers, as an unusable JavaVersion.
std::optional<JavaVersion> try_probe_java_version(const std::string& java) {
  try {
    // A Java that hangs on "-version" must not hold the launch forever.
    auto run = platform::run_captured(java, {"-version"}, std::chrono::seconds(30));
    if (run.timed_out) return std::nullopt;
    return parse_java_version_output(run.err);
  } catch (const platform::SpawnError&) {
    return std::nullopt;
  }
}

JavaVersion probe_java_version(const std::string& java) { return try_probe_java_version(java).value_or(JavaVersion{}); }

AdoptiumTarget adoptium_target() {
  const bool windows = std::string_view(platform::os_name()) == "windows";
  const bool mac = std::string_view(platform::os_name()) == "osx";
  const bool arm = std::string_view(platform::os_arch()) == "arm64";
  return {windows ? "windows" : mac ? "mac" : "linux", arm ? "aarch64" : "x64", windows ? "zip" : "tar.gz"};
}

const char* java_executable_name() { return std::string_view(platform::os_name()) == "windows" ? "java.exe" : "java"; }

namespace {

std::string checksum_url(uint32_t major) {
  auto t = adoptium_target();
  return base::endpoint_url("adoptium", "https://api.adoptium.net/v3/assets/latest/" + std::to_string(major) +
                                            "/hotspot?architecture=" + t.arch + "&image_type=jre&os=" + t.os +
                                            "&vendor=eclipse");
}

std::string binary_url(uint32_t major) {
  auto t = adoptium_target();
  return base::endpoint_url("adoptium", "https://api.adoptium.net/v3/binary/latest/" + std::to_string(major) + "/ga/" +
                                            t.os + "/" + t.arch + "/jre/hotspot/normal/eclipse");
}

bool is_sha256_hex(const std::string& s) { return s.size() == 64 && util::all_ascii(s, util::is_ascii_hex_digit<char>); }

// The SHA-256 that Adoptium publishes for the latest JRE of this major on this machine.
std::string published_checksum(uint32_t major) {
  Json assets = parse_document(util::http_get_bytes(checksum_url(major)));
  auto t = adoptium_target();
  if (assets.is_array())
    for (const auto& a : assets) {
      const Json* bin = find_member(a, "binary");
      if (!bin) continue;
      // A binary that lacks image_type, os or architecture still matches; only a present,
      // different value rules it out. The first match with a 64-digit hex checksum wins.
      auto matches = [&](const char* key, const char* want) {
        const std::string* v = find_text(*bin, key);
        return !v || *v == want;
      };
      if (!matches("image_type", "jre") || !matches("os", t.os) || !matches("architecture", t.arch)) continue;
      const Json* pkg = find_member(*bin, "package");
      const std::string* sum = pkg ? find_text(*pkg, "checksum") : nullptr;
      if (sum && is_sha256_hex(*sum)) return *sum;
    }
  throw AppError::not_found("SHA-256-Prüfsumme für Java " + std::to_string(major));
}

}  // namespace

fs::path install_runtime(uint32_t major, base::EventSink& events) {
  const std::string m = std::to_string(major);
  emit_launch_progress(events, "java", 0, 1, "Kein Java " + m + " gefunden – wird installiert …");
  emit_launch_progress(events, "java", 0, 1, "Java " + m + " wird heruntergeladen …");

  const fs::path target = runtime_dir(major);
  const fs::path archive = platform::temp_path_for(target, ".download");
  const fs::path staging = platform::temp_path_for(target, ".unpack");

  // Taken before the download, so a missing checksum costs no transfer; on a mismatch the archive
  // is removed and nothing is unpacked.
  std::string expected = published_checksum(major);
  try {
    util::download_file_streaming(binary_url(major), archive, std::nullopt);
    std::string got = util::file_sha256_hex(archive);
    if (!util::equal_ignoring_ascii_case(got, expected))
      throw AppError::hash_mismatch(path_text(target) + " (erwartet " + expected + ", erhalten " + got + ")");
  } catch (...) {
    remove_quietly(archive);
    throw;
  }

  emit_launch_progress(events, "java", 0, 1, "Java " + m + " wird entpackt …");
  // Unpacked beside the runtime folder and moved in whole, so no launch ever finds a
  // half-unpacked runtime.
  try {
    // Errors other than AppError become AppError::other, so callers see one error type; both
    // temporary paths are removed on any failure.
    base::run_blocking([&] {
      try {
        util::extract_archive(archive, staging);
      } catch (const AppError&) {
        throw;
      } catch (const std::exception& e) {
        throw AppError::other(e.what());
      }
    });
  } catch (...) {
    remove_quietly(archive);
    remove_quietly(staging);
    throw;
  }
  remove_quietly(archive);
  if (!find_java_in_dir(staging)) {
    remove_quietly(staging);
    throw AppError::java_not_found();
  }
  // rename_no_replace refuses an existing target, so the old runtime goes first; if it cannot be
  // removed, the rename fails and is reported as Io.
  remove_quietly(target);
  // A folder moves whole to a name that is free now (the old runtime is gone).
  if (auto ec = platform::rename_no_replace(staging, target)) {
    remove_quietly(staging);
    throw AppError::io(ec);
  }
  auto java = find_java_in_dir(target);
  if (!java) throw AppError::java_not_found();
  return *java;
}

std::string find_or_install_java(uint32_t major, const app::AppConfig& cfg, base::EventSink& events) {
  std::error_code ec;
  if (!cfg.java_path.empty() && fs::exists(fs::path(std::u8string(cfg.java_path.begin(), cfg.java_path.end())), ec))
    return cfg.java_path;

  if (fs::is_directory(runtime_dir(major), ec))
    if (auto found = find_java_in_dir(runtime_dir(major))) return path_text(*found);

  std::string candidate = "java";
  if (auto home = platform::env_utf8("JAVA_HOME"); home && util::is_valid_utf8(*home)) {
    fs::path p = fs::path(std::u8string(home->begin(), home->end())) / "bin" / java_executable_name();
    if (fs::exists(p, ec)) candidate = path_text(p);
  }
  auto probe = checked_java_version(candidate);
  if (probe.usable && probe.major >= major) return candidate;

  // One install per major at a time; a launch that waited finds the other's runtime.
  std::lock_guard lk(install_lock(major));
  // Looked for again under the lock: a launch that waited while another installed this major takes
  // that runtime instead of downloading it again.
  if (fs::is_directory(runtime_dir(major), ec))
    if (auto found = find_java_in_dir(runtime_dir(major))) return path_text(*found);
  return path_text(install_runtime(major, events));
}

}  // namespace quor::launch
