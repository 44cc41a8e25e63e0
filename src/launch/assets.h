#pragma once
#include <filesystem>
#include <string>

#include "base/events.h"
#include "launch/steps.h"
#include "launch/versions.h"

namespace quor::launch {

// An installed asset index: its id and the layout it asks for (read from the index, or from
// the record of the last full check), so that laying it out needs no second look at the store.
struct InstalledAssets {
  std::string index_id;
  bool virtual_layout = false;
  bool map_to_resources = false;
};

// The assets stage planned: the asset index is fetched (when missing) and read, the objects
// it lists are looked for in the shared store, and the missing ones are the stage's
// downloads. Its steps emit the "assets" events and remember a check that found everything.
struct AssetPlan {
  StagePlan stage;
  InstalledAssets installed;
};
AssetPlan plan_assets(const VersionJson& v, base::EventSink& events);

// Makes the description's asset index and every object it lists present in the shared
// store. Emits "assets" events.
InstalledAssets install_assets(const VersionJson& v, base::EventSink& events);

// The folder old releases take as `${game_assets}`. Their indexes want the objects under
// their own names: "virtual" ones in assets/virtual/<index id> (linked from the store, else
// copied), "map_to_resources" ones in the instance's "resources" folder (copied: the
// player's folder must not share files with the store). Other indexes need no layout and
// answer the assets folder without reading anything. Files already there with the right
// size are left alone.
std::filesystem::path lay_out_assets(const InstalledAssets& installed, const std::filesystem::path& instance);

}  // namespace quor::launch
