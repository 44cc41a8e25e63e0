#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <asio/awaitable.hpp>

#include "app/profiles.h"
#include "base/events.h"
#include "util/archive.h"

// Turns a pack file into a new profile with its own instance folder: the launcher's own
// pack or a CurseForge modpack (manifest.json with overrides). An import either completes
// (instance filled, profile appended to the list as stored at that moment) or leaves
// nothing behind: a failure removes the half-made instance and adds no profile.
namespace quor::pack {

struct ImportOptions {
  // Bounds against zip bombs: entry count, announced and written sizes.
  util::ExtractOptions limits;
};

// A coroutine on the task pool: the CurseForge downloads back off on timers, not on a
// sleeping thread. The archive work in between is plain blocking work of the pool.
asio::awaitable<app::Profile> import_pack(std::shared_ptr<base::EventSink> events, std::string src, ImportOptions opts = {});

// Sends "import://progress" {current, detail, total}; a failure to send is ignored.
void emit_import_progress(base::EventSink& events, uint64_t current, uint64_t total, const std::string& detail);

}  // namespace quor::pack
