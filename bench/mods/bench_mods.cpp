// Mod list figures on generated jars, printed as ratios; not a test.
//  300 jars, about 400 MB: half carry an icon (so they are not hashed), ten hold 20,000
//  entries each, the others one large incompressible payload beside the metadata file.
//  list_mods (Modrinth unreachable, so no network) against one `zipinfo -1` over every jar plus
//  one `openssl dgst -sha1` of every jar; then a second list_mods with nothing changed against the first.
//  Bytes read come from the process's read counter (/proc/self/io, rchar).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/endpoints.h"
#include "app/profiles.h"
#include "kit/fake_server.h"
#include "kit/temp_home.h"
#include "kit/zipfix.h"
#include "mods/scan.h"
#include "modrinth/list.h"

namespace fs = std::filesystem;
using quor::testkit::FixEntry;
using quor::testkit::ZipMethod;
using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

uint64_t rchar() {
  std::ifstream in("/proc/self/io");
  std::string key;
  uint64_t v = 0;
  while (in >> key >> v)
    if (key == "rchar:") return v;
  return 0;
}

std::string random_bytes(std::mt19937_64& rng, size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i + 8 <= n; i += 8) {
    uint64_t x = rng();
    std::memcpy(&s[i], &x, 8);
  }
  return s;
}

std::string metadata(int i, const std::string& icon) {
  switch (i % 4) {
    case 0:
      return R"({"id":"mod)" + std::to_string(i) + R"(","name":"Mod )" + std::to_string(i) + R"(","version":"1.0")" +
             (icon.empty() ? "" : R"(,"icon":")" + icon + "\"") + "}";
    case 1:
      return R"({"quilt_loader":{"id":"mod)" + std::to_string(i) + R"(","version":"1","metadata":{"name":"Mod )" +
             std::to_string(i) + "\"" + (icon.empty() ? "" : R"(,"icon":")" + icon + "\"") + "}}}";
    default:
      return "modLoader=\"javafml\"\n[[mods]]\nmodId=\"mod" + std::to_string(i) + "\" #mandatory\ndisplayName=\"Mod " +
             std::to_string(i) + "\"\nversion=\"1\"\n" + (icon.empty() ? "" : "logoFile=\"" + icon + "\"\n");
  }
}

const char* metadata_name(int i) {
  switch (i % 4) {
    case 0: return "fabric.mod.json";
    case 1: return "quilt.mod.json";
    case 2: return "META-INF/mods.toml";
    default: return "META-INF/neoforge.mods.toml";
  }
}

double best_of(int runs, const std::function<void()>& fn) {
  double best = 1e18;
  for (int r = 0; r < runs; ++r) {
    auto t0 = Clock::now();
    fn();
    best = std::min(best, ms_since(t0));
  }
  return best;
}

std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_mods WORK_FOLDER\n");
    return 2;
  }
  ::setenv("HOME", argv[1], 1);
  auto profile = quor::app::save_profile(quor::app::default_profile());
  fs::path dir = quor::mods::profile_mods_dir(profile.id);
  fs::create_directories(dir);
  std::mt19937_64 rng(42);
  uint64_t total = 0, hashed = 0;
  std::printf("generating 300 jars ...\n");
  for (int i = 0; i < 300; ++i) {
    bool icon = i % 2 == 0;
    std::vector<FixEntry> entries;
    std::string icon_path = icon ? "assets/mod" + std::to_string(i) + "/icon.png" : "";
    if (i % 30 == 1) {
      for (int k = 0; k < 20000; ++k)
        entries.push_back(FixEntry::file("net/example/mod" + std::to_string(i) + "/pkg" + std::to_string(k / 500) +
                                             "/Class" + std::to_string(k) + ".class",
                                         random_bytes(rng, 64 + k % 512)));
    } else {
      entries.push_back(FixEntry::file("net/example/Payload.bin", random_bytes(rng, 900000 + (i * 7919) % 500000)));
    }
    entries.push_back(FixEntry::file(metadata_name(i), metadata(i, icon_path)));
    if (icon) entries.push_back(FixEntry::file(icon_path, random_bytes(rng, 6000)));
    std::string bytes = quor::testkit::make_zip(entries, ZipMethod::Stored);
    quor::testkit::spit(dir / ("mod-" + std::to_string(i) + ".jar"), bytes);
    total += bytes.size();
    if (!icon) hashed += bytes.size();
  }
  std::printf("jars: 300, %.1f MB, hashed by the list (no icon): %.1f MB\n", total / 1e6, hashed / 1e6);

  // Modrinth unreachable: the look-up fails at once and the list stays the scan's.
  quor::base::set_endpoint_override("modrinth", "http://127.0.0.1:" + std::to_string(quor::testkit::closed_port()));

  // One process per tool: zipinfo expands a quoted pattern itself, openssl takes every file.
  std::string jars = quote(dir.string()) + "/*.jar";
  std::string pattern = quote(dir.string() + "/*.jar");
  std::string tools = "zipinfo -1 " + pattern + " >/dev/null 2>&1; openssl dgst -sha1 " + jars + " >/dev/null";
  auto shell = [](const std::string& cmd) {
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "bench_mods: %s failed\n", cmd.c_str());
  };
  double tool_ms = best_of(3, [&] { shell(tools); });
  double sha_ms = best_of(3, [&] { shell("openssl dgst -sha1 " + jars + " >/dev/null"); });

  uint64_t r0 = rchar();
  size_t count = 0;
  auto first_t0 = Clock::now();
  count = quor::modrinth::list_mods(profile.id).size();
  double first_ms = ms_since(first_t0);
  uint64_t read_first = rchar() - r0;
  double warm_ms = best_of(3, [&] { quor::modrinth::list_mods(profile.id); });

  if (count != 300) std::fprintf(stderr, "bench_mods: listed %zu of 300 jars\n", count);
  std::printf("zipinfo -1 + openssl dgst -sha1 (best of 3): %8.1f ms  (openssl alone %.1f ms)\n", tool_ms, sha_ms);
  const double ratio = first_ms / tool_ms;
  std::printf("list_mods, first:                  %8.1f ms  ratio %.2f (target <= 1.5) %s\n", first_ms, ratio,
              ratio <= 1.5 ? "ok" : "over");
  std::printf("list_mods, warm (best of 3):       %8.1f ms  ratio to first %.2f (no cache between calls)\n", warm_ms,
              warm_ms / first_ms);
  std::printf(
      "bytes read by list_mods: %.1f MB = %.1f MB hashed + %.2f MB of directories and named entries "
      "(jars hold %.1f MB)\n",
      read_first / 1e6, hashed / 1e6, (read_first - std::min(read_first, hashed)) / 1e6, total / 1e6);
  return 0;
}
