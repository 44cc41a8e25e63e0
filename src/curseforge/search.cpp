/*
 * Answers a CurseForge search in the Modrinth result form by one of two paths. A query holding a
 * run of at least four digits is taken as a project number and fetched directly as one hit. Any
 * other query goes to the text search with fixed filters. Both paths fail with the missing-key
 * text before anything is sent, and both turn each CurseForge mod record into a hit through
 * cf_mod_to_hit.
 */
#include "curseforge/search.h"

#include <cmath>
#include <limits>

#include "base/coro.h"
#include "base/error.h"
#include "util/text.h"

namespace quor::curseforge {

namespace {

// The count arrives as a double: NaN and values at or below zero give 0. Values at or above 2^64
// saturate to the largest uint64_t, because converting an out-of-range double is undefined.
// Anything else truncates, so 1234.9 gives 1234.
uint64_t downloads_of(double count) {
  if (std::isnan(count) || count <= 0) return 0;
  if (count >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(count);
}

// The number is sent as given, leading zeros included, and the answer always has exactly one hit
// and a total of 1.
asio::awaitable<modrinth::SearchResponse> look_up_project(std::string key, std::string number) {
  if (key_missing(key)) throw AppError::other(std::string(kMissingKeyText));
  auto resp = co_await curseforge_send(cf_request(key, "/mods/" + number));
  auto mod = util::decode_body([&] { return read_answer<CfModResp>(resp.body).data; });
  co_return modrinth::SearchResponse{{cf_mod_to_hit(mod)}, 1};
}

asio::awaitable<modrinth::SearchResponse> text_search(std::string key, std::string query, std::string loader,
                                                      std::string game_version) {
  if (key_missing(key)) throw AppError::other(std::string(kMissingKeyText));
  QueryParams q{{"gameId", "432"},  {"classId", "6"},      {"searchFilter", query},
                {"sortField", "2"}, {"sortOrder", "desc"}, {"pageSize", "30"}};
  // Filters are added only when they say something: an empty game version, or a loader with no
  // CurseForge type, adds no parameter, so the search spans all of them.
  if (!game_version.empty()) q.emplace_back("gameVersion", game_version);
  if (auto type = curseforge_loader_type(loader)) q.emplace_back("modLoaderType", std::to_string(*type));
  auto resp = co_await curseforge_send(cf_request(key, "/mods/search", q));
  auto hits = cf_mods_to_hits(util::decode_body([&] { return read_answer<CfSearchResp>(resp.body).data; }));
  // The total is the count of hits in this one page, at most the 30 asked for, not the number of
  // all matches.
  uint64_t n = hits.size();
  co_return modrinth::SearchResponse{std::move(hits), n};
}

}  // namespace

// One pass over runs of digits; only a strictly longer run replaces the best, so the first of
// equal length wins. For example, "a12345b678" gives "12345", while "v1.20" has a best run of 2
// and gives none.
std::optional<std::string> project_number(std::string_view query) {
  std::string_view best;
  for (size_t i = 0; i < query.size();) {
    if (!util::is_ascii_digit(query[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < query.size() && util::is_ascii_digit(query[j])) ++j;
    if (j - i > best.size()) best = query.substr(i, j - i);
    i = j;
  }
  if (best.size() < 4) return std::nullopt;
  return std::string(best);
}

modrinth::SearchHit cf_mod_to_hit(const CfMod& mod) {
  modrinth::SearchHit h;
  h.project_id = std::to_string(mod.id);
  h.slug = mod.slug;
  h.title = mod.name;
  h.description = mod.summary;
  // Authors with empty names are skipped and the rest are joined with ", ", so no leading or
  // doubled separators appear.
  for (const auto& a : mod.authors) {
    if (a.name.empty()) continue;
    if (!h.author.empty()) h.author += ", ";
    h.author += a.name;
  }
  h.downloads = downloads_of(mod.downloadCount);
  h.follows = mod.thumbsUpCount;
  if (mod.logo && !mod.logo->url.empty()) h.icon_url = mod.logo->url;
  for (const auto& c : mod.categories) h.categories.push_back(c.name);
  h.project_type = "mod";
  return h;
}

std::vector<modrinth::SearchHit> cf_mods_to_hits(const std::vector<CfMod>& mods) {
  std::vector<modrinth::SearchHit> out;
  out.reserve(mods.size());
  for (const auto& m : mods) out.push_back(cf_mod_to_hit(m));
  return out;
}

asio::awaitable<modrinth::SearchResponse> curseforge_search(std::string query, std::string loader, std::string game_version) {
  std::string key = configured_key();
  // Failures of the number look-up propagate unchanged; only the text search's failures are
  // collapsed into the throttled hint.
  if (auto number = project_number(query)) co_return co_await look_up_project(key, *number);
  auto found = co_await base::value_or_none(
      "the text search answers one fixed hint whatever went wrong; it names the way around (the project number)",
      text_search(key, query, loader, game_version));
  if (!found) throw AppError::other(std::string(kThrottledText));
  co_return std::move(*found);
}

}  // namespace quor::curseforge
