/*
 * Builds CurseForge API and CDN addresses through the endpoints table, and prepares GET requests
 * that carry the key. cf_request yields a template that curseforge_send copies for each attempt,
 * while curseforge_retry_wait decides from the attempt number and the status whether to wait or to
 * finish. The other helpers decode a download-address answer, map loader names to CurseForge's
 * numbers and labels, and pick a file digest.
 */
#include "curseforge/client.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "app/config.h"
#include "app/profiles.h"
#include "base/coro.h"
#include "base/endpoints.h"
#include "curseforge/records.h"

namespace quor::curseforge {

namespace {

constexpr const char* kRealApiBase = "https://api.curseforge.com/v1";
constexpr const char* kRealCdnBase = "https://edge.forgecdn.net";
constexpr int kAttempts = 4;
constexpr std::chrono::milliseconds kFirstWait{500};

// A header value may hold visible characters, blanks and tabs, nothing else below 0x20 and
// no DEL: a line break would end the header and start another.
bool valid_header_value(std::string_view v) {
  for (unsigned char c : v)
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  return true;
}

bool throttled(long status) { return status == 403 || status == 429 || status == 503; }

}  // namespace

std::string api_url(const std::string& path_and_query) {
  return base::endpoint_url("curseforge", std::string(kRealApiBase) + path_and_query);
}

std::string cdn_file_url(int64_t file_id, std::string_view file_name) {
  // The id is split by plain division: 4567890 gives "/files/4567/890/", and 1234005 gives
  // "/files/1234/5/", with no zero padding.
  std::string path = "/files/" + std::to_string(file_id / 1000) + "/" + std::to_string(file_id % 1000) + "/" +
                     util::url_encode_component(file_name);
  return base::endpoint_url("curseforge-cdn", std::string(kRealCdnBase) + path);
}

std::string configured_key() { return app::load_config().curseforge_api_key; }

bool key_missing(std::string_view key) {
  const auto* s = reinterpret_cast<const uint8_t*>(key.data());
  int32_t i = 0, n = static_cast<int32_t>(key.size());
  // Walks the key code point by code point. An ill-formed sequence makes U8_NEXT give a negative
  // c, which counts as content, so such a key is not missing; an empty key skips the loop and is
  // missing.
  while (i < n) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0 || !u_isUWhiteSpace(c)) return false;
  }
  return true;
}

CfRequest cf_request(const std::string& key, const std::string& path, const QueryParams& query) {
  // An empty CfRequest makes curseforge_send throw before anything is sent.
  if (!valid_header_value(key)) return {};
  util::HttpRequest req;
  req.url = api_url(query.empty() ? path : path + "?" + util::form_encode(query));
  req.headers.emplace_back(std::string(kKeyHeader), key);
  req.credential_headers.emplace_back(kKeyHeader);
  return {std::move(req)};
}

std::optional<std::chrono::milliseconds> curseforge_retry_wait(int attempt, std::optional<long> status) {
  if (attempt >= kAttempts || (status && !throttled(*status))) return std::nullopt;
  // Attempt 1 waits 500 ms, 2 waits 1000 and 3 waits 2000, while attempt 4 gets no wait; a status
  // that is not throttled also gets none, so it is final at once.
  return kFirstWait * (1 << (attempt - 1));
}

asio::awaitable<util::HttpResponse> curseforge_send(const CfRequest& tmpl) {
  for (int attempt = 1;; ++attempt) {
    if (!tmpl.request) throw AppError::other(std::string(kNotClonableText));
    util::HttpRequest copy = *tmpl.request;
    std::optional<util::HttpResponse> resp;
    try {
      resp = util::http_request(copy);
    } catch (const AppError& e) {
      // A send failure is swallowed only while a further attempt remains. resp then stays empty
      // and the wait below is taken; any other error kind is rethrown.
      if (e.kind() != AppError::Kind::Http || !curseforge_retry_wait(attempt, std::nullopt)) throw;
    }
    // A failure to send, or a throttled answer before the last attempt: back off.
    auto pause = curseforge_retry_wait(attempt, resp ? std::optional(resp->status) : std::nullopt);
    if (!pause) {
      // Without a wait, resp is always set, because a failed send that gets no wait was already
      // rethrown above; check_status is where an error status fails with Http.
      util::check_status(*resp);
      co_return std::move(*resp);
    }
    co_await base::sleep_for(*pause);
  }
}

std::string curseforge_json_data(const util::HttpResponse& resp) {
  return util::decode_body([&] { return read_answer<CfStrResp>(resp.body).data; });
}

asio::awaitable<std::string> curseforge_download_url(std::string key, std::string project, int64_t file_id) {
  auto path = "/mods/" + project + "/files/" + std::to_string(file_id) + "/download-url";
  auto resp = co_await curseforge_send(cf_request(key, path));
  co_return curseforge_json_data(resp);
}

namespace {
// The loaders CurseForge files can be filtered by (vanilla has no type there).
const app::LoaderInfo* curseforge_loader(std::string_view loader) {
  auto l = app::loader_from_name(loader);
  if (!l || app::loader_info(*l).curseforge_type == 0) return nullptr;
  return &app::loader_info(*l);
}
}  // namespace

std::optional<int> curseforge_loader_type(std::string_view loader) {
  if (auto* info = curseforge_loader(loader)) return info->curseforge_type;
  return std::nullopt;
}

std::optional<std::string> curseforge_loader_label(std::string_view loader) {
  if (auto* info = curseforge_loader(loader)) return std::string(info->label);
  return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> file_digest(const std::vector<CfHash>& hashes) {
  // Algorithm 1 (sha1) wins over 2 (md5) whatever the list order, and empty values are passed
  // over: [{2,"ab"},{1,"cd"}] gives ("sha1","cd").
  for (int64_t algo : {int64_t{1}, int64_t{2}})
    for (const auto& h : hashes)
      if (h.algo == algo && !h.value.empty()) return std::make_pair(std::string(algo == 1 ? "sha1" : "md5"), h.value);
  return std::nullopt;
}

}  // namespace quor::curseforge
