#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>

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

// A writer's claim on a file it is still writing under a temporary name (a download's part
// file): an advisory lock on that file, held from its creation until it is kept or dropped.
// Every process that shares the folder sees the lock, also one in another PID namespace (a
// sandboxed launcher sharing the data folder), where the process id in the name tells
// nothing; so a sweep of leftovers asks the lock, not the process list.
class WriterClaim {
 public:
  WriterClaim() = default;
  ~WriterClaim() { release(); }
  WriterClaim(WriterClaim&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }
  WriterClaim& operator=(WriterClaim&& other) noexcept {
    if (this != &other) {
      release();
      handle_ = other.handle_;
      other.handle_ = kNone;
    }
    return *this;
  }
  WriterClaim(const WriterClaim&) = delete;
  WriterClaim& operator=(const WriterClaim&) = delete;

  // Claims the file at `p` without waiting. "Resource unavailable" (errc::
  // resource_unavailable_try_again) when someone else holds its claim; "no such file" when the
  // file is no longer at `p` (a sweep removed it between its creation and this claim); any
  // other error when the file system keeps no such locks.
  static WriterClaim take(const std::filesystem::path& p, std::error_code& ec);
  bool held() const { return handle_ != kNone; }
  void release();

 private:
  static constexpr intptr_t kNone = -1;
  explicit WriterClaim(intptr_t h) : handle_(h) {}
  intptr_t handle_ = kNone;
};

// Removes the file at `p` when no writer claims it: the claim is taken first and held while
// that very file is removed, so a writer never loses a file it claimed. Answers true when it
// removed the file; false when a writer claims it, the file is gone or it could not be claimed
// or removed (the next sweep tries again). Asks the failure seam for the removal.
bool remove_unclaimed(const std::filesystem::path& p);

// This process's id, and whether a process with the given id is running (a process that
// exists but may not be signalled counts as running): for telling a crashed writer's
// leftovers from a running one's.
uint32_t current_process_id();
bool process_running(uint32_t pid);

}  // namespace quor::platform
