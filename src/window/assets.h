#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The web front ends carried inside the executable. The table is generated at build time from
// the front ends' build output (brotli-compressed); nothing is read from disk at run time.
// Library: quor_assets (usable by any server of the pages, the window and `quorctl serve`).
namespace quor::assets {

// Decompressed bytes of the embedded file at `path`, or none. `path` is the request path
// without query or fragment; "/" and any path ending in "/" mean that folder's "index.html".
// Paths that climb ("..") or are not absolute never match.
std::optional<std::string> lookup(std::string_view path);

// The key `lookup` uses for a request path ("/" -> "/index.html"), or none when the path can
// never name an embedded file.
std::optional<std::string> asset_key(std::string_view path);

// Content type chosen by the extension of `path` ("text/html; charset=utf-8", ...);
// "application/octet-stream" for an unknown extension.
std::string_view content_type_for(std::string_view path);

// The content security policy sent with every page the program serves. Built once from the
// real service origins (Modrinth API and CDN, the maker's web service); a service that is
// pointed at a local fake (tests) contributes that origin instead.
const std::string& content_security_policy();

// Every embedded path, sorted (diagnostics and tests).
std::vector<std::string> paths();

// True when the table holds the placeholder page because no front-end build was found.
bool is_placeholder();

}  // namespace quor::assets
