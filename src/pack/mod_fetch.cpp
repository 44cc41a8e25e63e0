#include "pack/mod_fetch.h"

#include "base/failure.h"
#include "base/safe_name.h"
#include "mods/mod_files.h"
#include "util/file_names.h"
#include "util/http_group.h"

namespace quor::pack {

namespace fs = std::filesystem;

namespace {

// The download of one listed file, or none when it is not to be fetched: no plain file name,
// or something there already. A name the folder holds under another name goes to `taken`.
std::optional<util::GroupRequest> mod_request(const fs::path& mods_dir, const ModEntry& m, uint64_t max_bytes,
                                              std::vector<std::string>& taken) {
  if (m.source != "modrinth" || m.url.empty()) return std::nullopt;
  auto target = value_or_fallback<std::optional<fs::path>>(
      "a listed name that is no plain file name is not fetched; the import goes on", std::nullopt,
      [&] { return std::optional(base::check_mod_file_name(mods_dir, m.filename)); });
  if (!target) return std::nullopt;
  if (util::other_name_taken(mods_dir, m.filename)) {
    taken.push_back(m.filename);
    return std::nullopt;
  }
  std::error_code ec;
  if (fs::exists(fs::symlink_status(*target, ec))) return std::nullopt;
  util::GroupRequest req;
  req.request.url = m.url;
  req.dest = *target;
  if (!m.sha1.empty()) req.expected = std::make_pair(std::string("sha1"), m.sha1);
  req.max_file_bytes = max_bytes;
  return req;
}

}  // namespace

std::vector<std::string> fetch_listed_mods(const fs::path& mods_dir, const std::vector<ModEntry>& mods, uint64_t max_bytes) {
  std::vector<std::string> taken;
  util::RequestGroup group;
  for (const auto& m : mods) {
    auto req = mod_request(mods_dir, m, max_bytes, taken);
    if (!req) continue;
    auto done = [target = req->dest, name = m.filename, &taken](util::GroupResult r) {
      if (r.error) return;  // a file that failed is missing from the import, which goes on
      ignore_failure("a file that cannot take its place is missing from the import, which goes on", [&] {
        if (mods::place_mod_file_if_absent(std::move(r.file), target).taken_by) taken.push_back(name);
      });
    };
    group.add(std::move(*req), std::move(done));
  }
  group.run();
  return taken;
}

}  // namespace quor::pack
