#include "platform/private_files.h"

#include <system_error>

#include "platform/temp_file.h"

namespace quor::platform {

namespace fs = std::filesystem;

void write_private_file(const fs::path& dir, const std::string& name, std::string_view bytes) {
  const fs::path dest = dir / fs::path(std::u8string(name.begin(), name.end()));
  std::error_code ec;
  // Made exclusively under a fresh name, never through a link planted there; then renamed
  // over whatever has the final name, link or not.
  TempFile temp = TempFile::create(dest, "", ec, {.owner_only = true});
  if (ec) throw std::system_error(ec, dest.string());
  if ((ec = temp.file().write_all(bytes.data(), bytes.size()))) throw std::system_error(ec, dest.string());
  if ((ec = temp.keep(dest))) throw std::system_error(ec, dest.string());
}

}  // namespace quor::platform
