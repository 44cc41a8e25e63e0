#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace quor::platform {

// Failures of this layer's own that the system has no code for.
enum class FileError {
  NotRegular = 1,  // a FIFO, device, socket or folder where a file was expected
  TooLarge,        // a whole-file read past its limit
};
const std::error_category& file_error_category();
std::error_code make_error_code(FileError e);

// One open file, closed when the object goes. Handles are never inherited by child
// processes. Every failure comes back as the system's error code (generic category on
// Linux, system category on Windows) or a FileError; nothing here throws. Every operation
// asks the failure seam of platform/file_fault.h first.
class File {
 public:
  struct CreateOptions {
    bool executable = false;  // mode 755 instead of 644 where the system has modes
    bool owner_only = false;  // mode 600: scratch files other users must not read
    bool no_follow = false;   // fail on a link at the path instead of writing through it
    bool exclusive = false;   // fail with "file exists" when anything is at the path
  };

  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing file for reading.
  static File open_read(const std::filesystem::path& p, bool no_follow, std::error_code& ec);
  // Opens an existing regular file (a link to one included) for reading and nothing else: a
  // FIFO, a socket, a device ("/dev/zero", "COM1", "NUL", "\\.\pipe\x") or a folder gives
  // FileError::NotRegular at once (opening a FIFO would wait for a writer, reading a pipe or a
  // serial port for data that may never come). A loop of links gives the system's error.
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
  // Reads exactly `size` bytes at `offset` (the position for read() is not defined after
  // it); a file that ends before gives "end of file" (std::errc::io_error).
  std::error_code read_at(void* data, size_t size, uint64_t offset) const;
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
  File(intptr_t handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}

  // The per-system parts. One call each; the portable code above them loops and asks the
  // failure seam.
  static intptr_t os_open_read(const std::filesystem::path& p, bool no_follow, std::error_code& ec);
  static intptr_t os_open_regular(const std::filesystem::path& p, std::error_code& ec);
  static intptr_t os_create(const std::filesystem::path& p, const CreateOptions& opts, std::error_code& ec);
  struct Io {
    size_t done = 0;
    std::error_code ec;
    bool interrupted = false;  // nothing happened; try again
  };
  Io write_some(const char* data, size_t size);
  Io read_some(char* data, size_t size);
  Io read_some_at(char* data, size_t size, uint64_t offset) const;
  std::error_code sync_handle();
  std::error_code close_handle();
  std::error_code write_through(const char* data, size_t size);

  intptr_t handle_ = kNone;
  std::filesystem::path path_;  // as opened: the failure seam is asked by path
  std::vector<char> pending_;   // what write() collected
};

// Renames `from` over `to`, replacing a file there in one step.
std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to);
// The system's part of replace_file.
std::error_code os_replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file, link or empty folder (a read-only file too; paths of any length) after
// asking the failure seam; a path with nothing there, or below a folder that is not there, is
// no failure. (platform::remove_entry of files.h is the same removal without the seam, for
// which nothing there is the system's error.)
std::error_code remove_file(const std::filesystem::path& p);

// Creates the folder with its missing parents (paths of any length); a folder, or a link to
// one, already there is no failure, and anything else there is "not a directory".
std::error_code make_directories(const std::filesystem::path& dir);

// Whether `ec` is the system's word for "nothing there": no such file, or (on Windows) no such
// folder above it.
bool names_nothing(const std::error_code& ec);
// The system's part of make_directories: creates the one folder `dir`, whose parent must be
// there (else an error for which names_nothing holds); a folder or a link to one already there
// is no failure, anything else there is "not a directory".
std::error_code os_make_directory(const std::filesystem::path& dir);

// Copies the regular file `from` to `to` (created or emptied), byte for byte, through File.
std::error_code copy_file_bytes(const std::filesystem::path& from, const std::filesystem::path& to,
                                const File::CreateOptions& opts = {});

// Writes `bytes` to a temporary file beside `target` (platform/temp_file.h), makes it
// durable when `sync` is set, and renames it over `target`: a reader, or a crash, sees
// either the old or the new content, never a part. On failure the temporary file is gone and
// `target` is as it was.
std::error_code write_and_replace(const std::filesystem::path& target, std::string_view bytes, bool sync = true);

}  // namespace quor::platform

template <>
struct std::is_error_code_enum<quor::platform::FileError> : std::true_type {};
