#include "platform/file.h"

#include <utility>

namespace quor::platform {

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kNone)), pending_(std::exchange(other.pending_, {})) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    pending_.clear();  // dropped, not written: see write()
    close_handle();
    handle_ = std::exchange(other.handle_, kNone);
    pending_ = std::exchange(other.pending_, {});
  }
  return *this;
}

File::~File() { close_handle(); }

std::error_code File::write_through(const char* data, size_t size) {
  while (size > 0) {
    Io r = write_some(data, size);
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
  if (auto ec = flush()) return ec;
  return write_through(static_cast<const char*>(data), size);
}

std::error_code File::write(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  if (pending_.size() + size > kWriteBuffer)
    if (auto ec = flush()) return ec;
  if (size >= kWriteBuffer) return write_through(p, size);
  pending_.insert(pending_.end(), p, p + size);
  return {};
}

std::error_code File::sync() {
  if (auto ec = flush()) return ec;
  return sync_handle();
}

std::error_code File::close() {
  std::error_code ec = flush();
  std::error_code closed = close_handle();
  return ec ? ec : closed;
}

size_t File::read(void* data, size_t size, std::error_code& ec) {
  for (;;) {
    Io r = read_some(static_cast<char*>(data), size);
    if (r.interrupted) continue;
    ec = r.ec;
    return r.done;
  }
}

std::error_code write_and_replace(const std::filesystem::path& target, const std::filesystem::path& temp,
                                  std::string_view bytes, bool sync) {
  std::error_code ec;
  {
    File f = File::create(temp, {}, ec);
    if (ec) return ec;
    ec = f.write_all(bytes.data(), bytes.size());
    if (!ec && sync) ec = f.sync();
    std::error_code closed = f.close();
    if (!ec) ec = closed;
  }
  if (!ec) ec = replace_file(temp, target);
  if (ec) {
    std::error_code ignored;  // the error that stopped the write is the one to report
    std::filesystem::remove(temp, ignored);
  }
  return ec;
}

}  // namespace quor::platform
