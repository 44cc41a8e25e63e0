#include "base/json_store.h"

#include "base/error.h"
#include "platform/file.h"

namespace quor::base {

std::string_view without_bom(std::string_view text) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (text.starts_with(bom)) text.remove_prefix(bom.size());
  return text;
}

std::optional<std::string> OwnedFile::read() const {
  auto text = read_file(path());
  if (text && without_bom(*text).size() != text->size()) text->erase(0, 3);
  return text;
}

namespace {
// Where an owned file's new content goes: the file itself, or the regular file a link there
// leads to. Only the data folder's own folders are made; a link that leads to a folder that
// is not there (a dangling link) fails instead of laying out folders elsewhere. A loop of
// links, or a FIFO, device or socket at the end, fails and is left as it is (a folder there
// refuses the rename with the system's own words).
fs::path write_target(const fs::path& own) {
  if (own.has_parent_path())
    if (auto ec = platform::make_directories(own.parent_path())) throw AppError::io(ec);
  std::error_code ec;
  fs::path p = link_target(own, ec);
  if (ec) throw AppError::io(ec);
  const auto st = fs::symlink_status(p, ec);
  if (fs::exists(st) && !fs::is_regular_file(st) && !fs::is_directory(st)) throw not_a_regular_file(p);
  if (p != own && p.has_parent_path() && !fs::is_directory(p.parent_path(), ec))
    throw AppError::io(std::make_error_code(std::errc::no_such_file_or_directory));
  return p;
}
}  // namespace

void OwnedFile::write(std::string_view bytes, const std::function<bool(const std::string&)>& parses) const {
  const fs::path own = path();
  std::lock_guard lk(owned_file_lock(own));
  // A file linked in from elsewhere stays linked: its target is replaced, with the temporary
  // file and a copy kept aside in the target's folder, where the rename is atomic.
  const fs::path p = write_target(own);
  if (parses) {
    replace_owned_file(p, bytes, [&](const std::string& old) { return parses(std::string(without_bom(old))); });
  } else {
    write_file_atomic(p, bytes, /*make_folder=*/false);
  }
}

std::string owned_json_text(const Json& j) {
  try {
    return to_pretty(j);
  } catch (const std::exception& e) {
    throw AppError::json(e.what());
  }
}

}  // namespace quor::base
