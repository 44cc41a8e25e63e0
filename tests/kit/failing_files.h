#pragma once
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_fault.h"

// Makes one kind of file operation fail the way a full or broken disk does, through the
// platform layer's failure seam, for the writers' failure tables:
//
//   for (FileOp op : testkit::kWriteOps) {
//     testkit::FailingFiles fail(op, "profiles.json");   // every such operation on a path
//     ...                                                 // holding "profiles.json" fails
//   }
namespace quor::testkit {

using platform::FileOp;

// The operations a writer goes through, in the order it meets them.
inline const std::vector<FileOp> kWriteOps = {FileOp::MakeDir, FileOp::Create, FileOp::Write,
                                              FileOp::Sync,    FileOp::Close,  FileOp::Rename};

class FailingFiles {
 public:
  // `op` on any path whose generic UTF-8 form holds `path_part` (empty: every path) fails with
  // `err`, from the `from`-th such call on (1: the first).
  FailingFiles(FileOp op, std::string path_part, std::errc err = std::errc::no_space_on_device, int from = 1)
      : fault_([this, op, part = std::move(path_part), err, from](FileOp o, const std::filesystem::path& p) {
          if (o != op) return std::error_code();
          const auto generic = p.generic_u8string();
          if (!part.empty() && std::string(generic.begin(), generic.end()).find(part) == std::string::npos)
            return std::error_code();
          return ++seen_ >= from ? std::make_error_code(err) : std::error_code();
        }) {}

  // How many calls the rule matched (failed or not yet).
  int seen() const { return seen_; }

 private:
  std::atomic<int> seen_{0};
  platform::ScopedFileFault fault_;
};

// "IO-Fehler: No space left on device (os error 28)", as the launcher reports the default error.
inline std::string no_space_text() {
  return "IO-Fehler: " + std::make_error_code(std::errc::no_space_on_device).message() + " (os error " +
         std::to_string(static_cast<int>(std::errc::no_space_on_device)) + ")";
}

}  // namespace quor::testkit
