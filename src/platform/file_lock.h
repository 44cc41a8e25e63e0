#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

// Exclusion between processes for a file the launcher owns: an advisory lock on a lock file
// beside it (flock on Linux, LockFileEx on Windows). The lock ends with the object, and
// with the process however it ends, so a killed writer never leaves it held.
namespace quor::platform {

class ProcessFileLock {
 public:
  virtual ~ProcessFileLock() = default;
};

// Opens (creating when needed) `lock_file` and waits until this process holds it
// exclusively. Throws std::system_error when the file cannot be opened or locked.
std::unique_ptr<ProcessFileLock> lock_file_exclusive(const std::filesystem::path& lock_file);

// This process's id, and whether a process with the given id is running (a process that
// exists but may not be signalled counts as running).
uint32_t current_process_id();
bool process_running(uint32_t pid);

}  // namespace quor::platform
