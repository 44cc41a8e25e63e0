#include "kilnrun/dev_client.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "base/error.h"
#include "base/event_table.h"
#include "base/failure.h"
#include "base/runtime.h"
#include "kilnrun/run_outcome.h"
#include "platform/tracked_children.h"
#include "util/text.h"

namespace quor::kilnrun {

namespace {

using namespace std::chrono_literals;

// How long the readers may go on after the Gradle process ended (a daemon it left may hold
// the pipes open) before "gradle-exit" is sent anyway; later lines are dropped.
constexpr auto kReaderGrace = 5s;

// The tracked client (one at a time), the lock that serialises whole runs and stops, and the
// count that names each run's events. Never destroyed: a watcher thread may still leave the
// slot while the launcher exits.
struct Slot {
  platform::TrackedChildren client;
  std::mutex turn;
  std::atomic<uint64_t> generation{0};
  // What the tracked run has shown so far; told when the studio ends it.
  std::mutex outcome_mu;
  std::shared_ptr<RunOutcome> outcome;
};
Slot& slot() {
  static auto* s = new Slot;
  return *s;
}

template <class E>
void send(base::EventSink& sink, const std::string& request, const std::string& text) {
  ignore_failure("a window that is gone cannot show the line; the client runs on",
                 [&] { base::emit_for<E>(sink, text, request); });
}

}  // namespace

std::string exit_status_text(std::optional<int32_t> code, std::optional<int> signal) {
  if (!code) return signal ? "signal " + std::to_string(*signal) : "signal";
  auto u = static_cast<uint32_t>(*code);
  if (u & 0x80000000u) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", u);
    return std::string("exit code: ") + buf;
  }
  return "exit code: " + std::to_string(u);
}

std::unique_lock<std::mutex> dev_client_turn() { return std::unique_lock(slot().turn); }

std::optional<uint32_t> end_dev_client(std::chrono::milliseconds grace) {
  {
    std::lock_guard lk(slot().outcome_mu);
    if (slot().outcome) slot().outcome->stopped_by_studio();
  }
  auto ended = slot().client.end_all(grace);
  if (ended.empty()) return std::nullopt;
  return ended.front();
}

void track_dev_client(std::unique_ptr<platform::ChildProcess> child, const std::shared_ptr<base::EventSink>& sink,
                      const std::string& project_path) {
  const std::string request = "gradle-" + std::to_string(++slot().generation);
  auto outcome = std::make_shared<RunOutcome>(project_path);
  {
    std::lock_guard lk(slot().outcome_mu);
    slot().outcome = outcome;
  }
  platform::WatchOptions o;
  o.line = [sink, request, outcome](platform::OutputStream s, std::string_view raw) {
    std::string l = util::utf8_lossy(raw);
    outcome->see(l);
    std::fprintf(stderr, "%s%s\n", s == platform::OutputStream::Out ? "[Gradle] " : "[Gradle ERR] ", l.c_str());
    send<base::event::gradle_output>(*sink, request, l);
  };
  o.line_rules.max_line = kMaxGradleLine;
  o.reader_grace = kReaderGrace;
  o.start_thread = base::spawn_thread;
  o.ended = [sink, request, outcome](const platform::ChildEnd& end) {
    std::string msg = end.wait_error ? "Fehler: " + describe_error(end.wait_error)
                                     : outcome->exit_message(exit_status_text(end.code, end.signal));
    std::fprintf(stderr, "%s\n", msg.c_str());
    send<base::event::gradle_exit>(*sink, request, msg);
  };
  slot().client.watch(std::move(child), std::move(o));
}

std::optional<uint32_t> tracked_dev_client() {
  auto pids = slot().client.pids();
  if (pids.empty()) return std::nullopt;
  return pids.front();
}

}  // namespace quor::kilnrun
