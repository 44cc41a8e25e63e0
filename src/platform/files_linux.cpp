#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_fault.h"
#include "platform/files.h"
#include "platform/opener.h"

namespace quor::platform {

std::optional<std::filesystem::path> standard_game_dir() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::nullopt;
  return std::filesystem::path(home) / ".minecraft";
}

void open_in_file_manager(const std::filesystem::path& dir) {
  // The desktop's default opener shows a folder in its file manager; a failure is ignored.
  open_path(dir);
}

// A folder can be made case-insensitive (ext4's casefold, a FAT stick), but names are
// compared the way the system's usual file systems do.
bool system_file_names_ignore_case() { return false; }

std::filesystem::path plain_path(const std::filesystem::path& p) { return p; }

bool is_full_path(const std::filesystem::path& p) { return p.is_absolute(); }

std::filesystem::path resolved_path(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path r = std::filesystem::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : r;
}

std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (auto ec = injected_fault(FileOp::Rename, to)) return ec;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  int err = errno;
  if (err != EINVAL && err != ENOSYS) return {err, std::generic_category()};
  // File systems without the no-replace flag: a hard link fails when the target exists,
  // which gives the same guarantee; then the old name goes.
  if (::link(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
  if (::unlink(from.c_str()) != 0) return {errno, std::generic_category()};
  return {};
}

std::optional<EntryKind> entry_kind(const std::filesystem::path& p, std::error_code& ec) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) {
    ec = errno == ENOENT ? std::error_code() : std::error_code(errno, std::generic_category());
    return std::nullopt;
  }
  ec.clear();
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  if (S_ISLNK(st.st_mode)) return EntryKind::Link;
  return EntryKind::Other;
}

std::optional<std::filesystem::path> stored_name(const std::filesystem::path& p, std::error_code& ec) {
  // A folder of a case-folding file system (ext4's casefold, a FAT stick) would find "a.jar" as
  // "A.jar"; only a listing tells the stored name there, which no placement here pays for.
  if (!entry_kind(p, ec)) return std::nullopt;
  return p.filename();
}

std::optional<FileIdentity> file_identity(const std::filesystem::path& p, std::error_code& ec) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) {
    ec = errno == ENOENT || errno == ENOTDIR ? std::error_code() : std::error_code(errno, std::generic_category());
    return std::nullopt;
  }
  ec.clear();
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::vector<FolderEntry> list_folder(const std::filesystem::path& dir, std::error_code& ec) {
  std::vector<FolderEntry> out;
  ec.clear();
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind_ec;
    const auto st = it->symlink_status(kind_ec);
    EntryKind kind = EntryKind::Other;
    if (std::filesystem::is_symlink(st))
      kind = EntryKind::Link;
    else if (std::filesystem::is_directory(st))
      kind = EntryKind::Folder;
    else if (std::filesystem::is_regular_file(st))
      kind = EntryKind::File;
    out.push_back({it->path().filename(), kind});
  }
  return out;
}

std::error_code remove_entry(const std::filesystem::path& p) {
  if (::unlink(p.c_str()) == 0) return {};
  if (errno != EISDIR) return {errno, std::generic_category()};
  return ::rmdir(p.c_str()) == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
}

}  // namespace quor::platform
