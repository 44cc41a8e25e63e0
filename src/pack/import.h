#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/profiles.h"
#include "base/events.h"
#include "util/archive.h"

// Turns a pack file into a new profile with its own instance folder: the launcher's own
// pack or a CurseForge modpack (manifest.json with overrides). An import either completes
// (instance filled, profile appended to the list as stored at that moment) or leaves
// nothing behind: a failure removes the half-made instance and adds no profile.
namespace quor::pack {

inline constexpr const char* kImportProgressEvent = "import://progress";

// Where a CurseForge file is downloaded from, and what it is called.
struct CfDownload {
  std::string url;
  std::string file_name;
  std::optional<std::string> sha1;  // checked when the API gave one
};
// Resolves (key, project number, file number); nullopt or a throw both mean "not found".
using CfResolve = std::function<std::optional<CfDownload>(const std::string& key, int64_t project_id,
                                                          int64_t file_id)>;

struct ImportOptions {
  CfResolve resolve_cf;
  // Bounds against zip bombs: entry count, announced and written sizes.
  util::ExtractOptions limits;
};

// The CurseForge client's resolution (the API's file record, its download-address
// request, then the file CDN).
CfResolve curseforge_resolver();
ImportOptions default_import_options();

app::Profile import_pack(app::EventSink& events, const std::string& src, const ImportOptions& opts);

// Sends "import://progress" {current, detail, total}; a failure to send is ignored.
void emit_import_progress(app::EventSink& events, uint64_t current, uint64_t total, const std::string& detail);

}  // namespace quor::pack
