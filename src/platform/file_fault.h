#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

// The seam through which tests make file operations fail. Every file operation of the
// platform layer asks it first, with the operation and the path; an error it answers is the
// operation's result and the system is not called, as if the disk were full or broken. With
// nothing installed (every run but a test's) the question costs one atomic load.
namespace quor::platform {

enum class FileOp {
  OpenRead,  // opening an existing file to read it
  Create,    // creating or emptying a file to write it
  Read,
  Write,  // handing bytes to the system (a buffered write counts when it reaches the system)
  Sync,
  Close,
  Rename,  // replace_file, rename_no_replace, a temporary file kept
  Remove,
  MakeDir,
};

const char* file_op_name(FileOp op);

using FileFault = std::function<std::error_code(FileOp op, const std::filesystem::path& path)>;

// Installs `fault` for the object's lifetime, for every thread of the process; the one it
// replaced comes back afterwards.
class ScopedFileFault {
 public:
  explicit ScopedFileFault(FileFault fault);
  ~ScopedFileFault();
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;

 private:
  std::shared_ptr<const FileFault> previous_;
};

// The error a test wants `op` on `path` to end with, or none.
std::error_code injected_fault(FileOp op, const std::filesystem::path& path);

}  // namespace quor::platform
