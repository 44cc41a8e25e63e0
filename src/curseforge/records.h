#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/record.h"

// The CurseForge API's answers as the launcher reads them. Reading is strict: a missing
// required key, a wrong type, a null where none is allowed, or a key given twice in one
// object rejects the whole answer; unknown keys are skipped.
namespace quor::curseforge {

struct CfLogo {
  std::string url;
};
struct CfAuthor {
  std::string name;
};
struct CfCategory {
  std::string name;
};

// One digest of a file; `algo` 1 is SHA-1, 2 is MD5.
struct CfHash {
  std::string value;
  int64_t algo = 0;
};

struct CfMod {
  int64_t id = 0;
  std::string name;
  std::string slug;
  std::string summary;
  double downloadCount = 0;
  uint64_t thumbsUpCount = 0;
  std::optional<CfLogo> logo;
  std::vector<CfAuthor> authors;
  std::vector<CfCategory> categories;
};

struct CfFile {
  int64_t id = 0;
  std::string fileName;
  std::optional<std::string> downloadUrl;
  std::vector<std::string> gameVersions;
  // The file's digests as the service publishes them; a download is checked against them.
  std::vector<CfHash> hashes;
};

struct CfFileOne {
  std::string fileName;
  std::optional<std::string> downloadUrl;
  std::vector<CfHash> hashes;
};

struct CfSearchResp {
  std::vector<CfMod> data;
};
struct CfModResp {
  CfMod data;
};
struct CfFilesResp {
  std::vector<CfFile> data;
};
struct CfFileOneResp {
  CfFileOne data;
};
struct CfStrResp {
  std::string data;
};

}  // namespace quor::curseforge

namespace quor {

#define QUOR_CF_RECORD(T, ...)                                   \
  template <>                                                    \
  struct Record<curseforge::T> {                                 \
    using M = curseforge::T;                                     \
    static constexpr std::string_view name = "struct " #T;       \
    static M defaults() { return M{}; }                          \
    static constexpr auto fields = std::make_tuple(__VA_ARGS__); \
  };

QUOR_CF_RECORD(CfLogo, field("url", &M::url))
QUOR_CF_RECORD(CfAuthor, field("name", &M::name))
QUOR_CF_RECORD(CfCategory, field("name", &M::name))
QUOR_CF_RECORD(CfHash, field("value", &M::value), field("algo", &M::algo))
QUOR_CF_RECORD(CfMod, required_field("id", &M::id), field("name", &M::name), field("slug", &M::slug),
               field("summary", &M::summary), field("downloadCount", &M::downloadCount),
               field("thumbsUpCount", &M::thumbsUpCount), field("logo", &M::logo), field("authors", &M::authors),
               field("categories", &M::categories))
QUOR_CF_RECORD(CfFile, required_field("id", &M::id), field("fileName", &M::fileName), field("downloadUrl", &M::downloadUrl),
               field("gameVersions", &M::gameVersions), field("hashes", &M::hashes))
QUOR_CF_RECORD(CfFileOne, field("fileName", &M::fileName), field("downloadUrl", &M::downloadUrl), field("hashes", &M::hashes))
QUOR_CF_RECORD(CfSearchResp, field("data", &M::data))
QUOR_CF_RECORD(CfModResp, required_field("data", &M::data))
QUOR_CF_RECORD(CfFilesResp, field("data", &M::data))
QUOR_CF_RECORD(CfFileOneResp, required_field("data", &M::data))
QUOR_CF_RECORD(CfStrResp, field("data", &M::data))

#undef QUOR_CF_RECORD

}  // namespace quor

namespace quor::curseforge {

// Reads a whole answer body as record R; a break of the reading rules throws JsonError.
template <class R>
R read_answer(std::string_view body) {
  return read_record<R>(parse_strict(body));
}

// The strongest digest the service gives for a file as (algorithm, hex): SHA-1, else MD5;
// none when it gives neither (or only empty values).
std::optional<std::pair<std::string, std::string>> file_digest(const std::vector<CfHash>& hashes);

}  // namespace quor::curseforge
