/*
 * Turns what a player typed into a manifest. A URL is fetched as it is given. Any other input is a
 * host with an optional numeric port: that host is first asked through the plugin probe, which has
 * a deadline, and then each web candidate is tried in order until one body reads as a manifest.
 * Candidate URLs pass through the endpoints table before they are fetched. An origin that could
 * not be reached at all is skipped for the rest of the list, and the last error text is kept for
 * the final message.
 */
#include "modsync/discovery.h"

#include <unicode/unistr.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "base/endpoints.h"
#include "base/error.h"
#include "base/failure.h"
#include "util/http.h"
#include "util/text.h"

namespace quor::modsync {

namespace {

bool all_ascii_digits(std::string_view s) {
  // Empty is not digits, so "host:" with nothing after the colon keeps the colon as part of the
  // host.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Everything before the first '/', trimmed: "play.example:25566/x" gives "play.example:25566".
std::string host_part(std::string_view trimmed) {
  return std::string(util::trim_unicode(trimmed.substr(0, trimmed.find('/'))));
}

// Sets the flag when the time is up, so the transfer polling it ends.
class Deadline {
 public:
  // The waiting thread either sees done_ (the destructor ran first) or times out and sets
  // expired_. thread_ is declared last so that it starts only after the mutex, condition and flags
  // it uses are built.
  explicit Deadline(std::chrono::milliseconds limit)
      : thread_([this, limit] {
          std::unique_lock lk(mu_);
          if (!cv_.wait_for(lk, limit, [this] { return done_; })) expired_ = true;
        }) {}
  ~Deadline() {
    {
      // done_ is set under the lock so the waiting predicate cannot miss it between its check and
      // its wait; join then returns as soon as the thread wakes.
      std::lock_guard lk(mu_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  const std::atomic<bool>* flag() const { return &expired_; }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool done_ = false;
  std::atomic<bool> expired_{false};
  std::thread thread_;
};

std::optional<ResolvedManifest> try_probe(const ProbeTarget& t) {
  const std::string url = t.url();
  return value_or_fallback<std::optional<ResolvedManifest>>(
      "a server without the plugin (or with a broken one) is looked up on the web instead", std::nullopt,
      [&]() -> std::optional<ResolvedManifest> {
        util::HttpRequest req;
        req.url = url;
        Deadline deadline(kProbeLimit);
        req.cancel = deadline.flag();
        req.max_body = kMaxManifestBytes;
        util::HttpResponse resp = util::http_request(req);
        // After expiry, whatever the transfer returned is dropped, and the web locations are tried
        // instead.
        if (deadline.flag()->load()) return std::nullopt;
        // An exception from the status check or the body test ends in the fallback given above, so
        // the web is tried.
        util::check_status(resp);
        return ResolvedManifest{url, manifest_from_body(url, resp.body), ManifestSource::Quorsync};
      });
}

std::string fetch_url_for(const std::string& url) {
  // Only URLs starting with an exact-case scheme go through the endpoints table under that
  // scheme's service name; anything else is returned unchanged.
  if (url.starts_with("https://")) return base::endpoint_url(kWebHttpsService, url);
  if (url.starts_with("http://")) return base::endpoint_url(kWebHttpService, url);
  return url;
}

// A failure to reach the origin at all (refused, timed out, TLS): every other location of
// the same origin would fail the same way, after the same connect wait.
bool unreachable(const AppError& e) {
  // Recognised only by the prefix of the HTTP error's detail text.
  return e.kind() == AppError::Kind::Http && e.detail().starts_with("error sending request");
}

}  // namespace

std::string url_origin(const std::string& url) {
  auto s = url.find("://");
  auto e = s == std::string::npos ? std::string::npos : url.find('/', s + 3);
  return url.substr(0, e);
}

bool is_http_url(std::string_view text) {
  std::string t(util::trim_unicode(text));
  return (t.starts_with("http://") && t.size() > 6) || t.starts_with("https://");
}

std::string ProbeTarget::url() const { return "http://" + host + ":" + std::to_string(port) + "/quorsync/manifest"; }

std::optional<ProbeTarget> probe_target(std::string_view trimmed_input) {
  std::string hp = host_part(trimmed_input);
  if (hp.empty()) return std::nullopt;
  ProbeTarget t{hp, 25565};
  auto colon = hp.rfind(':');
  // Only a trailing run of digits after the last colon counts as a port; "host:abc" stays the
  // whole host with port 25565.
  if (colon != std::string::npos && all_ascii_digits(std::string_view(hp).substr(colon + 1))) {
    t.host = util::trim_unicode(std::string_view(hp).substr(0, colon));
    unsigned long long v = 0;
    bool fits = true;
    // The digits are summed until the value passes the uint32_t range: "h:99999" keeps 99999,
    // while "h:99999999999" falls back to 25565.
    for (char c : hp.substr(colon + 1)) {
      v = v * 10 + static_cast<unsigned>(c - '0');
      if (v > 0xFFFFFFFFull) {
        fits = false;
        break;
      }
    }
    t.port = fits ? static_cast<uint32_t>(v) : 25565;
  }
  // Input such as ":25566" leaves an empty host and gets no probe.
  if (t.host.empty()) return std::nullopt;
  return t;
}

std::vector<std::string> web_candidates(std::string_view trimmed_input) {
  std::string host = host_part(trimmed_input);
  std::string port;
  auto colon = host.rfind(':');
  // The port stays as typed text, so "h:025566" looks for "025566.json".
  if (colon != std::string::npos && all_ascii_digits(std::string_view(host).substr(colon + 1))) {
    port = host.substr(colon + 1);
    host = util::trim_unicode(std::string_view(host).substr(0, colon));
  }
  std::vector<std::string> out;
  if (host.empty()) return out;
  // With a port this gives 14 URLs: the three port-named ones, then the four fixed ones, under
  // https and again under http. Without a port it gives 8.
  for (const char* scheme : {"https", "http"}) {
    const std::string origin = std::string(scheme) + "://" + host;
    if (!port.empty()) {
      out.push_back(origin + "/quorlauncher/" + port + ".json");
      out.push_back(origin + "/packs/" + port + "/manifest.json");
      out.push_back(origin + "/manifest-" + port + ".json");
    }
    for (const char* p :
         {".well-known/quorlauncher.json", "quorlauncher.json", "quorlauncher/manifest.json", "manifest.json"})
      out.push_back(origin + "/" + p);
  }
  return out;
}

ServerManifest manifest_from_body(const std::string& url, std::string_view body) {
  std::string text;
  // ICU's UTF-8 conversion replaces malformed sequences instead of failing. The int32_t cast holds
  // for bodies kept under kMaxManifestBytes.
  icu::UnicodeString::fromUTF8(icu::StringPiece(body.data(), static_cast<int32_t>(body.size()))).toUTF8String(text);
  std::string_view rest = text;
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  while (rest.starts_with(kBom)) rest.remove_prefix(kBom.size());
  std::string trimmed(util::trim_unicode(rest));
  // A body that is not JSON, such as an HTML page, is NotFound rather than a parse error.
  if (trimmed.empty() || trimmed.front() != '{') throw AppError::not_found("No JSON response from " + url);
  try {
    return read_manifest(trimmed);
  } catch (const JsonError& e) {
    // JSON errors are rewrapped as Other so that the text names the URL.
    throw AppError::other("Manifest at " + url + " is not valid JSON: " + e.what());
  }
}

ResolvedManifest resolve_manifest(const std::string& input) {
  const std::string trimmed(util::trim_unicode(input));
  std::optional<ProbeTarget> probe;
  std::vector<std::string> candidates;
  if (is_http_url(trimmed)) {
    candidates.push_back(trimmed);
  } else {
    probe = probe_target(trimmed);
    // A manifest found by the plugin is returned at once; the web is asked only when the probe
    // gives none.
    if (probe)
      if (auto found = try_probe(*probe)) return std::move(*found);
    candidates = web_candidates(trimmed);
  }
  std::optional<std::string> last_error;
  std::set<std::string> dead_origins;
  for (const auto& url : candidates) {
    const std::string fetch = fetch_url_for(url);
    // The origin is taken from the fetched (mapped) URL, so candidates redirected to the same
    // endpoint are skipped together.
    if (dead_origins.count(url_origin(fetch))) continue;
    try {
      std::string body = util::http_get_bytes(fetch, kMaxManifestBytes);
      return ResolvedManifest{url, manifest_from_body(url, body), ManifestSource::Web};
    } catch (const AppError& e) {
      last_error = e.display();
      if (unreachable(e)) dead_origins.insert(url_origin(fetch));
    }
  }
  // When there was a probe target, the plugin message is thrown whatever the web errors were.
  if (probe)
    throw AppError::other("QuorSync is not installed on this server (" + probe->url() +
                          " not reachable) and no web manifest was found either. Install QuorSync on the server so "
                          "the launcher can sync mods automatically.");
  // Reached only when the input gave no host at all.
  if (candidates.empty()) throw AppError::other("No valid server address or URL given.");
  throw AppError::other("No valid manifest found at " + input +
                        ". The server must run QuorSync or serve the file as JSON (e.g. https://<host>/manifest.json). " +
                        last_error.value_or(""));
}

}  // namespace quor::modsync
