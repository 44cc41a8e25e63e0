/*
 * The portable half of File and of the free file functions: each operation asks the failure seam
 * first, then calls the per-system part and loops over short or interrupted transfers. Bytes from
 * write() collect in pending_ until kWriteBuffer would be passed. That is why flush runs before a
 * direct write, before sync and before close: without it, bytes would land out of order or be
 * lost. Failures the system has no code for come from FileError through a category of their own.
 */
#include "platform/file.h"

#include <utility>

#include "platform/file_fault.h"
#include "platform/files.h"
#include "platform/temp_file.h"

namespace quor::platform {

namespace fs = std::filesystem;

namespace {
// Gives FileError values their text; a code outside the enum reads as the general message.
class FileErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "quor-file"; }
  std::string message(int code) const override {
    switch (static_cast<FileError>(code)) {
      case FileError::NotRegular: return "Not a regular file";
      case FileError::TooLarge: return "File too large";
    }
    return "File error";
  }
};
}  // namespace

const std::error_category& file_error_category() {
  // One static instance, because error_code compares categories by address and every FileError
  // code must point at this same object.
  static const FileErrorCategory category;
  return category;
}

std::error_code make_error_code(FileError e) { return {static_cast<int>(e), file_error_category()}; }

File File::open_read(const fs::path& p, bool no_follow, std::error_code& ec) {
  // An error answered by the seam becomes the result, and the system is never asked to open the
  // file.
  if ((ec = injected_fault(FileOp::OpenRead, p))) return File();
  intptr_t h = os_open_read(p, no_follow, ec);
  return ec ? File() : File(h, p);
}

File File::open_regular(const fs::path& p, std::error_code& ec) {
  if ((ec = injected_fault(FileOp::OpenRead, p))) return File();
  intptr_t h = os_open_regular(p, ec);
  return ec ? File() : File(h, p);
}

File File::create(const fs::path& p, const CreateOptions& opts, std::error_code& ec) {
  if ((ec = injected_fault(FileOp::Create, p))) return File();
  intptr_t h = os_create(p, opts, ec);
  return ec ? File() : File(h, p);
}

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kNone)),
      path_(std::exchange(other.path_, {})),
      pending_(std::exchange(other.pending_, {})) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The target's collected bytes are discarded, not written, before its handle closes and the
    // other file's state moves in.
    pending_.clear();  // dropped, not written: see write()
    close_handle();
    handle_ = std::exchange(other.handle_, kNone);
    path_ = std::exchange(other.path_, {});
    pending_ = std::exchange(other.pending_, {});
  }
  return *this;
}

File::~File() { close_handle(); }

std::error_code File::write_through(const char* data, size_t size) {
  if (size == 0) return {};
  if (auto ec = injected_fault(FileOp::Write, path_)) return ec;
  while (size > 0) {
    Io r = write_some(data, size);
    // An interrupted call wrote nothing, so the same bytes are tried again; a partial write moves
    // past what was done.
    if (r.interrupted) continue;
    if (r.ec) return r.ec;
    data += r.done;
    size -= r.done;
  }
  return {};
}

std::error_code File::flush() {
  if (pending_.empty()) return {};
  auto ec = write_through(pending_.data(), pending_.size());
  pending_.clear();  // the capacity stays for the next pieces
  return ec;
}

std::error_code File::write_all(const void* data, size_t size) {
  // Collected pieces go out first, so these bytes land after them in order.
  if (auto ec = flush()) return ec;
  return write_through(static_cast<const char*>(data), size);
}

std::error_code File::write(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  // With kWriteBuffer at 1 MiB: 900 KiB pending plus a 200 KiB piece passes it, so the 900 KiB are
  // flushed and the 200 KiB start a fresh buffer; a 1 MiB piece flushes and then goes straight
  // through.
  if (pending_.size() + size > kWriteBuffer)
    if (auto ec = flush()) return ec;
  if (size >= kWriteBuffer) return write_through(p, size);
  pending_.insert(pending_.end(), p, p + size);
  return {};
}

std::error_code File::sync() {
  if (auto ec = flush()) return ec;
  if (auto ec = injected_fault(FileOp::Sync, path_)) return ec;
  return sync_handle();
}

