#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/error.h"
#include "base/safe_name.h"
#include "platform/file_lock.h"

namespace quor::base {
namespace fs = std::filesystem;

// The most a whole-file read holds: far above any file the launcher keeps (a profile list
// with picture icons stays below a few MiB), far below what would exhaust memory.
inline constexpr uint64_t kMaxWholeFileBytes = 256ull << 20;

// Reads a whole regular file (a link to one included); nullopt when it is missing,
// unreadable, not a regular file (a FIFO, a device) or larger than `max_bytes`.
std::optional<std::string> read_file(const fs::path& p, uint64_t max_bytes = kMaxWholeFileBytes);
// The same with the reason: the system's error, or platform::FileError NotRegular / TooLarge.
std::optional<std::string> read_file(const fs::path& p, std::error_code& ec, uint64_t max_bytes = kMaxWholeFileBytes);

// Writes the bytes to a temporary file beside `p`, flushes it to disk and renames it over
// `p`, so a crash leaves either the old or the new file, never half of one. The folder is
// created unless `make_folder` is false. Throws AppError(Io).
void write_file_atomic(const fs::path& p, std::string_view bytes, bool make_folder = true);

// AppError(Io) "Keine reguläre Datei: PATH": what is at an owned file's place is a FIFO, a
// device, a socket or a folder, and is left as it is.
AppError not_a_regular_file(const fs::path& p);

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

// Removes the temporary files write_file_atomic left in `dir` (not below it) when their
// writer is gone (it was killed during a save): no writer claims them (platform/file_lock.h)
// and the process their name carries is not running here (older builds took no claim). Files
// of other names, and those of live writers, stay. Never fails.
void remove_stale_temp_files(const fs::path& dir);
// The same for the launcher's part files alone, under their hidden temporary names:
// downloads (".part") and archives waiting for their check (".download"; older builds also
// staged mods under that suffix, and their leftovers go too).
void remove_stale_part_files(const fs::path& dir);

// The file a symbolic link at `p` finally leads to (through a chain of links, a relative one
// read from the link's folder); `p` itself when it is no link. A loop of links (more than the
// system follows) gives the system's "too many levels of symbolic links" error; a link that
// cannot be read gives its error.
fs::path link_target(const fs::path& p, std::error_code& ec);

// Keeps an owned file that does not parse aside as NAME.bad (replacing an older one), so the
// content that replaces it does not lose it. A failure to do so does not block the save.
void keep_aside_as_bad(const fs::path& p);

// Texts from the page and from the launcher's JSON files are UTF-8; a path made from them
// must not go through the system's narrow code page (on Windows that garbles "Über").
fs::path utf8_path(std::string_view text);
std::string path_utf8(const fs::path& p);

// Joins a relative path from a document or a request below `base` when normal_relative_path
// accepts it (so no "..", no root, no drive, no device name), else nullopt.
std::optional<fs::path> safe_join(const fs::path& base, std::string_view relative);

}  // namespace quor::base
