// The test kit's folders on Windows. The data folder follows the user's profile folder, which
// no variable redirects, so a "temporary home" is the profile folder itself with the data
// folder emptied before and after: the tests that use it run one at a time (their ctest
// entries share a lock), inside the build's private Wine prefix.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "kit/temp_home.h"
#include "platform/os.h"

namespace quor::testkit {

namespace fs = std::filesystem;

namespace {
fs::path make_temp() {
  static std::atomic<unsigned> next{0};
  const fs::path base = fs::temp_directory_path();
  for (int tries = 0; tries < 100; ++tries) {
    fs::path p = base / ("quortest-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(next++) + "-" +
                         std::to_string(GetTickCount64() % 100000));
    if (fs::create_directory(p)) return p;
  }
  throw std::runtime_error("no fresh temporary folder");
}
}  // namespace

TempHome::TempHome() : dir_(platform::home_dir()) {
  std::error_code ec;
  fs::remove_all(data(), ec);
}

TempHome::~TempHome() {
  std::error_code ec;
  fs::remove_all(data(), ec);
}

TempDir::TempDir() : dir_(make_temp()) {}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void spit(const fs::path& p, const std::string& bytes) {
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace quor::testkit
