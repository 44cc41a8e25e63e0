#include "platform/file.h"

#include <utility>

namespace quor::platform {

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, kNone);
  }
  return *this;
}

File::~File() { close(); }

std::error_code File::write_all(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    Io r = write_some(p, size);
    if (r.interrupted) continue;
    if (r.ec) return r.ec;
    p += r.done;
    size -= r.done;
  }
  return {};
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
