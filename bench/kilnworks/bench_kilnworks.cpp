// Generator figures, printed as ratios; not a test.
//  1. Time: generating the tree from a 40 MB document file (read, parse, decode, write)
//     against the plain tools doing the reading and the writing: `cat` of the document and
//     `cp -r` of the generated tree, started from the same parent; rounds taking turns.
//  2. Memory: the generating process's peak resident size against the document's size.
// Each measured run happens in a fresh child process so the figures do not mix.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../run_tool.h"
#include "studio_kit.h"

using namespace studio_kit;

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
    gen = in_child([&] { generate_from_file(doc_file, gen_dir); });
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
