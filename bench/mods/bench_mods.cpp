// Mod list figures on generated jars, printed as ratios; not a test.
//  300 jars, about 400 MB, every entry deflated as a jar build writes it: half carry an icon
//  (so they are not hashed), ten hold 20,000 entries each, the others one large
//  incompressible payload beside the metadata file. The icons have the sizes real ones have:
//  half of them 8 to 24 kB (128 by 128 pixels), a third 30 to 90 kB (256 by 256), a sixth
//  150 to 200 kB (512 by 512 and larger, up to the 200,000 bytes the list shows), about 9 MB
//  in all, of PNG-like bytes: dense but not uniform, so the jar's deflate codes them and the
//  list inflates them as it does a real icon.
//  `quorctl list_mods` as the mods screen calls it (the same dispatcher and answer; Modrinth
//  unreachable, so the look-up fails at once) against the plain tools doing the same work in
//  the fewest processes: one `unzip -p` of the entries the list reads in every jar (the
//  metadata files and the icons) piped through `base64` (the icons become data URIs) into
//  `tee` of a file (the answer, and the copy the list remembers), and one `openssl dgst -sha1`
//  of the jars it hashes (those without an icon), side by side. Both sides are started alike
//  from this program, so they run on the same cores (start it under `taskset` to choose them).
//   1. cold: every jar dropped from the page cache first, nothing remembered by the list;
//   2. warm: the jars in the page cache, nothing remembered by the list;
//   3. a second listing of the unchanged folder (the list remembers what it read) against
//      reading the folder and the remembered answer, `ls -l` of it and `cat` of what the list
//      remembers, and asking the look-up again, `curl` of the same unreachable service.
//  Rounds take turns, the order alternating; each figure is the median with the fastest and
//  slowest round, processor time (user + system) beside wall time, and the load.
//   bench_mods QUORCTL WORK [ROUNDS]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../run_tool.h"
#include "app/profiles.h"
#include "base/json.h"
#include "base/paths.h"
#include "kit/fake_server.h"
#include "kit/temp_home.h"
#include "kit/zipfix.h"
#include "mods/scan.h"

namespace fs = std::filesystem;
using quor::testkit::FixEntry;
using quor::testkit::ZipMethod;

namespace {

std::string random_bytes(std::mt19937_64& rng, size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i + 8 <= n; i += 8) {
    uint64_t x = rng();
    std::memcpy(&s[i], &x, 8);
  }
  return s;
}

// An icon's bytes: as dense as a PNG's compressed image data, but with one byte in sixteen a
// zero (as the filter bytes and the chunk lengths give), so deflate codes them rather than
// storing them, as it does a real icon.
std::string icon_bytes(std::mt19937_64& rng, size_t n) {
  std::string s = random_bytes(rng, n);
  for (size_t i = 0; i < n; ++i)
    if ((rng() & 15) == 0) s[i] = '\0';
  return s;
}

