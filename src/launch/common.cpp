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
