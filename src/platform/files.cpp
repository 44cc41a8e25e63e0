/*
 * Keeps the letter-case answer a test may set in place of the system's, and builds tree removal,
 * new-folder creation and hard links on the per-system calls, each asking the failure seam before
 * touching the disk.
 */
#include "platform/files.h"

#include <atomic>

#include "platform/file_fault.h"

namespace quor::platform {

namespace {
// -1: the system's own answer; 0 or 1 set by a test.
std::atomic<int> g_ignore_case{-1};
}  // namespace

bool file_names_ignore_case() {
  const int set = g_ignore_case.load();
  return set < 0 ? system_file_names_ignore_case() : set == 1;
}

void set_file_names_ignore_case(std::optional<bool> value) { g_ignore_case = value ? (*value ? 1 : 0) : -1; }

// Depth first: entries go before their folder; an error from below returns at once, leaving
// `failed` as the innermost path that failed.
std::error_code remove_tree(const std::filesystem::path& path, std::filesystem::path* failed) {
  std::error_code ec;
  const auto kind = entry_kind(path, ec);
  if (!ec && kind == EntryKind::Folder) {
    for (const auto& e : list_folder(path, ec))
      if (auto err = remove_tree(path / e.name, failed)) return err;
  }
  // An empty `kind` means nothing is there: nothing is removed and no error is given.
  if (!ec && kind) ec = injected_fault(FileOp::Remove, path);
  if (!ec && kind) ec = remove_entry(path);
  if (ec && failed) *failed = path;
  return ec;
}

std::error_code make_new_directory(const std::filesystem::path& dir) {
  if (auto ec = injected_fault(FileOp::MakeDir, dir)) return ec;
  std::error_code ec;
  // create_directory answers false without an error when something already has the name; that
  // becomes "file exists".
  if (!std::filesystem::create_directory(dir, ec) && !ec) ec = std::make_error_code(std::errc::file_exists);
  return ec;
}

std::error_code make_hard_link(const std::filesystem::path& existing, const std::filesystem::path& link) {
  if (auto ec = injected_fault(FileOp::Create, link)) return ec;
  std::error_code ec;
  std::filesystem::create_hard_link(existing, link, ec);
  return ec;
}

}  // namespace quor::platform
