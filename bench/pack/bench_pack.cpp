// Pack export and import on a generated profile: 10,000 small files and a 600 MB world, or
// (gen-many) 70,000 small files.
//   bench_pack gen WORK            writes the profile "Bench" below $HOME
//   bench_pack gen-many WORK       writes a profile "Bench" of 70,000 small files instead
//   bench_pack export DEST         exports it (prints seconds and peak resident memory)
//   bench_pack import PACK         imports the pack below $HOME (likewise)
// run.sh times `zip -r -6` and `unzip -q` on the same data and prints the ratios.
#include <sys/resource.h>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/profiles.h"
#include "base/coro.h"
#include "base/events.h"
#include "base/paths.h"
#include "pack/export.h"
#include "pack/import.h"

namespace fs = std::filesystem;
using namespace quor;

namespace {

struct Rng {
  uint64_t s = 0x9e3779b97f4a7c15ull;
  uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
};

void write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Region files are mostly compressed chunks already: half of every 4 KiB sector is noise,
// half a repeating pattern, so Deflate has real work and gains about half.
std::string region_bytes(Rng& rng, size_t size) {
  std::string out(size, '\0');
  for (size_t at = 0; at < size; at += 4096) {
    for (size_t i = 0; i < 2048 && at + i + 8 <= size; i += 8) {
      uint64_t v = rng.next();
      std::memcpy(&out[at + i], &v, 8);
    }
    for (size_t i = 2048; i < 4096 && at + i < size; ++i) out[at + i] = static_cast<char>("minecraft:stone,"[i % 16]);
  }
  return out;
}

std::string config_text(Rng& rng) {
  std::string out;
  size_t lines = 10 + rng.next() % 90;
  for (size_t i = 0; i < lines; ++i)
    out += "option_" + std::to_string(rng.next() % 1000) + " = " + std::to_string(rng.next() % 100000) + "\n";
  return out;
}

fs::path new_bench_profile() {
  auto p = app::default_profile();
  p.name = "Bench";
  p = app::save_profile(p);
  return app::instance_dir(p.id);
}

int gen_many() {
  fs::path dir = new_bench_profile();
  Rng rng;
  for (int d = 0; d < 700; ++d)
    for (int f = 0; f < 100; ++f)
      write(dir / "config" / ("mod" + std::to_string(d)) / ("file" + std::to_string(f) + ".toml"), config_text(rng));
  std::printf("generated %s\n", dir.c_str());
  return 0;
}

int gen() {
  fs::path dir = new_bench_profile();
  Rng rng;
  for (int d = 0; d < 100; ++d)
    for (int f = 0; f < 100; ++f)
      write(dir / "config" / ("mod" + std::to_string(d)) / ("file" + std::to_string(f) + ".toml"), config_text(rng));
  for (int r = 0; r < 60; ++r)
    write(dir / "saves" / "World" / "region" / ("r." + std::to_string(r % 8) + "." + std::to_string(r / 8) + ".mca"),
          region_bytes(rng, 10 << 20));
  std::printf("generated %s\n", dir.c_str());
  return 0;
}

void report(const char* what, std::chrono::steady_clock::time_point start) {
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("%s %.3f %ld\n", what, secs, ru.ru_maxrss);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string mode = argv[1];
  if (mode == "gen") return gen();
  if (mode == "gen-many") return gen_many();
  if (argc < 3) return 2;
  auto start = std::chrono::steady_clock::now();
  if (mode == "export") {
    std::string id;
    for (auto& p : app::load_profiles())
      if (p.name == "Bench") id = p.id;
    pack::export_profile(id, argv[2]);
    report("export", start);
    return 0;
  }
  if (mode == "import") {
    auto sink = std::make_shared<base::NullSink>();
    asio::co_spawn(base::task_executor(), pack::import_pack(sink, argv[2]), asio::use_future).get();
    report("import", start);
    return 0;
  }
  return 2;
}
