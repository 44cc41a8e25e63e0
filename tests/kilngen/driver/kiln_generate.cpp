// Test driver: generates the project tree of a document file into a folder.
//   kiln_generate DOCUMENT.json OUT_FOLDER [OVERRIDE_FOLDER]
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/error.h"
#include "kilngen/generator.h"

int main(int argc, char** argv) {
  // Fewer than two arguments prints the usage and exits with 2, apart from the 1 that a failed
  // generation returns.
  if (argc < 3) {
    std::fprintf(stderr, "usage: kiln_generate DOCUMENT.json OUT_FOLDER [OVERRIDE_FOLDER]\n");
    return 2;
  }
  // The whole document is read in binary mode, so its bytes reach the generator unchanged.
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  quor::kilngen::GenerateRequest req;
  req.project_path = argv[2];
  req.project_data = doc;
  // The override folder is set only when a third argument is given; otherwise it stays unset.
  if (argc > 3) req.override_dir = std::filesystem::path(argv[3]);
  try {
    auto sum = quor::kilngen::generate_project(req);
    std::printf("%s: %llu files\n", sum.mod_id.c_str(), static_cast<unsigned long long>(sum.files));
    for (const auto& w : sum.warnings) std::printf("warning: %s\n", w.c_str());
  } catch (const quor::AppError& e) {
    std::fprintf(stderr, "%s\n", e.display().c_str());
    return 1;
  }
  return 0;
}
