#include "launch/progress.h"

#include "base/failure.h"

namespace quor::launch {

Json launch_progress_payload(const std::string& stage, uint64_t current, uint64_t total, const std::string& detail) {
  Json p = Json::object();
  p["current"] = current;
  p["detail"] = detail;
  p["stage"] = stage;
  p["total"] = total;
  return p;
}

void emit_launch_progress(base::EventSink& events, const std::string& stage, uint64_t current, uint64_t total,
                          const std::string& detail) {
  ignore_failure("progress is only shown; a page that cannot take it must not stop the launch",
                 [&] { events.emit("launch://progress", launch_progress_payload(stage, current, total, detail)); });
}

}  // namespace quor::launch
