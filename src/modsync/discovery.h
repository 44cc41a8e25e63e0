#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/endpoints.h"
#include "base/json.h"
#include "modsync/manifest.h"

// Finding a server's manifest from what a player typed: a manifest URL, or a game server's
// address, which is asked first through the QuorSync plugin on the game port and then on a
// fixed list of web locations of the same host (https first, then http).
namespace quor::modsync {

// Where a manifest was found: through the game server's plugin, or at a web location.
enum class ManifestSource { Quorsync, Web };

struct ResolvedManifest {
  std::string url;
  ServerManifest manifest;
  ManifestSource source = ManifestSource::Web;
};

// After trimming: starts with "http://" (and is longer than that) or "https://"; exact case.
bool is_http_url(std::string_view text);

// "scheme://host[:port]" of a URL.
std::string url_origin(const std::string& url);

struct ProbeTarget {
  std::string host;
  uint32_t port = 25565;
  std::string url() const;
};
// Where the plugin is asked for a host input; none when the host is empty.
std::optional<ProbeTarget> probe_target(std::string_view trimmed_input);
// The web locations for a host input in the order they are tried (empty for an empty host).
std::vector<std::string> web_candidates(std::string_view trimmed_input);

// The endpoints table's names through which tests redirect the web locations to loopback
// (the real ones use the default ports). Probe and given URLs are fetched as they are.
inline constexpr base::Service kWebHttpsService = "server-web-https";
inline constexpr base::Service kWebHttpService = "server-web-http";

// The plugin's whole answer must arrive within this time.
inline constexpr std::chrono::seconds kProbeLimit{4};

// The largest manifest read (plugin or web). A manifest of thousands of entries is well
// under a megabyte; a server that keeps sending is cut off here instead of filling memory.
inline constexpr uint64_t kMaxManifestBytes = 4u << 20;

// Throws AppError with the English summary texts when nothing is found.
ResolvedManifest resolve_manifest(const std::string& input);

// The body test: lossy UTF-8, leading byte order marks and white space dropped, must start
// with "{", then read as a manifest. Throws AppError NotFound / Other naming `url`.
ServerManifest manifest_from_body(const std::string& url, std::string_view body);

}  // namespace quor::modsync

template <>
struct quor::TextChoices<quor::modsync::ManifestSource> {
  static constexpr std::array<std::string_view, 2> names = {"quorsync", "web"};
};

template <>
struct quor::Record<quor::modsync::ResolvedManifest> {
  using R = quor::modsync::ResolvedManifest;
  static constexpr std::string_view name = "struct ResolvedManifest";
  static R defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("url", &R::url), field("manifest", &R::manifest),
                                                 field("source", &R::source));
};
