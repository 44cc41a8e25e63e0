#include "pack/mod_fetch.h"

#include "base/failure.h"
#include "base/safe_name.h"
#include "mods/mod_files.h"
#include "util/http_group.h"

namespace quor::pack {

namespace fs = std::filesystem;

namespace {

// The download of one listed file, or none when it is not to be fetched.
std::optional<util::GroupRequest> mod_request(const fs::path& mods_dir, const ModEntry& m, uint64_t max_bytes) {
  if (m.source != "modrinth" || m.url.empty()) return std::nullopt;
  auto target = value_or_fallback<std::optional<fs::path>>(
      "a listed name that is no plain file name is not fetched; the import goes on", std::nullopt,
      [&] { return std::optional(base::check_mod_file_name(mods_dir, m.filename)); });
  std::error_code ec;
  if (!target || fs::exists(fs::symlink_status(*target, ec))) return std::nullopt;
  util::GroupRequest req;
  req.request.url = m.url;
  req.dest = *target;
  if (!m.sha1.empty()) req.expected = std::make_pair(std::string("sha1"), m.sha1);
  req.max_file_bytes = max_bytes;
  return req;
}

}  // namespace

void fetch_listed_mods(const fs::path& mods_dir, const std::vector<ModEntry>& mods, uint64_t max_bytes) {
  util::RequestGroup group;
  for (const auto& m : mods) {
    auto req = mod_request(mods_dir, m, max_bytes);
    if (!req) continue;
    auto done = [target = req->dest](util::GroupResult r) {
      if (r.error) return;  // a file that failed is missing from the import, which goes on
      ignore_failure("a file that cannot take its place is missing from the import, which goes on",
                     [&] { mods::place_mod_file_if_absent(std::move(r.file), target); });
    };
    group.add(std::move(*req), std::move(done));
  }
  group.run();
}

}  // namespace quor::pack
