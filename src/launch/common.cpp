#include "launch/common.h"

#include <cerrno>

#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "platform/file.h"

namespace quor::launch {

Json parse_document(std::string_view bytes) {
  // Outside documents are plain JSON, where a name given twice in one object is legal (the
  // later value counts); only text that is no JSON at all (or nests absurdly deep) fails.
  try {
    return parse_lenient(bytes);
  } catch (const JsonError& e) {
    throw AppError::json(e.what());
  }
}

std::string read_file_or_throw(const std::filesystem::path& p) {
  std::error_code ec;
  // A folder opens as a stream on some systems and then reads as empty.
  if (std::filesystem::is_directory(p, ec)) throw AppError::io(describe_errno(EISDIR));
  auto out = base::read_file(p, ec);
  if (ec == platform::FileError::NotRegular) throw base::not_a_regular_file(p);
  if (!out) throw AppError::io(ec);
  return std::move(*out);
}

std::vector<std::string_view> split_at(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    auto pos = s.find(sep, start);
    out.push_back(s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
    if (pos == std::string_view::npos) return out;
    start = pos + 1;
  }
}

AppError unsafe_path(std::string_view piece) { return AppError::other("Ungültiger Pfad: " + quote_remote(piece)); }

bool path_present(const std::filesystem::path& p) {
  std::error_code ec;
  auto st = std::filesystem::symlink_status(p, ec);
  return !ec && st.type() != std::filesystem::file_type::not_found && st.type() != std::filesystem::file_type::none;
}

std::string path_text(const std::filesystem::path& p) {
  // UTF-8 on every system (the native narrow form on Windows is the ANSI code page).
  auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

const Json* member(const Json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

const std::string* text_member(const Json& obj, const char* key) {
  const Json* v = member(obj, key);
  return v && v->is_string() ? v->get_ptr<const std::string*>() : nullptr;
}

void update_stored_profile(const std::string& profile_id, const std::function<void(app::Profile&)>& change) {
  ignore_failure("the last-played time and the play time never fail a launch or an exit", [&] {
    std::lock_guard lk(app::profiles_lock());
    auto list = app::load_profiles();
    for (auto& p : list)
      if (p.id == profile_id) {
        change(p);
        app::save_profiles(list);
        return;
      }
  });
}

}  // namespace quor::launch
