#pragma once
// Shared by the fuzz targets: the one place that decides which failures are expected. A
// reader of outside bytes may refuse them with its own error (AppError, JsonError); any
// other exception escaping it, a crash, a leak or a sanitizer report is a finding.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/json.h"

namespace quor::fuzz {

inline std::string_view bytes(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Runs `f`; the refusals a reader is allowed to give are swallowed, nothing else is.
template <class F>
void refusals_allowed(F&& f) {
  try {
    f();
  } catch (const AppError&) {
  } catch (const JsonError&) {
  }
}

// A folder of this process for targets whose reader takes a path; removed at exit.
inline const std::filesystem::path& scratch_dir() {
  struct Dir {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("quor-fuzz-" + std::to_string(::getpid()));
    Dir() { std::filesystem::create_directories(path); }
    ~Dir() {
      std::error_code ec;  // a folder left in the temp folder is all a failure here costs
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Dir dir;
  return dir.path;
}

}  // namespace quor::fuzz
