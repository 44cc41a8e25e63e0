#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/error.h"
#include "platform/file.h"
#include "util/archive.h"

// What the archive readers of util share: the limits' errors and the careful creation of the
// files and folders an archive unpacks to.
namespace quor::util::detail {

AppError too_many_entries(uint64_t max);
// The most content an archive of `archive_bytes` may unpack to before it counts as a bomb.
uint64_t ratio_limit(const ExtractOptions& opts, uint64_t archive_bytes);
AppError ratio_error(const ExtractOptions& opts, const char* verb);

// What one extraction carries from entry to entry.
struct Unpacking {
  uint64_t total = 0;  // content bytes written so far
  // The folder the last file went into: archives list a folder's files together, so most
  // entries need no look at their folder at all.
  std::filesystem::path made_folder;
};

// Makes the folder `target` goes into, with its missing parents. False when something on the
// way is no folder (a file another entry wrote); other failures throw Io.
bool make_folder_of(const std::filesystem::path& target, Unpacking& run);
// A fresh file at `target`, never written through a link that is there; none when a file or a
// folder is there already (another entry's, under a name the file system reads as the same one).
std::optional<platform::File> create_entry_file(const std::filesystem::path& target, uint32_t perm);

}  // namespace quor::util::detail
