#pragma once
// What the studio benches share: the document (200 blocks, 200 items, 30 entities, 8 sounds
// and 100 recipes with large textures, about 40 MB of JSON) and measured child processes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/fileio.h"
#include "base/json.h"
#include "kilngen/generator.h"
#include "util/text.h"

namespace studio_kit {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using quor::Json;

inline std::string random_bytes(std::mt19937_64& rng, size_t n) {
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

inline std::string data_url(std::mt19937_64& rng, const char* type, size_t raw) {
  return std::string("data:") + type + ";base64," + quor::util::base64(random_bytes(rng, raw));
}

inline std::string make_document() {
  std::mt19937_64 rng(42);
  Json doc = {{"modId", "bench_mod"}, {"name", "Bench Mod"}, {"minecraftVersion", "1.20.1"}};
  Json blocks = Json::array(), items = Json::array(), entities = Json::array(), sounds = Json::array();
  for (int i = 0; i < 200; ++i) {
    Json b = {{"name", "block_" + std::to_string(i)}, {"displayName", "Block " + std::to_string(i)}};
    if (i % 10 == 0) {
      b["textureMode"] = "per_face";
      Json faces = Json::object();
      for (const char* f : {"up", "down", "north", "south", "east", "west"}) faces[f] = data_url(rng, "image/png", 12000);
      b["faceTextures"] = faces;
    } else {
      b["textureUrl"] = data_url(rng, "image/png", 75000);
    }
    if (i % 20 == 0) b["isOre"] = true;
    if (i % 25 == 0) {
      b["blockstateProperties"] = Json::parse(R"([{"name":"lit","type":"boolean","values":["false","true"]}])");
      b["blockstateVariants"] = Json::array({{{"condition", "lit=true"}, {"textureUrl", data_url(rng, "image/png", 20000)}}});
    }
    blocks.push_back(b);
  }
  for (int i = 0; i < 200; ++i)
    items.push_back({{"name", "item_" + std::to_string(i)}, {"textureUrl", data_url(rng, "image/png", 45000)}});
  for (int i = 0; i < 30; ++i)
    entities.push_back({{"name", "entity_" + std::to_string(i)}, {"textureUrl", data_url(rng, "image/png", 100000)}});
  for (int i = 0; i < 8; ++i)
    sounds.push_back({{"name", "sound_" + std::to_string(i)}, {"oggDataUrl", data_url(rng, "audio/ogg", 450000)}});
  Json recipes = Json::array();
  for (int i = 0; i < 100; ++i)
    recipes.push_back({{"name", "recipe_" + std::to_string(i)},
                       {"pattern", {"AA", "AA"}},
                       {"key", {{"A", "minecraft:stone"}}},
                       {"result", "bench_mod:item_" + std::to_string(i)}});
  doc["blocks"] = blocks;
  doc["items"] = items;
  doc["entities"] = entities;
  doc["customSounds"] = sounds;
  doc["recipes"] = recipes;
  return doc.dump();
}

// A file's bytes as the launcher reads its documents: once, into room sized once.
inline std::string read_all(const fs::path& p) { return quor::base::read_file(p).value(); }

inline void write_all(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Child {
  double ms = 0;
  long max_rss_kb = 0;
};

// Runs `work` in a child; returns its wall time and peak resident size.
template <class F>
Child in_child(F work) {
  int pipefd[2];
  if (pipe(pipefd) != 0) std::exit(1);
  pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    auto t0 = Clock::now();
    work();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (write(pipefd[1], &ms, sizeof ms) != sizeof ms) _exit(2);
    _exit(0);
  }
  close(pipefd[1]);
  Child c;
  if (read(pipefd[0], &c.ms, sizeof c.ms) != sizeof c.ms) {
    std::fprintf(stderr, "bench: child failed\n");
    std::exit(1);
  }
  close(pipefd[0]);
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  c.max_rss_kb = ru.ru_maxrss;
  return c;
}

// The generator in process, as the studio's Run calls it: the document read from `doc_file`
// as text (through the launcher's own file reading, as `cat` reads it: once, into room sized
// once), the tree written below `out`.
inline void generate_from_file(const fs::path& doc_file, const fs::path& out) {
  const std::string doc = read_all(doc_file);  // the request only views the text
  quor::kilngen::GenerateRequest req;
  req.project_path = out;
  req.project_data = doc;
  quor::kilngen::generate_project(req);
}

}  // namespace studio_kit
