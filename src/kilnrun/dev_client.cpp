#include "kilnrun/dev_client.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "base/error.h"
#include "base/failure.h"
#include "base/runtime.h"
#include "kilnrun/run_outcome.h"
#include "platform/watched_child.h"
#include "util/text.h"

namespace quor::kilnrun {

namespace {

using namespace std::chrono_literals;

// How long ending a client waits for its watcher's "gradle-exit" before going on.
constexpr auto kEndGrace = 5s;
// How long the readers may go on after the Gradle process ended (a daemon it left may hold
// the pipes open) before "gradle-exit" is sent anyway; later lines are dropped.
constexpr auto kReaderGrace = 5s;

// One started client and the request id its events carry.
struct DevRun {
  std::shared_ptr<platform::WatchedChild> child;
  std::string request;
  std::shared_ptr<RunOutcome> outcome;
};

// Never destroyed: a watcher thread may still clear the slot while the launcher exits.
struct Slot {
  std::mutex mu;
  std::shared_ptr<DevRun> run;
  uint64_t generation = 0;
  std::mutex turn;
};
Slot& slot() {
  static auto* s = new Slot;
  return *s;
}

void emit(base::EventSink& sink, const std::string& request, const char* name, const std::string& text) {
  ignore_failure("a window that is gone cannot show the line; the client runs on",
                 [&] { sink.emit_for(name, Json(text), request); });
}

// A development client does not outlive the launcher: when it exits, the tracked tree ends
// with it (its events are no longer wanted).
void end_at_exit() {
  std::shared_ptr<DevRun> run;
  {
    std::lock_guard lk(slot().mu);
    run = slot().run;
  }
  if (!run) return;
  ignore_failure("the launcher is closing; a tree that cannot be ended is left to the system",
                 [&] { run->child->kill_tree(); });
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

std::optional<uint32_t> end_dev_client() {
  std::shared_ptr<DevRun> run;
  {
    std::lock_guard lk(slot().mu);
    run = std::exchange(slot().run, nullptr);
  }
  if (!run) return std::nullopt;
  run->outcome->stopped_by_studio();
  ignore_failure("end the client's tree: it may just have ended on its own, and its watcher reports how",
                 [&] { run->child->kill_tree(); });
  run->child->wait_ended(kEndGrace);
  return run->child->pid();
}

void track_dev_client(std::unique_ptr<platform::ChildProcess> child, const std::shared_ptr<base::EventSink>& sink,
                      const std::string& project_path) {
  static std::once_flag at_exit;
  std::call_once(at_exit, [] { std::atexit(end_at_exit); });
  std::lock_guard lk(slot().mu);
  auto run = std::make_shared<DevRun>();
  run->request = "gradle-" + std::to_string(++slot().generation);
  run->outcome = std::make_shared<RunOutcome>(project_path);
  platform::WatchOptions o;
  o.line = [sink, request = run->request, outcome = run->outcome](platform::OutputStream s, std::string_view raw) {
    std::string l = util::utf8_lossy(raw);
    outcome->see(l);
    std::fprintf(stderr, "%s%s\n", s == platform::OutputStream::Out ? "[Gradle] " : "[Gradle ERR] ", l.c_str());
    emit(*sink, request, "gradle-output", l);
  };
  o.max_line = kMaxGradleLine;
  o.collected = [weak = std::weak_ptr<DevRun>(run)](const platform::ChildEnd&) {
    std::lock_guard lk(slot().mu);
    if (slot().run && slot().run == weak.lock()) slot().run = nullptr;  // a newer client's id stays
  };
  o.reader_grace = kReaderGrace;
  o.start_thread = base::spawn_thread;
  o.ended = [sink, request = run->request, outcome = run->outcome](const platform::ChildEnd& end) {
    std::string msg = end.wait_error ? "Fehler: " + describe_error(end.wait_error)
                                     : outcome->exit_message(exit_status_text(end.code, end.signal));
    std::fprintf(stderr, "%s\n", msg.c_str());
    emit(*sink, request, "gradle-exit", msg);
  };
  run->child = platform::WatchedChild::start(std::move(child), std::move(o));
  slot().run = run;
}

std::optional<uint32_t> tracked_dev_client() {
  std::lock_guard lk(slot().mu);
  if (!slot().run) return std::nullopt;
  return slot().run->child->pid();
}

}  // namespace quor::kilnrun
