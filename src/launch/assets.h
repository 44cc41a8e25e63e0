#pragma once
#include <string>

#include "base/events.h"
#include "launch/versions.h"

namespace quor::launch {

// Makes the description's asset index and every object it lists present in the shared
// store and answers the index id. Emits "assets" events.
std::string install_assets(const VersionJson& v, app::EventSink& events);

}  // namespace quor::launch