std::error_code File::close() {
  std::error_code ec = flush();
  // The seam is asked about closing only for an open file, and the handle is closed even when the
  // flush failed; the flush error outranks the seam's, which outranks the system's.
  std::error_code injected = handle_ == kNone ? std::error_code() : injected_fault(FileOp::Close, path_);
  std::error_code closed = close_handle();
  if (ec) return ec;
  return injected ? injected : closed;
}

size_t File::read(void* data, size_t size, std::error_code& ec) {
  if ((ec = injected_fault(FileOp::Read, path_))) return 0;
  // Only interrupted calls are retried; a short read is returned as it is, and 0 with no error is
  // the end of the file.
  for (;;) {
    Io r = read_some(static_cast<char*>(data), size);
    if (r.interrupted) continue;
    ec = r.ec;
    return r.done;
  }
}

std::error_code File::read_at(void* data, size_t size, uint64_t offset) const {
  if (auto ec = injected_fault(FileOp::Read, path_)) return ec;
  char* p = static_cast<char*>(data);
  while (size > 0) {
    // Each pass reads at the advanced offset, so short reads are stitched together until exactly
    // `size` bytes arrive.
    Io r = read_some_at(p, size, offset);
    if (r.interrupted) continue;
    if (r.ec) return r.ec;
    if (r.done == 0) return std::make_error_code(std::errc::io_error);  // the file ends before
    p += r.done;
    size -= r.done;
    offset += r.done;
  }
  return {};
}

std::error_code replace_file(const fs::path& from, const fs::path& to) {
  if (auto ec = injected_fault(FileOp::Rename, to)) return ec;
  return os_replace_file(from, to);
}

std::error_code remove_file(const fs::path& p) {
  if (auto ec = injected_fault(FileOp::Remove, p)) return ec;
  const std::error_code ec = remove_entry(p);
  // Nothing there counts as removed, so removing the same path twice succeeds.
  return names_nothing(ec) ? std::error_code() : ec;
}

namespace {
// The folder first; only when its parent is missing, the parents from the top down, then the
// folder again. Most calls find the parent there and cost one system call.
std::error_code make_folder_and_parents(const fs::path& dir) {
  const std::error_code ec = os_make_directory(dir);
  if (!names_nothing(ec)) return ec;
  const fs::path parent = dir.parent_path();
  if (parent.empty() || parent == dir) return ec;  // the root or a drive itself is missing
  // For "a/b/c" with only "a" present: making "c" fails as missing, the recursion makes "a/b",
  // then "c" is made on the second try.
  if (auto pec = make_folder_and_parents(parent)) return pec;
  return os_make_directory(dir);
}
}  // namespace

std::error_code make_directories(const fs::path& dir) {
  if (auto ec = injected_fault(FileOp::MakeDir, dir)) return ec;
  if (dir.empty()) return std::make_error_code(std::errc::invalid_argument);
  // "a/b/" names the folder "a/b": its parent is "a", not "a/b".
  return make_folder_and_parents(dir.has_filename() || !dir.has_relative_path() ? dir : dir.parent_path());
}

std::error_code copy_file_bytes(const fs::path& from, const fs::path& to, const File::CreateOptions& opts) {
  std::error_code ec;
  File in = File::open_regular(from, ec);
  if (ec) return ec;
  File out = File::create(to, opts, ec);
  if (ec) return ec;
  // A 256 KiB read buffer; out.write gathers these pieces in its own buffer up to a megabyte
  // before writing.
  std::vector<char> buf(1 << 18);
  for (;;) {
    size_t n = in.read(buf.data(), buf.size(), ec);
    // On an early return both Files close in their destructors, and bytes still collected in `out`
    // are discarded.
    if (ec) return ec;
    if (n == 0) break;
    if ((ec = out.write(buf.data(), n))) return ec;
  }
  // close flushes the last collected bytes, so its error also reports a failed final write.
  return out.close();
}

std::error_code write_and_replace(const fs::path& target, std::string_view bytes, bool sync) {
  std::error_code ec;
  TempFile temp = TempFile::create(target, "", ec);
  if (ec) return ec;
  if ((ec = temp.file().write_all(bytes.data(), bytes.size()))) return ec;  // the temporary file goes with `temp`
  return temp.keep(target, sync);
}

}  // namespace quor::platform
