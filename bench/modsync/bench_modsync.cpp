// A sync with every file already present: the work is reading and hashing the mods folder.
// Compared with the two tools run one after the other over the same folder. Prints the
// ratio; not a test.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include <chrono>

#include "../run_tool.h"
#include "app/profiles.h"
#include "base/events.h"
#include "base/json.h"
#include "kit/fake_server.h"
#include "kit/temp_home.h"
#include "modsync/sync.h"
#include "util/digest.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using quor::Json;

namespace {

double seconds_of(const std::function<void()>& fn) {
  auto t0 = Clock::now();
  fn();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_modsync WORK_FOLDER\n");
    return 2;
  }
  ::setenv("HOME", argv[1], 1);
  quor::app::Profile p = quor::app::default_profile();
  p.id = "bench";
  quor::app::save_profiles({p});
  const fs::path mods = quor::app::instance_dir("bench") / "mods";
  fs::create_directories(mods);

  // 300 jars of 50 KiB to 1.2 MiB (about 190 MiB), like a large pack.
  std::mt19937_64 rng(7);
  Json files = Json::array();
  uint64_t total = 0;
  for (int i = 0; i < 300; ++i) {
    std::string bytes(50 * 1024 + rng() % (1150 * 1024), '\0');
    for (auto& c : bytes) c = static_cast<char>(rng());
    total += bytes.size();
    const std::string name = "mod-" + std::to_string(i) + ".jar";
    quor::testkit::spit(mods / name, bytes);
    files.push_back({{"path", "mods/" + name}, {"hashes", {{"sha1", quor::util::sha1_hex(bytes)}}}});
  }
  quor::testkit::FakeServer srv;
  srv.route("/manifest.json", quor::testkit::FakeResponse::json(
                                  Json({{"minecraft", "1.21.1"}, {"loader", {{"type", "fabric"}}}, {"files", files}}).dump()));

  quor::base::NullSink sink;
  quor::modsync::SyncResult r;
  const std::string tools = "cd '" + mods.string() +
                            "' && openssl dgst -sha1 *.jar >/dev/null && openssl dgst -sha256 *.jar >/dev/null";
  // Rounds take turns, so a change in the machine's load falls on both sides alike.
  double sync = 1e9, both = 1e9;
  for (int round = 0; round < 5; ++round) {
    sync = std::min(sync, seconds_of([&] { r = quor::modsync::sync_profile_mods(sink, "bench", srv.url("/manifest.json")); }));
    if (r.kept != 300 || r.downloaded != 0) {
      std::fprintf(stderr, "unexpected result: kept %u downloaded %u\n", r.kept, r.downloaded);
      return 1;
    }
    both = std::min(both, seconds_of([&] {
                      if (std::system(tools.c_str()) != 0) std::exit(1);
                    }));
  }
  std::printf("300 files, %.1f MiB, all present (best of 5 taking turns, warm cache; %s)\n", total / 1048576.0,
              load_text().c_str());
  std::printf("  sync_profile_mods       %.3f s\n", sync);
  std::printf("  openssl dgst sha1+sha256 %.3f s (each one process over the folder, started through sh)\n", both);
  std::printf("  ratio %.2f vs openssl dgst -sha1 + -sha256 (target <= 1.10) %s\n", sync / both,
              sync / both <= 1.1 ? "ok" : "over");
  return 0;
}
