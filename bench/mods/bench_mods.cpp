// Mod list figures on generated jars, printed as ratios; not a test.
//  300 jars, about 400 MB: half carry an icon (so they are not hashed), ten hold 20,000
//  entries each, the others one large incompressible payload beside the metadata file.
//  list_mods (Modrinth unreachable, so no network) against the tools doing the same work: an
//  `unzip -p` of the entries the list reads (the metadata file and the icon) and an
//  `openssl dgst -sha1` of the jars the list hashes (those without an icon), the jars shared
//  among as many workers as the list has threads, each worker one unzip and one openssl. Both sides cold (every jar dropped from the page
//  cache first) and warm; then a second list_mods with nothing changed against the first.
//  Bytes read come from the process's read counter (/proc/self/io, rchar).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../run_tool.h"
#include "app/profiles.h"
#include "base/endpoints.h"
#include "kit/fake_server.h"
#include "kit/temp_home.h"
#include "kit/zipfix.h"
#include "modrinth/list.h"
#include "mods/scan.h"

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

std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// One shell script per worker, jars dealt out in turn (each worker's jars linked into a folder
// of its own): one `unzip -p` over the worker's jars of every entry name the list looks for
// (the four metadata files and the icons; unzip reads each jar's directory and the entries
// found, as the list does, and answers 11 for names a jar lacks), then one `openssl dgst -sha1`
// of the worker's jars the list hashes.
std::vector<fs::path> tool_scripts(const std::vector<JarWork>& jars, size_t workers, const fs::path& dir) {
  std::vector<std::string> hashed(workers);
  for (size_t i = 0; i < jars.size(); ++i) {
    const fs::path own = dir / ("tools-" + std::to_string(i % workers));
    fs::create_directories(own);
    fs::create_symlink(jars[i].path, own / jars[i].path.filename());
    if (jars[i].hashed) hashed[i % workers] += " " + quote(jars[i].path.string());
  }
  std::vector<fs::path> out;
  for (size_t w = 0; w < workers; ++w) {
    const fs::path own = dir / ("tools-" + std::to_string(w));
    std::string text = "unzip -qq -p " + quote(own.string() + "/*.jar") +
                       " fabric.mod.json quilt.mod.json META-INF/mods.toml META-INF/neoforge.mods.toml "
                       "'assets/*/icon.png' >/dev/null 2>&1 || [ $? = 11 ] || exit 1\n";
    if (!hashed[w].empty()) text += "openssl dgst -sha1" + hashed[w] + " >/dev/null\n";
    out.push_back(dir / ("tools-" + std::to_string(w) + ".sh"));
    quor::testkit::spit(out.back(), text);
  }
  return out;
}

// Runs the scripts side by side and waits for all of them.
void run_scripts(const std::vector<fs::path>& scripts) {
  std::vector<pid_t> pids;
  for (const auto& s : scripts) {
    std::string path = s.string();
    char* argv[] = {const_cast<char*>("sh"), path.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ) != 0) {
      std::fprintf(stderr, "bench_mods: cannot start sh\n");
      std::exit(1);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "bench_mods: a tool script failed (status %d)\n", status);
      std::exit(1);
    }
  }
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
    if (icon) entries.push_back(FixEntry::file(icon_path, random_bytes(rng, 6000)));
    std::string bytes = quor::testkit::make_zip(entries, ZipMethod::Stored);
    quor::testkit::spit(dir / ("mod-" + std::to_string(i) + ".jar"), bytes);
    total += bytes.size();
    if (!icon) hashed += bytes.size();
    jars.push_back({dir / ("mod-" + std::to_string(i) + ".jar"), !icon});
  }
  std::printf("jars: 300, %.1f MB, hashed by the list (no icon): %.1f MB\n", total / 1e6, hashed / 1e6);

  // Modrinth unreachable: the look-up fails at once and the list stays the scan's.
  quor::base::set_endpoint_override("modrinth", "http://127.0.0.1:" + std::to_string(quor::testkit::closed_port()));

  // As many workers as the list's own threads (its pool takes at least two).
  const size_t workers = std::max(2u, std::thread::hardware_concurrency());
  const auto scripts = tool_scripts(jars, workers, argv[1]);
  auto cold = [&](const std::function<void()>& fn) {
    return best_of(3, [&] {
      evict(jars);
      fn();
    });
  };
  // Cold first (each run after dropping the jars from the cache), then warm (after a run
  // that brought them in).
  const double tools_cold = cold([&] { run_scripts(scripts); });
  uint64_t r0 = rchar();
  size_t count = 0;
  evict(jars);
  auto first_t0 = Clock::now();
  count = quor::modrinth::list_mods(profile.id).size();
  double first_ms = ms_since(first_t0);
  uint64_t read_first = rchar() - r0;
  const double list_cold = std::min(first_ms, cold([&] { quor::modrinth::list_mods(profile.id); }));
  run_scripts(scripts);
  const double tools_warm = best_of(3, [&] { run_scripts(scripts); });
  const double list_warm = best_of(3, [&] { quor::modrinth::list_mods(profile.id); });

  if (count != 300) std::fprintf(stderr, "bench_mods: listed %zu of 300 jars\n", count);
  std::printf("%zu workers: per jar unzip -p of the entries the list reads, openssl dgst -sha1 of the jars it hashes (%s)\n",
              workers, load_text().c_str());
  auto row = [](const char* label, double list, double tools) {
    const double ratio = list / tools;
    std::printf(
        "  %-5s list_mods %8.1f ms, tools %8.1f ms (best of 3): ratio %.2f vs unzip -p + openssl dgst (target <= "
        "1.5) %s\n",
        label, list, tools, ratio, ratio <= 1.5 ? "ok" : "over");
  };
  row("cold", list_cold, tools_cold);
  row("warm", list_warm, tools_warm);
  std::printf("list_mods, warm: ratio %.2f vs its first (cold) call (no cache between calls) (%s)\n", list_warm / first_ms,
              load_text().c_str());
  std::printf(
      "bytes read by list_mods: %.1f MB = %.1f MB hashed + %.2f MB of directories and named entries "
      "(jars hold %.1f MB)\n",
      read_first / 1e6, hashed / 1e6, (read_first - std::min(read_first, hashed)) / 1e6, total / 1e6);
  return 0;
}
