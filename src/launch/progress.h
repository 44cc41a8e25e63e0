#pragma once
#include <cstdint>
#include <string>

#include "base/events.h"
#include "base/json.h"

namespace quor::launch {

// {"current","detail","stage","total"}: the keys in ascending order, as the front end's
// progress view and the older sorted-map payload have them.
Json launch_progress_payload(const std::string& stage, uint64_t current, uint64_t total, const std::string& detail);

// Sends "launch://progress". Emission is best effort: a sink that fails is ignored.
void emit_launch_progress(base::EventSink& events, const std::string& stage, uint64_t current, uint64_t total,
                          const std::string& detail);

}  // namespace quor::launch
