#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quor::testkit {

// Points $HOME at a fresh temporary folder for the lifetime of the object, so the data
// folder of every test is its own. Restores the old value afterwards. In the Windows build
// path() is the user's profile folder itself (tests/windows/temp_home_windows.cpp), whose
// own folders lead elsewhere (under Wine, links to the whole Unix home): walk data(), never
// path().
class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;
  const std::filesystem::path& path() const { return dir_; }
  std::filesystem::path data() const { return dir_ / ".quorlauncher"; }

 private:
  std::filesystem::path dir_;
  std::string old_;
  bool had_old_ = false;
};

// A fresh empty temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Reads / writes a whole file (test helpers; no atomic rename needed here).
std::string slurp(const std::filesystem::path& p);
void spit(const std::filesystem::path& p, const std::string& bytes);
// The names in a folder, sorted; empty when it is missing.
std::vector<std::string> listing(const std::filesystem::path& dir);

}  // namespace quor::testkit
