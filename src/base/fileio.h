#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/safe_name.h"
#include "platform/file_lock.h"

namespace quor::base {
namespace fs = std::filesystem;

// Reads a whole file; nullopt when it is missing or unreadable.
std::optional<std::string> read_file(const fs::path& p);

// Writes the bytes to a temporary file beside `p`, flushes it to disk and renames it over
// `p`, so a crash leaves either the old or the new file, never half of one. Throws AppError(Io).
void write_file_atomic(const fs::path& p, std::string_view bytes);

// The lock of one file, held across a read-change-write cycle so that concurrent writers
// (editor, launch, exit watcher, sync, import) never lose a change. Recursive: the thread
// holding it may take it again. Use it as std::lock_guard lk(owned_file_lock(p)).
class FileLock {
 public:
  FileLock(fs::path file, bool across_processes) : file_(std::move(file)), across_processes_(across_processes) {}
  void lock();
  void unlock();

 private:
  fs::path file_;
  bool across_processes_;
  std::recursive_mutex mu_;
  int depth_ = 0;                             // guarded by mu_
  std::unique_ptr<platform::FileLock> held_;  // guarded by mu_
};

// The lock of a file the launcher owns: excludes the other threads of this process and,
// through an advisory lock on NAME.lock beside the file, every other launcher process
// (a second window, quorctl). The same object for every spelling of the path.
FileLock& owned_file_lock(const fs::path& p);
// A lock among the threads of this process only (download part files).
FileLock& file_lock(const fs::path& p);

// Removes the temporary files write_file_atomic left in `dir` (not below it) when the
// process that wrote them is no longer running (it was killed during a save). Files of
// other names, and those of running processes, stay. Never fails.
void remove_stale_temp_files(const fs::path& dir);

// The file a symbolic link at `p` finally leads to (through a chain of links, a relative one
// read from the link's folder); `p` itself when it is no link. A loop of links, or one that
// cannot be read, ends the walk at the last path reached.
fs::path link_target(const fs::path& p);

// For files the launcher owns and reads leniently: when the file on disk exists but
// `parses` rejects it, it is kept aside as NAME.bad (replacing an older one) before the
// new content replaces it. Then writes atomically.
void replace_owned_file(const fs::path& p, std::string_view bytes, const std::function<bool(const std::string&)>& parses);

// Texts from the page and from the launcher's JSON files are UTF-8; a path made from them
// must not go through the system's narrow code page (on Windows that garbles "Über").
fs::path utf8_path(std::string_view text);
std::string path_utf8(const fs::path& p);

// Joins a relative path from a document or a request below `base` when normal_relative_path
// accepts it (so no "..", no root, no drive, no device name), else nullopt.
std::optional<fs::path> safe_join(const fs::path& base, std::string_view relative);

}  // namespace quor::base
