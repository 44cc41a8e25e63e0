#pragma once
#include <string>
#include <vector>

#include "base/json.h"
#include "launch/versions.h"

// Fabric loader profiles from the Fabric meta service. Quilt profiles are prepared from the
// same service and start with the Fabric loader.
namespace quor::fabric {

// <fabric-meta>/versions/loader/<mc>: every loader built for that game version, newest first.
std::string loader_list_url(const std::string& mc);
// <fabric-meta>/versions/loader/<mc>/<loader>/profile/json
std::string loader_profile_url(const std::string& mc, const std::string& loader_version);

// The loader profile of `loader_version` (the newest listed loader when empty) merged onto
// the vanilla description of `mc`. NotFound "Fabric-Loader" when no loader is listed.
launch::VersionJson fetch_fabric_profile(const std::string& mc, const std::string& loader_version);

// The listed loader versions for `mc` in the service's order; empty when the answer is no
// list (an error document).
std::vector<std::string> list_fabric_loaders(const std::string& mc);

// <fabric-meta>/versions/game: the game versions the service has loaders for (snapshots
// included), in its order; empty when the answer is no list.
std::vector<std::string> list_fabric_game_versions();

}  // namespace quor::fabric
