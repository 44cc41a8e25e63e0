/*
 * Serves the web front ends embedded in the executable. asset_key checks a request path and turns
 * it into a table key; find binary-searches the generated table, which must stay sorted by path;
 * lookup then brotli-decompresses the entry into a buffer of its recorded size. content_type_for
 * and content_security_policy give the headers that go with each answer, the policy being built
 * once on first use.
 */
#include "window/assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>

#include "base/build_config.h"
#include "base/endpoints.h"
#include "util/text.h"
#include "window/assets_table.h"
#include "window/studio_sources.h"

namespace quor::assets {

using detail::Entry;

namespace {

const Entry* find(std::string_view key) {
  const Entry* begin = detail::kEntries;
  const Entry* end = detail::kEntries + detail::kEntryCount;
  // lower_bound needs kEntries sorted by plain byte order of path; anything else silently misses
  // entries.
  auto it = std::lower_bound(begin, end, key, [](const Entry& e, std::string_view k) { return std::string_view(e.path) < k; });
  return it != end && std::string_view(it->path) == key ? it : nullptr;
}

}  // namespace

std::optional<std::string> asset_key(std::string_view path) {
  if (path.empty() || path[0] != '/') return std::nullopt;
  // Relative paths, backslashes and embedded NUL bytes never become keys.
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return std::nullopt;
  // The table has no such keys, but a climbing path must never be mapped to anything.
  size_t pos = 1;
  // Walks each segment between slashes, including an empty one after a trailing slash: "/a/../b"
  // stops at "..", while for "/x/" the segments are "x" and "".
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string_view::npos) next = path.size();
    std::string_view seg = path.substr(pos, next - pos);
    if (seg == "." || seg == "..") return std::nullopt;
    pos = next + 1;
  }
  std::string key(path);
  // Safe because the first character is '/': "/" becomes "/index.html", "/docs/" becomes
  // "/docs/index.html".
  if (key.back() == '/') key += "index.html";
  return key;
}

std::optional<std::string> lookup(std::string_view path) {
  auto key = asset_key(path);
  if (!key) return std::nullopt;
  const Entry* e = find(*key);
  if (!e) return std::nullopt;
  // An empty file skips the decoder; a failed or truncated decode yields none, and the resize
  // trims to what the decoder wrote.
  std::string out(e->raw_size, '\0');
  size_t out_size = out.size();
  if (e->raw_size > 0 && BrotliDecoderDecompress(e->size, e->data, &out_size, reinterpret_cast<uint8_t*>(out.data())) !=
                             BROTLI_DECODER_RESULT_SUCCESS)
    return std::nullopt;
  out.resize(out_size);
  return out;
}

std::string_view content_type_for(std::string_view path) {
  auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind('.');
  // A leading dot alone, as in ".env", counts as no extension.
  if (dot == std::string_view::npos || dot == 0) return "application/octet-stream";
  static const std::pair<const char*, const char*> kTypes[] = {
      {"html", "text/html; charset=utf-8"},
      {"htm", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"avif", "image/avif"},
      {"ico", "image/x-icon"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"ttf", "font/ttf"},
      {"otf", "font/otf"},
      {"wasm", "application/wasm"},
      {"txt", "text/plain; charset=utf-8"},
  };
  // Lowercased first, so "LOGO.PNG" gets "image/png".
  std::string ext = util::lower_ascii(name.substr(dot + 1));
  for (auto& [e, t] : kTypes)
    if (ext == e) return t;
  return "application/octet-stream";
}

const std::string& content_security_policy() {
  // Built on the first call only; origins changed later are not picked up.
  static const std::string policy = [] {
    // The friends service and Modrinth are contacted from the page itself; a test that
    // points them at a local fake gets that fake's origin here instead of the real one.
    // The studio's version sources (Modrinth among them) are the only other hosts it fetches.
    std::string friends = base::endpoint_origin("friends", build::kFriendsBase);
    std::string connect = "connect-src 'self' ipc: http://ipc.localhost";
    for (const auto& origin : window::studio_source_origins())
      if (connect.find(" " + origin) == std::string::npos) connect += " " + origin;
    connect += " https://cdn.modrinth.com " + friends;
    return "default-src 'self'; "
           "img-src 'self' asset: https://asset.localhost https: data:; " +
           connect +
           "; "
           "style-src 'self' 'unsafe-inline'";
  }();
  return policy;
}

std::vector<std::string> paths() {
  std::vector<std::string> out;
  // Follows table order, so the result is sorted too.
  for (size_t i = 0; i < detail::kEntryCount; ++i) out.emplace_back(detail::kEntries[i].path);
  return out;
}

bool is_placeholder() { return detail::kPlaceholder; }

}  // namespace quor::assets
