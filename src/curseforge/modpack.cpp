#include "curseforge/modpack.h"

#include "base/coro.h"
#include "base/error.h"
#include "base/failure.h"
#include "curseforge/records.h"
#include "mods/mod_files.h"
#include "base/safe_name.h"

namespace quor::curseforge {
namespace fs = std::filesystem;

namespace {

std::string file_path(int64_t project_id, int64_t file_id) {
  return "/mods/" + std::to_string(project_id) + "/files/" + std::to_string(file_id);
}

// Downloads into a staging name and moves it onto `target` only when nothing has taken that
// name meanwhile; a failed or refused download leaves nothing behind.
void fetch_into(const ResolvedFile& file, const fs::path& target) {
  mods::place_mod_file_if_absent(mods::download_to_staging(file.url, file.digest, target), target);
}

// One entry: true when its file is in the mods folder afterwards (fetched or already there).
asio::awaitable<bool> fetch_one(const std::string& key, const ModpackFile& entry, const fs::path& mods_dir) {
  auto resolved = co_await base::value_or_none(
      "a mod the service cannot resolve is left out of the import and counted, never ending it",
      resolve_curseforge_file(key, entry.project_id, entry.file_id));
  if (!resolved) co_return false;
  auto target = value_or_fallback<std::optional<fs::path>>(
      "a name that is no plain file name is refused like a failed download", std::nullopt,
      [&] { return std::optional(base::check_mod_file_name(mods_dir, resolved->file_name)); });
  if (!target) co_return false;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(*target, ec))) co_return true;  // the pack's overrides brought it
  co_return succeeds("a mod whose download or digest check fails is left out of the import and counted",
                     [&] { fetch_into(*resolved, *target); });
}

}  // namespace

asio::awaitable<ResolvedFile> resolve_curseforge_file(std::string key, int64_t project_id, int64_t file_id) {
  auto resp = co_await curseforge_send(cf_request(key, file_path(project_id, file_id)));
  auto one = util::decode_body([&] { return read_answer<CfFileOneResp>(resp.body).data; });
  ResolvedFile out{one.downloadUrl.value_or(""), one.fileName, file_digest(one.hashes)};
  if (out.url.empty()) {
    auto data = co_await base::value_or_none(
        "a failed download-address request is treated like an empty address; the CDN is tried next",
        curseforge_download_url(key, std::to_string(project_id), file_id));
    if (data) out.url = *data;
  }
  if (out.url.empty() && !out.file_name.empty()) out.url = cdn_file_url(file_id, out.file_name);
  if (out.url.empty())
    throw AppError::not_found("CurseForge-Datei " + std::to_string(project_id) + "/" + std::to_string(file_id));
  co_return out;
}

asio::awaitable<ModpackFetchResult> fetch_modpack_files(std::string key, std::vector<ModpackFile> files, fs::path mods_dir,
                                                        ModpackProgress progress) {
  auto report = [&](uint64_t current, uint64_t total, const std::string& detail) {
    if (progress) progress(current, total, detail);
  };
  ModpackFetchResult result{files.size(), 0};
  if (!files.empty() && key_missing(key)) throw AppError::other(std::string(kModpackKeyText));
  uint64_t current = 0;
  for (const auto& entry : files) {
    ++current;
    report(current, result.total, "Mod " + std::to_string(current) + "/" + std::to_string(result.total) + " …");
    bool present = co_await fetch_one(key, entry, mods_dir);
    if (!present && entry.required) ++result.skipped;
  }
  uint64_t fetched = result.total > result.skipped ? result.total - result.skipped : 0;
  report(result.total, result.total,
         "Fertig (" + std::to_string(fetched) + " Mods, " + std::to_string(result.skipped) + " übersprungen)");
  co_return result;
}

}  // namespace quor::curseforge
