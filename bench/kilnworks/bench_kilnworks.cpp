// Generator figures, printed as ratios; not a test.
//  1. Time: generating the tree from a 40 MB document file (read, parse, decode, write)
//     against the plain tools doing the reading and the writing: `cat` of the document and
//     `cp -r` of the generated tree, started from the same parent; rounds taking turns.
//  2. Memory: the generating process's peak resident size against the document's size.
// Each measured run happens in a fresh child process so the figures do not mix.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../run_tool.h"
#include "base/json.h"
#include "kilngen/generator.h"
#include "util/text.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using quor::Json;

namespace {

std::string random_bytes(std::mt19937_64& rng, size_t n) {
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

std::string data_url(std::mt19937_64& rng, const char* type, size_t raw) {
  return std::string("data:") + type + ";base64," + quor::util::base64(random_bytes(rng, raw));
}

std::string make_document() {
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

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_all(const fs::path& p, const std::string& bytes) {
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
    std::fprintf(stderr, "bench_kilnworks: child failed\n");
    std::exit(1);
  }
  close(pipefd[0]);
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  c.max_rss_kb = ru.ru_maxrss;
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_kilnworks WORK_FOLDER\n");
    return 2;
  }
  const fs::path work = argv[1];
  const fs::path doc_file = work / "project.json";
  // Built in a child so the measured children start from a small parent.
  in_child([&] { write_all(doc_file, make_document()); });
  const auto doc_size = fs::file_size(doc_file);

  // An idle child gives the resident size of the program itself.
  auto idle = in_child([] {});

  const fs::path gen_dir = work / "generated", copy_dir = work / "copied";
  const std::string load_before = load_text();
  std::vector<double> gen_ms, tool_ms;
  Child gen;
  for (int round = 0; round < 3; ++round) {  // taking turns: both meet the same load
    fs::remove_all(gen_dir);
    gen = in_child([&] {
      std::string text = read_all(doc_file);
      quor::kilngen::GenerateRequest req;
      req.project_path = gen_dir;
      req.project_data = text;
      quor::kilngen::generate_project(req);
    });
    gen_ms.push_back(gen.ms);
    fs::remove_all(copy_dir);
    tool_ms.push_back(in_child([&] {
                        run_tool({"cat", doc_file.string()});
                        run_tool({"cp", "-r", gen_dir.string(), copy_dir.string()});
                      }).ms);
  }
  size_t files = 0;
  uint64_t bytes = 0;
  for (auto& e : fs::recursive_directory_iterator(gen_dir))
    if (e.is_regular_file()) ++files, bytes += e.file_size();

  const double mb = 1024.0 * 1024.0;
  std::printf("document: %.1f MB; generated %zu files, %.1f MB (%s)\n", doc_size / mb, files, bytes / mb, load_before.c_str());
  const double g = median(gen_ms), t = median(tool_ms);
  std::printf(
      "time: generate %.0f ms, cat + cp -r %.0f ms, ratio %.2f vs cat + cp -r (target <= 2); runs [%.0f %.0f %.0f] / "
      "[%.0f %.0f %.0f] (%s)\n",
      g, t, g / t, gen_ms[0], gen_ms[1], gen_ms[2], tool_ms[0], tool_ms[1], tool_ms[2], load_text().c_str());
  const double peak = (gen.max_rss_kb - idle.max_rss_kb) * 1024.0;
  std::printf("memory: peak %.1f MB above the idle program (%.1f MB), ratio %.2f vs the document's size (target < 3)\n",
              peak / mb, idle.max_rss_kb / 1024.0, peak / static_cast<double>(doc_size));
  return 0;
}
