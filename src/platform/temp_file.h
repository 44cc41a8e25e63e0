#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/file.h"
#include "platform/file_lock.h"

// The one way the launcher makes a file that becomes another one when it is complete (an
// owned file's next content, a download, a pack being written, a mod being placed): created
// under a fresh hidden name in the folder of the file it will become, then either kept (renamed
// onto that file) or discarded. A reader, or a crash, never sees half a file under the final
// name.
//
// Names: "." + the final name (cut to 100 bytes) + ".tmp-" + process id + "-" + counter +
// "-" + random + an optional suffix (".part" for downloads). The writer holds a claim on the
// file (platform/file_lock.h) until it is kept or discarded, which tells a leftover of a
// killed writer from a file still being written; the process id in the name (temp_name_owner)
// tells the same for older builds that took no claim.
namespace quor::platform {

class TempFile {
 public:
  TempFile() = default;
  ~TempFile();
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // A new, empty file beside `target` under a name no file had (created exclusively).
  static TempFile create(const std::filesystem::path& target, std::string_view suffix, std::error_code& ec,
                         const File::CreateOptions& opts = {});

  const std::filesystem::path& path() const { return path_; }
  File& file() { return file_; }
  bool is_open() const { return !path_.empty(); }

  // Closes the file (writing what is buffered; made durable first when `sync`) and renames
  // it over `target`. On failure the temporary file is removed and `target` is as it was.
  std::error_code keep(const std::filesystem::path& target, bool sync = false);
  // The same, but only where nothing is at `target`: then "file exists", the temporary file
  // is removed and what is at `target` stays.
  std::error_code keep_new(const std::filesystem::path& target);
  // Closes the file (writing what is buffered) and leaves it where it is, under its
  // temporary name, for a later step (a runtime archive checked before it is unpacked); the
  // caller removes it. On failure the file is removed and the path is empty.
  std::filesystem::path release(std::error_code& ec);
  // Closes and removes the file; the destructor does the same for a file neither kept nor
  // released.
  void discard();

 private:
  std::error_code close_for_keeping(bool sync);
  // After the file was put in place (`ec` clear) it is no longer ours; after a failure it goes.
  std::error_code settle(std::error_code ec);

  File file_;
  std::filesystem::path path_;
  WriterClaim claim_;  // released only once the file is renamed or removed
};

// Copies the regular file `from` onto `to` through a temporary file beside it: `to` gets the
// whole copy or stays as it was.
std::error_code copy_file_whole(const std::filesystem::path& from, const std::filesystem::path& to);

// A fresh temporary name beside `target`, for what is not a single file written here: a
// folder unpacked whole before it is moved into place.
std::filesystem::path temp_path_for(const std::filesystem::path& target, std::string_view suffix);

// The process id a name made by this type (or by an older build's temporary files) carries,
// or 0 for any other name.
uint32_t temp_name_owner(std::string_view file_name);

}  // namespace quor::platform
