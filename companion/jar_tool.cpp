// Build-time tool: writes the companion mod's jar with a fixed entry order and time stamp, so
// one set of sources gives one byte sequence (the launch compares the carried bytes).
//
//   quor_jar OUT.jar ITEM...
//     dir:NAME/        a folder entry
//     file:NAME=PATH   a file entry from PATH
//     tree:PREFIX=DIR  every regular file below DIR, sorted by path, named PREFIX + relative path
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "util/archive.h"

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void add_item(const std::string& item, std::vector<quor::util::ZipWriteEntry>& out) {
  auto colon = item.find(':');
  if (colon == std::string::npos) throw std::runtime_error("bad item " + item);
  const std::string kind = item.substr(0, colon), rest = item.substr(colon + 1);
  if (kind == "dir") {
    out.push_back({rest, "", 0755});
    return;
  }
  auto eq = rest.find('=');
  if (eq == std::string::npos) throw std::runtime_error("bad item " + item);
  const std::string name = rest.substr(0, eq);
  const fs::path path = rest.substr(eq + 1);
  if (kind == "file") {
    out.push_back({name, read_all(path)});
  } else if (kind == "tree") {
    std::vector<std::string> rel;
    for (const auto& e : fs::recursive_directory_iterator(path))
      if (e.is_regular_file()) rel.push_back(fs::relative(e.path(), path).generic_string());
    std::sort(rel.begin(), rel.end());
    for (const auto& r : rel) out.push_back({name + r, read_all(path / r)});
  } else {
    throw std::runtime_error("bad item kind " + kind);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: quor_jar OUT.jar ITEM...\n";
    return 2;
  }
  try {
    std::vector<quor::util::ZipWriteEntry> entries;
    for (int i = 2; i < argc; ++i) add_item(argv[i], entries);
    quor::util::zip_write(argv[1], entries);
  } catch (const std::exception& e) {
    std::cerr << "quor_jar: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
