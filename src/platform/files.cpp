#include "platform/files.h"

#include <atomic>

namespace quor::platform {

// The system's own answer (files_<os>.cpp).
bool system_file_names_ignore_case();

namespace {
// -1: the system's own answer; 0 or 1 set by a test.
std::atomic<int> g_ignore_case{-1};
}  // namespace

bool file_names_ignore_case() {
  const int set = g_ignore_case.load();
  return set < 0 ? system_file_names_ignore_case() : set == 1;
}

void set_file_names_ignore_case(std::optional<bool> value) { g_ignore_case = value ? (*value ? 1 : 0) : -1; }

std::error_code remove_tree(const std::filesystem::path& path, std::filesystem::path* failed) {
  std::error_code ec;
  const auto kind = entry_kind(path, ec);
  if (!ec && kind == EntryKind::Folder) {
    for (const auto& e : list_folder(path, ec))
      if (auto err = remove_tree(path / e.name, failed)) return err;
  }
  if (!ec && kind) ec = remove_entry(path);
  if (ec && failed) *failed = path;
  return ec;
}

}  // namespace quor::platform
