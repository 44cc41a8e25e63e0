#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

namespace quor::platform {

// An exclusive lock on a lock file, shared by every process of the user: a second holder
// (another thread or another launcher process) waits in the constructor until the first
// releases it. The file is created when missing and left in place. Throws
// std::system_error when the file cannot be opened or locked.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file);
  ~FileLock();
  // The lock on an existing lock file when no one holds it, none while someone does (a live
  // process at work), without waiting. Throws std::system_error when the file cannot be
  // opened (a missing one included) or locked for another reason.
  static std::unique_ptr<FileLock> try_take(const std::filesystem::path& file);
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  FileLock() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// This process's id, and whether a process with the given id is running (a process that
// exists but may not be signalled counts as running): for telling a crashed writer's
// leftovers from a running one's.
uint32_t current_process_id();
bool process_running(uint32_t pid);

}  // namespace quor::platform
