#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <asio/awaitable.hpp>

#include "app/profiles.h"
#include "base/events.h"
#include "util/archive.h"

// Turns a pack file into a new profile with its own instance folder: the launcher's own
// pack or a CurseForge modpack (manifest.json with overrides). An import either completes
// (instance filled, profile appended to the list as stored at that moment) or leaves
// nothing behind: a failure removes the half-made instance and adds no profile, and one
// killed on the way leaves it under a temporary name the next import clears.
namespace quor::pack {

// A pack's content is not bounded by how far it expands: the launcher's own pack of a cache
// of zeros or a sparse world is a thousand times smaller than what it holds. The disk bounds
// it: an import that would leave less than this free is refused, before anything is written and
// while writing, and no pack may hold more than the cap, far beyond any real instance.
inline constexpr uint64_t kPackKeepFree = 128ull << 20;
inline constexpr uint64_t kPackContentCap = 1ull << 40;

inline util::ExtractOptions pack_extract_limits() {
  util::ExtractOptions o;
  o.max_entry_size = kPackContentCap;
  o.max_total_size = kPackContentCap;
  o.max_ratio = 0;
  o.keep_free_bytes = kPackKeepFree;
  return o;
}

struct ImportOptions {
  // Bounds against zip bombs: entry count, announced and written sizes, free disk space.
  util::ExtractOptions limits = pack_extract_limits();
};

struct ImportResult {
  app::Profile profile;
  // The pack's entries that were not unpacked (as the pack names them): a path that would
  // leave the instance, a link, a name this system cannot hold, a second entry for one file.
  std::vector<std::string> left_out;
};

// A coroutine on the task pool: the CurseForge downloads back off on timers, not on a
// sleeping thread. The archive work in between is plain blocking work of the pool.
asio::awaitable<ImportResult> import_pack(std::shared_ptr<base::EventSink> events, std::string src, ImportOptions opts = {});

// The answer of import_profile: the profile, and "left_out" with the entries left out when
// there are any, so an import is never taken for whole when it is not.
struct ImportedProfile : app::Profile {
  std::optional<std::vector<std::string>> left_out;
};
ImportedProfile import_answer(const ImportResult& r);

// Sends "import://progress" {current, detail, total}; a failure to send is ignored.
void emit_import_progress(base::EventSink& events, uint64_t current, uint64_t total, const std::string& detail);

}  // namespace quor::pack

namespace quor::pack {
// A profile field as a field of the import's answer, which holds the whole profile.
template <class M>
constexpr Field<ImportedProfile, M> imported_field(const Field<app::Profile, M>& f) {
  return {f.key, f.member, f.required, f.omit_none};
}
}  // namespace quor::pack

template <>
struct quor::Record<quor::pack::ImportedProfile> {
  using I = quor::pack::ImportedProfile;
  static constexpr std::string_view name = "struct ImportedProfile";
  static I defaults() { return {}; }
  static constexpr auto fields = std::tuple_cat(
      std::apply([](const auto&... f) { return std::make_tuple(quor::pack::imported_field(f)...); },
                 quor::Record<quor::app::Profile>::fields),
      std::make_tuple(field_if_set("left_out", &I::left_out)));
};
