#include "windows_kit.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace quor::wintest {

namespace fs = std::filesystem;

TempDir::TempDir() {
  static std::atomic<unsigned> next{0};
  const fs::path base = fs::temp_directory_path();
  for (int tries = 0; tries < 100; ++tries) {
    fs::path p = base / ("quortest-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(next++) + "-" +
                         std::to_string(GetTickCount64() % 100000));
    if (fs::create_directory(p)) {
      dir_ = p;
      return;
    }
  }
  throw std::runtime_error("no fresh temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

fs::path program_dir() {
  wchar_t buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  return fs::path(std::wstring(buf, n)).parent_path();
}

fs::path child_exe() { return program_dir() / "quor_child.exe"; }

}  // namespace quor::wintest
