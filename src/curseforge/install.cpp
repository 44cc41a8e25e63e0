/*
 * Installs a CurseForge project's file into a profile's mods folder. curseforge_install reads the
 * key and asks for one page of up to 50 of the project's files, filtered by game version and
 * loader type. It takes the first one pick_curseforge_file accepts, resolves its download address,
 * checks its name, downloads it with its digest and answers with the file name.
 */
#include "curseforge/install.h"

#include "base/error.h"
#include "base/safe_name.h"
#include "modrinth/api.h"
#include "mods/mod_files.h"
#include "mods/scan.h"
#include "util/text.h"

namespace quor::curseforge {
namespace fs = std::filesystem;

namespace {

bool fits(const CfFile& f, std::string_view game_version, const std::optional<std::string>& label) {
  // An empty game version or an absent label accepts every file on that count. The label is
  // matched without ASCII case and the version exactly, so "neoforge" matches "NeoForge", but
  // "1.21" does not match "1.21.1".
  bool version_ok = game_version.empty();
  bool loader_ok = !label;
  for (const auto& v : f.gameVersions) {
    if (v == game_version) version_ok = true;
    if (label && util::equal_ignoring_ascii_case(v, *label)) loader_ok = true;
  }
  return version_ok && loader_ok;
}

asio::awaitable<std::string> download_address(const std::string& key, const std::string& project, const CfFile& file) {
  // An empty downloadUrl counts as none, so the service is asked for the address; an empty answer
  // there throws.
  if (file.downloadUrl && !file.downloadUrl->empty()) co_return *file.downloadUrl;
  auto url = co_await curseforge_download_url(key, project, file.id);
  if (url.empty()) throw AppError::other(std::string(kNoAutoDownloadText));
  co_return url;
}

}  // namespace

std::optional<CfFile> pick_curseforge_file(const std::vector<CfFile>& files, std::string_view game_version,
                                           const std::optional<std::string>& loader_label) {
  for (const auto& f : files)
    if (fits(f, game_version, loader_label)) return f;
  return std::nullopt;
}

asio::awaitable<std::string> curseforge_install(std::string profile_id, std::string project_id, std::string loader,
                                                std::string game_version) {
  std::string key = configured_key();
  if (key_missing(key)) throw AppError::other(std::string(kMissingKeyText));
  // One percent-encoded path segment: a text such as "../x" or "1?gameId=2" must not change
  // which resource is asked for.
  const std::string project = modrinth::path_segment(project_id);
  QueryParams q{{"pageSize", "50"}};
  if (!game_version.empty()) q.emplace_back("gameVersion", game_version);
  if (auto type = curseforge_loader_type(loader)) q.emplace_back("modLoaderType", std::to_string(*type));
  auto resp = co_await curseforge_send(cf_request(key, "/mods/" + project + "/files", q));
  auto files = util::decode_body([&] { return read_answer<CfFilesResp>(resp.body).data; });
  auto file = pick_curseforge_file(files, game_version, curseforge_loader_label(loader));
  if (!file) throw AppError::not_found(std::string(kNoFileText));
  std::string url = co_await download_address(key, project, *file);
  // The name from the service is checked before download_mod_file is called, so an unsafe name
  // throws NotFound before any download starts.
  fs::path target = base::check_mod_file_name(mods::profile_mods_dir(profile_id), file->fileName);
  mods::download_mod_file(profile_id, url, file_digest(file->hashes), target);
  co_return file->fileName;
}

}  // namespace quor::curseforge
