#include "base/fileio.h"

#include <algorithm>
#include <map>

#include "base/error.h"
#include "base/failure.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/temp_file.h"

namespace quor::base {

// Through the platform's file rather than a stream: a stream's handle on Windows keeps others
// from renaming over the file while it is open, so a reader would make a concurrent write of
// the same owned file fail.
std::optional<std::string> read_file(const fs::path& p, std::error_code& ec, uint64_t max_bytes) {
  platform::File in = platform::File::open_regular(p, ec);
  if (ec) return std::nullopt;
  const uint64_t size = in.regular_size(ec);
  if (ec) return std::nullopt;
  if (size > max_bytes) {
    ec = platform::FileError::TooLarge;
    return std::nullopt;
  }
  // Read straight into room sized once (large pages for a document-sized file): growing a
  // string piece by piece copies it again and again into memory the system must fault in.
  std::string out;
  platform::reserve_large(out, static_cast<size_t>(size) + 1);
  out.resize(static_cast<size_t>(size) + 1);  // one byte more tells a file that grew
  size_t have = 0;
  while (size_t n = in.read(out.data() + have, out.size() - have, ec)) {
    have += n;
    // A file that grows while it is read is still held to the limit.
    if (have > max_bytes) {
      ec = platform::FileError::TooLarge;
      return std::nullopt;
    }
    if (have == out.size()) out.resize(std::min<uint64_t>(std::max<size_t>(out.size() * 2, size_t{1} << 16), max_bytes + 1));
  }
  if (ec) return std::nullopt;
  out.resize(have);
  return out;
}

std::optional<std::string> read_file(const fs::path& p, uint64_t max_bytes) {
  std::error_code ec;
  return read_file(p, ec, max_bytes);
}

void write_file_atomic(const fs::path& p, std::string_view bytes, bool make_folder) {
  if (make_folder && p.has_parent_path())
    if (auto ec = platform::make_directories(p.parent_path())) throw AppError::io(ec);
  if (auto ec = platform::write_and_replace(p, bytes)) throw AppError::io(ec);
}

AppError not_a_regular_file(const fs::path& p) { return AppError::io("Keine reguläre Datei: " + path_utf8(p)); }

void FileLock::lock() {
  mu_.lock();
  if (depth_++ > 0 || !across_processes_) return;
  fs::path lock_path = file_;
  lock_path += ".lock";
  if (file_.has_parent_path()) platform::make_directories(file_.parent_path());
  // A folder where no lock file can be made (read-only, full) cannot take the write either:
  // the cycle then goes on under this process's lock and the write reports the system's text.
  held_ = value_or_fallback<std::unique_ptr<platform::FileLock>>("the write that follows reports why the folder is unusable",
                                                                 nullptr, [&] {
                                                                   return std::make_unique<platform::FileLock>(lock_path);
                                                                 });
}

void FileLock::unlock() {
  if (--depth_ == 0) held_.reset();
  mu_.unlock();
}

namespace {
// Where a file's lock is kept: its folder resolved, its own name as it stands. The name itself
// is never resolved: a file that is a symbolic link (dotfile managers make them) may be
// relinked or replaced while the lock is held, and a key that followed the link would then
// change, so the file's own lock would be taken a second time (and wait for itself forever).
// The folder is resolved so that every spelling of it shares one lock.
fs::path lock_key(const fs::path& p) {
  std::error_code ec;
  const fs::path abs = fs::absolute(p, ec).lexically_normal();
  if (ec || !abs.has_filename()) return p.lexically_normal();
  const fs::path dir = fs::weakly_canonical(abs.parent_path(), ec);
  return ec ? abs : dir / abs.filename();
}

// The registry lives as long as the process and is never destroyed: threads the launcher
// does not join (exit watchers, detached pool work) may still be releasing a lock while the
// process's static objects are torn down at exit.
FileLock& lock_for(const fs::path& p, bool across_processes) {
  static auto* guard = new std::mutex;
  static auto* locks = new std::map<std::pair<fs::path, bool>, std::unique_ptr<FileLock>>;
  fs::path key = lock_key(p);
  std::lock_guard lk(*guard);
  auto& slot = (*locks)[{key, across_processes}];
  if (!slot) slot = std::make_unique<FileLock>(key, across_processes);
  return *slot;
}

}  // namespace

FileLock& owned_file_lock(const fs::path& p) { return lock_for(p, true); }
FileLock& file_lock(const fs::path& p) { return lock_for(p, false); }

namespace {
bool is_part_file_name(std::string_view name) {
  return name.starts_with('.') && (name.ends_with(".part") || name.ends_with(".download"));
}

void sweep_temp_files(const fs::path& dir, bool parts_only) {
  std::error_code ec;
  for (const auto& entry : platform::list_folder(dir, ec)) {
    if (entry.kind != platform::EntryKind::File) continue;
    const std::string name = path_utf8(entry.name);
    const uint32_t owner = platform::temp_name_owner(name);
    if (owner == 0 || (parts_only && !is_part_file_name(name))) continue;
    if (owner == platform::current_process_id() || platform::process_running(owner)) continue;
    // A leftover that cannot go now (or a live writer's file) is looked at again next time.
    platform::remove_unclaimed(dir / entry.name);
  }
}
}  // namespace

void remove_stale_temp_files(const fs::path& dir) { sweep_temp_files(dir, false); }
void remove_stale_part_files(const fs::path& dir) { sweep_temp_files(dir, true); }

fs::path link_target(const fs::path& p, std::error_code& ec) {
  constexpr int kMaxHops = 40;  // what the system itself follows before it reports a loop
  fs::path at = p;
  for (int hop = 0; hop <= kMaxHops; ++hop) {
    const auto st = fs::symlink_status(at, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return at;
    ec.clear();
    if (!fs::is_symlink(st)) return at;
    fs::path next = fs::read_symlink(at, ec);
    if (ec) return at;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return at;
}

void keep_aside_as_bad(const fs::path& p) {
  fs::path bad = p;
  bad += ".bad";
  ignore_error("losing the copy kept aside must not block the save", platform::replace_file(p, bad));
}

fs::path utf8_path(std::string_view text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string path_utf8(const fs::path& p) {
  auto u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}

std::optional<fs::path> safe_join(const fs::path& base, std::string_view relative) {
  auto rel = normal_relative_path(relative);
  if (!rel) return std::nullopt;
  return base / utf8_path(*rel);
}

}  // namespace quor::base
