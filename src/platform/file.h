#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace quor::platform {

// One open file, closed when the object goes. Handles are never inherited by child
// processes. Every failure comes back as the system's error code (generic category on
// Linux, system category on Windows); nothing here throws.
class File {
 public:
  struct CreateOptions {
    bool executable = false;  // mode 755 instead of 644 where the system has modes
    bool no_follow = false;   // fail on a link at the path instead of writing through it
  };

  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing file for reading.
  static File open_read(const std::filesystem::path& p, bool no_follow, std::error_code& ec);
  // Opens an existing regular file (or a link to one) for reading and nothing else: a FIFO, a
  // socket, a device ("/dev/zero", "COM1", "NUL", "\\.\pipe\x") or a folder gives "invalid
  // argument", at once (opening a FIFO would wait for a writer, reading a pipe or a serial
  // port for data that may never come).
  static File open_regular(const std::filesystem::path& p, std::error_code& ec);
  // Creates a file for writing, or empties an existing one; its mode is set outright (not cut
  // by the umask, and also for a file that was there).
  static File create(const std::filesystem::path& p, const CreateOptions& opts, std::error_code& ec);

  bool is_open() const { return handle_ != kNone; }

  // Writes every byte (a short or interrupted write goes on where it stopped), after what
  // write() still holds.
  std::error_code write_all(const void* data, size_t size);
  // Buffered writing for many pieces (a zip being written, a download arriving in chunks):
  // they collect in a buffer of the file's own, growing as needed up to kWriteBuffer bytes,
  // and reach the system in large writes; a piece at least that large goes straight through.
  // flush() hands on what is collected; write_all, sync and close flush first. A file
  // dropped or replaced without close() discards what is still collected: a part file that
  // is thrown away needs no last write, and a caller that keeps the file closes it.
  std::error_code write(const void* data, size_t size);
  std::error_code flush();
  static constexpr size_t kWriteBuffer = size_t{1} << 20;
  // Reads up to `size` bytes; 0 at the end of the file.
  size_t read(void* data, size_t size, std::error_code& ec);
  // The size of the file when it is a regular file; "invalid argument" for anything else.
  uint64_t regular_size(std::error_code& ec) const;
  // Tells the system the file is read once from start to end (a hint; never fails).
  void advise_sequential();
  // Makes the content durable on disk.
  std::error_code sync();
  // Closes now and reports what closing reports (a late write error on some file systems).
  std::error_code close();

 private:
  static constexpr intptr_t kNone = -1;
  explicit File(intptr_t handle) : handle_(handle) {}

  // The per-system parts. One call each; the portable code above them loops.
  struct Io {
    size_t done = 0;
    std::error_code ec;
    bool interrupted = false;  // nothing happened; try again
  };
  Io write_some(const char* data, size_t size);
  Io read_some(char* data, size_t size);
  std::error_code sync_handle();
  std::error_code close_handle();
  std::error_code write_through(const char* data, size_t size);

  intptr_t handle_ = kNone;
  std::vector<char> pending_;  // what write() collected
};

// Renames `from` over `to`, replacing a file there in one step.
std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes `bytes` to `temp` (created or emptied), makes it durable when `sync` is set, and
// renames it over `target`: a reader, or a crash, sees either the old or the new content,
// never a part. On failure the temporary file is gone and `target` is as it was.
std::error_code write_and_replace(const std::filesystem::path& target, const std::filesystem::path& temp,
                                  std::string_view bytes, bool sync = true);

}  // namespace quor::platform
