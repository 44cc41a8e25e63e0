#pragma once
#include <iostream>
#include <string>

#include "base/fileio.h"

// The command line of the programs that write a page's generated TypeScript file from the
// core's own tables: `TOOL FILE` writes it, `TOOL --check FILE` fails while it is stale.
// `source` names the table in the message, `target` the build target that writes the file.
namespace quor::core {

inline int generated_ts_main(int argc, char** argv, const char* tool, const std::string& want, const char* source,
                             const char* target) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::cerr << "usage: " << tool << " [--check] FILE\n";
    return 2;
  }
  const std::string path = argv[argc - 1];
  if (check) {
    if (base::read_file(path) == want) return 0;
    std::cerr << path << " is not what " << source << " give; run: cmake --build build --target " << target << "\n";
    return 1;
  }
  base::write_file_atomic(path, want);
  return 0;
}

}  // namespace quor::core