// The icon of the k-th jar that carries one: half 128 by 128 pixels (8 to 24 kB), a third 256 by
// 256 (30 to 90 kB), a sixth larger (150 to 200 kB, the largest the list shows).
size_t icon_size(int k) {
  const auto spread = [k](size_t from, size_t width) { return from + static_cast<size_t>(k) * 7919 % width; };
  switch (k % 6) {
    case 0:
    case 1:
    case 2: return spread(8'000, 16'000);
    case 3:
    case 4: return spread(30'000, 60'000);
    default: return spread(150'000, 50'000);
  }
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

// A jar and whether list_mods hashes the whole file (it has no icon).
struct JarWork {
  fs::path path;
  bool hashed = false;
};

// Drops the jars' pages from the page cache, so the next reader starts cold. Only written-back
// pages can be dropped: freshly written jars are flushed first.
void evict(const std::vector<JarWork>& jars) {
  for (const auto& j : jars) {
    int fd = ::open(j.path.c_str(), O_RDONLY);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// The plain tools' side: every entry name the list looks for from every jar in one `unzip -p`
// (it reads each jar's directory and the entries found, as the list does; its answer 11 for
// names a jar lacks is lost in the pipe) through `base64` into `tee` of `copy`, and the jars the
// list hashes in one `openssl dgst -sha1`, side by side.
std::vector<Program> plain_tools(const fs::path& dir, const std::vector<JarWork>& jars, const fs::path& copy) {
  Program unzip{{"sh", "-c",
                 "unzip -qq -p \"$1\"/'*.jar' fabric.mod.json quilt.mod.json META-INF/mods.toml "
                 "META-INF/neoforge.mods.toml 'assets/*/icon.png' | base64 -w0 | tee \"$2\"",
                 "sh", dir.string(), copy.string()}};
  Program dgst{{"openssl", "dgst", "-sha1"}};
  for (const auto& j : jars)
    if (j.hashed) dgst.argv.push_back(j.path.string());
  return {unzip, dgst};
}

struct Series {
  std::vector<double> wall, cpu, faults;
  void add(const Cost& c) {
    wall.push_back(c.wall_ms);
    cpu.push_back(c.cpu_ms);
    faults.push_back(static_cast<double>(c.faults));
  }
};

// `rounds` of each side, taking turns with the order alternating; `before` runs ahead of every
// round of either side (and is not measured).
void compare(const char* title, int rounds, const std::function<void()>& before, const std::function<Cost()>& ours,
             const char* yardstick, const std::function<Cost()>& theirs, double target) {
  Series a, b;
  const std::string load_before = load_text();
  for (int r = 0; r < rounds; ++r) {
    for (int side = 0; side < 2; ++side) {
      before();
      if ((side == 0) == (r % 2 == 0))
        a.add(ours());
      else
        b.add(theirs());
    }
  }
  const double cpu_ratio = median(a.cpu) / median(b.cpu);
  std::printf("%s (%d rounds; %s -> %s):\n", title, rounds, load_before.c_str(), load_text().c_str());
  std::printf("  list_mods   processor %s, wall %s, faults %s\n", spread(a.cpu, "%.0f ms").c_str(),
              spread(a.wall, "%.0f ms").c_str(), spread(a.faults, "%.0f").c_str());
  std::printf("  %-11s processor %s, wall %s, faults %s\n", yardstick, spread(b.cpu, "%.0f ms").c_str(),
              spread(b.wall, "%.0f ms").c_str(), spread(b.faults, "%.0f").c_str());
  std::printf("  ratio of medians: processor %.2f (target <= %.1f) %s, wall %.2f\n", cpu_ratio, target,
              cpu_ratio <= target ? "ok" : "OVER", median(a.wall) / median(b.wall));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_mods QUORCTL WORK [ROUNDS]\n");
    return 2;
  }
  const std::string quorctl = fs::absolute(argv[1]).string();
  const fs::path work = fs::absolute(argv[2]);
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  // The data folder of this run: the profile saved here, and every quorctl started with it.
  ::setenv("HOME", work.c_str(), 1);
  auto profile = quor::app::save_profile(quor::app::default_profile());
  fs::path dir = quor::mods::profile_mods_dir(profile.id);
  fs::create_directories(dir);
  std::mt19937_64 rng(42);
  uint64_t total = 0, hashed = 0, icons = 0;
  std::vector<JarWork> jars;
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
    if (icon) {
      entries.push_back(FixEntry::file(icon_path, icon_bytes(rng, icon_size(i / 2))));
      icons += entries.back().data.size();
    }
    std::string bytes = quor::testkit::make_zip(entries, ZipMethod::Deflate);
    quor::testkit::spit(dir / ("mod-" + std::to_string(i) + ".jar"), bytes);
    total += bytes.size();
    if (!icon) hashed += bytes.size();
    jars.push_back({dir / ("mod-" + std::to_string(i) + ".jar"), !icon});
  }
  std::printf("jars: 300, %.1f MB, hashed by the list (no icon): %.1f MB, icons %.1f MB\n", total / 1e6, hashed / 1e6,
              icons / 1e6);

  // Modrinth unreachable: the look-up fails at once and the list stays the scan's.
  const std::string endpoints = (work / "endpoints.json").string();
  const std::string modrinth = "http://127.0.0.1:" + std::to_string(quor::testkit::closed_port());
  quor::testkit::spit(endpoints, quor::to_compact(quor::Json{{"modrinth", modrinth}}));
  const std::vector<std::string> env = {"QUOR_ENDPOINTS_FILE=" + endpoints};
  const std::vector<Program> list = {{{quorctl, "list_mods", quor::Json{{"profileId", profile.id}}.dump()}}};
  const std::vector<Program> tools = plain_tools(dir, jars, work / "plain-copy.txt");
  const fs::path remembered = quor::base::meta_cache_dir() / "mod-lists";
  auto forget = [&] { fs::remove_all(remembered); };
  // The list remembers only jars that have not changed for a moment.
  ::sleep(2);

  compare(
      "cold: jars dropped from the page cache, nothing remembered", rounds,
      [&] {
        forget();
        evict(jars);
      },
      [&] { return run_costed(list, env); }, "plain", [&] { return run_costed(tools); }, 1.3);
  run_costed(tools);
  compare(
      "warm: jars in the page cache, nothing remembered", rounds, forget, [&] { return run_costed(list, env); }, "plain",
      [&] { return run_costed(tools); }, 1.3);

  // The second listing: what the first remembered is read back, no jar is opened.
  run_costed(list, env);
  fs::path cache_file;
  for (const auto& e : fs::directory_iterator(remembered))
    if (e.path().extension() == ".json") cache_file = e.path();
  if (cache_file.empty()) {
    std::fprintf(stderr, "bench_mods: the list remembered nothing\n");
    return 1;
  }
  // The look-up is asked again on every listing; curl asks the same unreachable service (and
  // answers 7, no connection).
  const std::vector<Program> folder = {{{"ls", "-l", dir.string()}},
                                       {{"cat", cache_file.string()}},
                                       {{"curl", "-s", "-d", "{}", modrinth + "/version_files"}, {7}}};
  std::printf("what the list remembers: %.1f MB\n", static_cast<double>(fs::file_size(cache_file)) / 1e6);
  compare(
      "second listing of the unchanged folder, against ls -l of it + cat of what the list remembers + curl of the "
      "look-up",
      rounds, [] {}, [&] { return run_costed(list, env); }, "ls+cat+curl", [&] { return run_costed(folder); }, 1.3);
  return 0;
}
