/*
 * Gives each test its own folder, made by mkdtemp under the system temp directory. TempHome also
 * points HOME at that folder and, on destruction, restores HOME or unsets it if there was none.
 * TempDir only owns its folder. Both remove the folder with errors ignored. listing gives an empty
 * result for a missing folder.
 */
#include "temp_home.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quor::testkit {

namespace {
std::filesystem::path make_temp() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "quortest-XXXXXX").string();
  // mkdtemp fills in the trailing XXXXXX in place, so it needs the writable buffer from
  // tmpl.data(), and the filled-in text is the new folder's name.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}
}  // namespace

TempHome::TempHome() : dir_(make_temp()) {
  if (const char* h = std::getenv("HOME")) {
    old_ = h;
    had_old_ = true;
  }
  ::setenv("HOME", dir_.c_str(), 1);
}

TempHome::~TempHome() {
  if (had_old_)
    ::setenv("HOME", old_.c_str(), 1);
  else
    ::unsetenv("HOME");
  // The error_code overload keeps the destructor from throwing if the folder is already gone or
  // cannot be fully removed.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

TempDir::TempDir() : dir_(make_temp()) {}
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void spit(const std::filesystem::path& p, const std::string& bytes) {
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> listing(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace quor::testkit
