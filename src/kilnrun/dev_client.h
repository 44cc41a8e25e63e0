#pragma once
// The development client started from a studio project: one tracked Gradle process, its
// output streamed as "gradle-output" lines and its end as "gradle-exit".
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/events.h"
#include "platform/process.h"

namespace quor::kilnrun {

// "exit code: N"; codes with the highest bit set (crashes, forced ends on Windows) as
// lower-case hex "0x..."; a process ended by a signal as "signal N".
std::string exit_status_text(std::optional<int32_t> code, std::optional<int> signal);

// Serialises whole runs and stops, so two runs never overlap: a run holds it from ending
// the old client until its own client is tracked.
std::unique_lock<std::mutex> dev_client_turn();

// Takes the tracked client out of the slot, ends its whole process tree and waits up to
// `grace` until its last "gradle-output" lines and its "gradle-exit" are out, so nothing of
// it arrives after a newer run's events. Its process id, or none.
std::optional<uint32_t> end_dev_client(std::chrono::milliseconds grace = std::chrono::seconds(5));

// Tracks `child` (already started) and starts its two output readers and its exit watcher.
// Every event of this client carries the request id "gradle-<generation>".
void track_dev_client(std::unique_ptr<platform::ChildProcess> child, const std::shared_ptr<base::EventSink>& sink);

// Test hook: the process id in the slot.
std::optional<uint32_t> tracked_dev_client();

// Longest "gradle-output" line in bytes; a longer one arrives in pieces.
constexpr size_t kMaxGradleLine = 64 * 1024;

}  // namespace quor::kilnrun
