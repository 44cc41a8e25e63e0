#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <asio/awaitable.hpp>

#include "util/http.h"

// The CurseForge API (version 1), reached through the endpoints table as "curseforge"; its
// file CDN as "curseforge-cdn". Every request is a GET carrying the player's API key in the
// "x-api-key" header, sent by curseforge_send, which backs off and repeats throttled answers.
namespace quor::curseforge {

// The key has no settings card; it is the "curseforge_api_key" entry of config.json, and the
// text says where it goes.
inline constexpr std::string_view kMissingKeyText =
    "Kein CurseForge-API-Key hinterlegt („curseforge_api_key“ in config.json).";
inline constexpr std::string_view kNotClonableText = "Request nicht klonbar";
inline constexpr std::string_view kKeyHeader = "x-api-key";

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// The API address of a path ("/mods/search?..."), with the endpoints table applied.
std::string api_url(const std::string& path_and_query);

// The CDN address of a file the API gives no address for: "/files/" + id/1000 + "/" +
// id%1000 + "/" + the name percent-encoded byte by byte (ASCII letters, digits, "-._~" kept).
std::string cdn_file_url(int64_t file_id, std::string_view file_name);

// The `curseforge_api_key` setting as the commands read it, fresh from the settings file.
std::string configured_key();

// Empty or only Unicode white space: no request is sent.
bool key_missing(std::string_view key);

// A prepared request, kept unchanged as the template of every attempt. `request` is absent
// when it could not be built: a key holding a line break or another control character is no
// valid header value, and sending it would let the key's text write further header lines.
struct CfRequest {
  std::optional<util::HttpRequest> request;
};

// GET api_url(path + "?" + form-encoded query) with the key header. The key goes only to
// the API's own host: the client drops it when a redirect leads elsewhere.
CfRequest cf_request(const std::string& key, const std::string& path, const QueryParams& query = {});

// Up to 4 attempts. A failure to send, or an answer 403, 429 or 503, is repeated after
// 500, 1000 and 2000 ms; the 4th attempt's failure or throttled answer, and any other
// status from 400 to 599 at once, fail with Http. A template that cannot be copied fails
// with Other "Request nicht klonbar" and sends nothing. Returns the answer (body read).
// The waits suspend the coroutine on the core's clock (base/clock.h), holding no thread.
asio::awaitable<util::HttpResponse> curseforge_send(const CfRequest& tmpl);

// curseforge_send's schedule: after attempt `attempt` (1 to 4) failed to send (`status`
// absent) or was answered with `status`, the wait before the next attempt, or none when that
// attempt's outcome is final. Callers that send through a request group follow it too.
std::optional<std::chrono::milliseconds> curseforge_retry_wait(int attempt, std::optional<long> status);

// The `data` text of a download-address answer ({"data": "https://..."}); {} gives "".
// A body that is no such record throws Http "error decoding response body: ...".
std::string curseforge_json_data(const util::HttpResponse& resp);

// GET /mods/PROJECT/files/FILE_ID/download-url (PROJECT one path segment as given): the
// address the service gives for a file without one in its record; "" when it gives none.
asio::awaitable<std::string> curseforge_download_url(std::string key, std::string project, int64_t file_id);

// CurseForge's loader numbers (forge 1, fabric 4, quilt 5, neoforge 6) and the labels of a
// file's gameVersions ("Forge", "Fabric", "Quilt", "NeoForge"); exact, case-sensitive names.
std::optional<int> curseforge_loader_type(std::string_view loader);
std::optional<std::string> curseforge_loader_label(std::string_view loader);

}  // namespace quor::curseforge
