#include "base/json_store.h"

#include "base/error.h"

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

void OwnedFile::write(std::string_view bytes, const std::function<bool(const std::string&)>& parses) const {
  const fs::path link = path();
  std::lock_guard lk(owned_file_lock(link));
  // A file linked in from elsewhere stays linked: its target is replaced, with the temporary
  // file and a copy kept aside in the target's folder, where the rename is atomic.
  const fs::path p = link_target(link);
  if (parses) {
    replace_owned_file(p, bytes, [&](const std::string& old) { return parses(std::string(without_bom(old))); });
  } else {
    write_file_atomic(p, bytes);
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
