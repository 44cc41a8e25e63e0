#pragma once
// What the Windows tests share: fresh folders and the helper program beside the tests.
#include <filesystem>

namespace quor::wintest {

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The folder of the running test program, where the build puts its helpers.
std::filesystem::path program_dir();
// The helper program (tests/windows/child.cpp).
std::filesystem::path child_exe();

}  // namespace quor::wintest
