#include "curseforge/modpack.h"

#include <memory>

#include "base/error.h"
#include "base/failure.h"
#include "base/safe_name.h"
#include "curseforge/records.h"
#include "mods/mod_files.h"
#include "util/file_names.h"
#include "util/http_group.h"

namespace quor::curseforge {
namespace fs = std::filesystem;

namespace {

// Files on their way at once: enough to keep the group's transfers busy while some wait for
// a throttled look-up's next try, few enough that what they hold stays small.
constexpr size_t kFilesInFlight = 64;

std::string file_path(int64_t project_id, int64_t file_id) {
  return "/mods/" + std::to_string(project_id) + "/files/" + std::to_string(file_id);
}

std::string mod_detail(uint64_t current, uint64_t total) {
  return "Mod " + std::to_string(current) + "/" + std::to_string(total) + " …";
}

std::string done_detail(uint64_t total, uint64_t skipped) {
  uint64_t fetched = total > skipped ? total - skipped : 0;
  return "Fertig (" + std::to_string(fetched) + " Mods, " + std::to_string(skipped) + " übersprungen)";
}

// Where a file comes from: its address, its name, and the digest the service gives for it.
struct ResolvedFile {
  std::string url;
  std::string file_name;
  util::ExpectedDigest digest;
};

using Answer = std::function<void(std::optional<util::HttpResponse>)>;

// Every listed file through its steps (look-up, download address, download, into place),
// many files at once on one request group. Each step's callback queues the next.
class ModpackFetch {
 public:
  ModpackFetch(std::string key, std::vector<ModpackFile> files, fs::path mods_dir, ModpackProgress progress)
      : key_(std::move(key)), files_(std::move(files)), mods_(std::move(mods_dir)), progress_(std::move(progress)) {}

  ModpackFetchResult run() {
    fill();
    group_.run();
    report(files_.size(), files_.size(), done_detail(files_.size(), skipped_));
    return {files_.size(), skipped_, std::move(taken_)};
  }

 private:
  // Starts the next files while there is room. A file that ends at once (no request could be
  // built) ends inside this loop, so the list is never walked by recursion.
  void fill() {
    if (filling_) return;
    filling_ = true;
    while (active_ < kFilesInFlight && next_ < files_.size()) {
      ++active_;
      look_up(next_++);
    }
    filling_ = false;
  }

  void report(uint64_t current, uint64_t total, const std::string& detail) {
    if (progress_) progress_(current, total, detail);
  }

  void finished(size_t i, bool present) {
    if (!present && files_[i].required) ++skipped_;
    ++done_;
    report(done_, files_.size(), mod_detail(done_, files_.size()));
    --active_;
    fill();
  }

  // A request to the API under curseforge_send's rules: the key header, throttled answers and
  // failures to send repeated on the clock. `then` gets the answer, or none once it failed.
  void api_get(std::string path, Answer then, int attempt = 1, std::chrono::milliseconds delay = {}) {
    CfRequest tmpl = cf_request(key_, path);
    if (!tmpl.request) return then(std::nullopt);  // no valid request: nothing is sent
    util::GroupRequest req;
    req.request = std::move(*tmpl.request);
    req.retry = false;
    auto done = [this, path = std::move(path), then = std::move(then), attempt](util::GroupResult r) {
      if (!r.error) return then(std::move(r.response));
      const long status = r.response.status;
      auto pause = curseforge_retry_wait(attempt, status >= 400 && status <= 599 ? std::optional(status) : std::nullopt);
      if (!pause) return then(std::nullopt);
      api_get(path, then, attempt + 1, *pause);
    };
    group_.add(std::move(req), std::move(done), delay);
  }

  void look_up(size_t i) {
    const auto& f = files_[i];
    api_get(file_path(f.project_id, f.file_id), [this, i](std::optional<util::HttpResponse> resp) {
      auto one = value_or_fallback<std::optional<CfFileOne>>(
          "a file record that does not read is a failed look-up, counted like any other", std::nullopt,
          [&] { return resp ? std::optional(read_answer<CfFileOneResp>(resp->body).data) : std::nullopt; });
      if (!one) return finished(i, false);
      ResolvedFile file{one->downloadUrl.value_or(""), one->fileName, file_digest(one->hashes)};
      if (!file.url.empty()) return download(i, std::move(file));
      ask_address(i, std::move(file));
    });
  }

  // The record gave no address: the service's download-address answer, else the CDN's
  // address of the file's name. A failure of the address request counts as no address.
  void ask_address(size_t i, ResolvedFile file) {
    const auto& f = files_[i];
    auto then = [this, i, file = std::move(file)](std::optional<util::HttpResponse> resp) mutable {
      if (resp)
        file.url = value_or_fallback<std::string>("an unreadable download address counts as none; the CDN is next", "",
                                                  [&] { return curseforge_json_data(*resp); });
      if (file.url.empty() && !file.file_name.empty()) file.url = cdn_file_url(files_[i].file_id, file.file_name);
      if (file.url.empty()) return finished(i, false);
      download(i, std::move(file));
    };
    api_get(file_path(f.project_id, f.file_id) + "/download-url", std::move(then));
  }

  // Into a temporary file beside its place, moved there only when nothing has taken the name
  // meanwhile (one rename, under the folder's lock); a failed or refused download leaves
  // nothing behind.
  void download(size_t i, ResolvedFile file) {
    auto target = value_or_fallback<std::optional<fs::path>>(
        "a name that is no plain file name is refused like a failed download", std::nullopt,
        [&] { return std::optional(base::check_mod_file_name(mods_, file.file_name)); });
    if (!target) return finished(i, false);
    if (util::other_name_taken(mods_, file.file_name)) return taken(i, file.file_name);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(*target, ec))) return finished(i, true);  // the pack's overrides brought it
    util::GroupRequest req;
    req.request.url = std::move(file.url);
    req.dest = *target;
    req.expected = std::move(file.digest);
    auto done = [this, i, target = *target, name = file.file_name](util::GroupResult r) {
      mods::AbsentPlacement placed;
      bool present = !r.error && succeeds("a mod that cannot take its place is left out of the import and counted",
                                          [&] { placed = mods::place_mod_file_if_absent(std::move(r.file), target); });
      if (present && placed.taken_by) return taken(i, name);
      finished(i, present);
    };
    group_.add(std::move(req), std::move(done));
  }

  // The file's name finds another file in the folder: the mod is missing, and named.
  void taken(size_t i, const std::string& name) {
    taken_.push_back(name);
    finished(i, false);
  }

  std::string key_;
  std::vector<ModpackFile> files_;
  std::vector<std::string> taken_;
  fs::path mods_;
  ModpackProgress progress_;
  util::RequestGroup group_;
  size_t next_ = 0, active_ = 0;
  uint64_t done_ = 0, skipped_ = 0;
  bool filling_ = false;
};

}  // namespace

asio::awaitable<ModpackFetchResult> fetch_modpack_files(std::string key, std::vector<ModpackFile> files, fs::path mods_dir,
                                                        ModpackProgress progress) {
  if (!files.empty() && key_missing(key)) throw AppError::other(std::string(kModpackKeyText));
  ModpackFetch fetch(std::move(key), std::move(files), std::move(mods_dir), std::move(progress));
  co_return fetch.run();
}

}  // namespace quor::curseforge
