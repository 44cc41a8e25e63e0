#include "kilnworks/dev_client.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "base/failure.h"
#include "base/runtime.h"
#include "kilnworks/ai_cli.h"

namespace quor::kilnworks {

namespace {

using namespace std::chrono_literals;

// How long ending a client waits for its watcher's "gradle-exit" before going on.
constexpr auto kEndGrace = 5s;
// How long the readers may go on after the Gradle process ended (a daemon it left may hold
// the pipes open) before "gradle-exit" is sent anyway; later lines are dropped.
constexpr auto kReaderGrace = 5s;

// One started client. `collected` turns true under `mu` before the process is reaped, so a
// kill holding `mu` never targets an id the system may have handed on.
struct DevRun {
  uint32_t pid = 0;
  std::string request;
  std::shared_ptr<platform::ChildProcess> child;
  std::shared_ptr<app::EventSink> sink;
  std::mutex mu;
  std::condition_variable cv;
  bool collected = false;
  bool finished = false;  // "gradle-exit" sent; nothing more of this run follows
  int readers_open = 0;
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

void emit(DevRun& run, const char* name, const std::string& text) {
  ignore_failure("a window that is gone cannot show the line; the client runs on",
                 [&] { run.sink->emit_for(name, Json(text), run.request); });
}

void reader(const std::shared_ptr<DevRun>& run, std::shared_ptr<platform::PipeReader> pipe, const char* prefix) {
  read_lines(
      *pipe,
      [&](std::string_view l) {
        std::lock_guard lk(run->mu);
        if (run->finished) return;  // past the grace: the run's end is already reported
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(l.size()), l.data());
        emit(*run, "gradle-output", std::string(l));
      },
      true, kMaxGradleLine);
  std::lock_guard lk(run->mu);
  --run->readers_open;
  run->cv.notify_all();
}

void watcher(const std::shared_ptr<DevRun>& run) {
  std::error_code ec = run->child->wait_ended();
  std::optional<int32_t> code;
  {
    std::lock_guard lk(run->mu);
    run->collected = true;
  }
  if (!ec) code = run->child->wait();
  {
    std::lock_guard lk(slot().mu);
    if (slot().run == run) slot().run = nullptr;  // a newer client's id stays
  }
  std::string msg = ec ? "Fehler: " + ec.message() + " (os error " + std::to_string(ec.value()) + ")"
                       : "Minecraft beendet (Exit: " + exit_status_text(code, run->child->end_signal()) + ")";
  std::unique_lock lk(run->mu);
  run->cv.wait_for(lk, kReaderGrace, [&] { return run->readers_open <= 0; });
  std::fprintf(stderr, "%s\n", msg.c_str());
  emit(*run, "gradle-exit", msg);
  run->finished = true;
  run->cv.notify_all();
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
  std::lock_guard lk(run->mu);
  if (!run->collected)
    ignore_failure("the launcher is closing; a tree that cannot be ended is left to the system",
                   [&] { platform::kill_process_tree(run->pid); });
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
  std::unique_lock lk(run->mu);
  if (!run->collected)
    ignore_failure("end the client's tree: it may just have ended on its own, and its watcher reports how",
                   [&] { platform::kill_process_tree(run->pid); });
  run->cv.wait_for(lk, kEndGrace, [&] { return run->finished; });
  return run->pid;
}

void track_dev_client(std::unique_ptr<platform::ChildProcess> child, std::shared_ptr<app::EventSink> sink) {
  static std::once_flag at_exit;
  std::call_once(at_exit, [] { std::atexit(end_at_exit); });
  auto run = std::make_shared<DevRun>();
  run->pid = child->pid();
  run->child = std::move(child);
  run->sink = std::move(sink);
  std::shared_ptr<platform::PipeReader> out = run->child->take_stdout();
  std::shared_ptr<platform::PipeReader> err = run->child->take_stderr();
  {
    std::lock_guard lk(slot().mu);
    run->request = "gradle-" + std::to_string(++slot().generation);
    slot().run = run;
  }
  run->readers_open = (out ? 1 : 0) + (err ? 1 : 0);
  if (out) app::spawn_thread([run, out] { reader(run, out, "[Gradle] "); });
  if (err) app::spawn_thread([run, err] { reader(run, err, "[Gradle ERR] "); });
  app::spawn_thread([run] { watcher(run); });
}

std::optional<uint32_t> tracked_dev_client() {
  std::lock_guard lk(slot().mu);
  if (!slot().run) return std::nullopt;
  return slot().run->pid;
}

}  // namespace quor::kilnworks
