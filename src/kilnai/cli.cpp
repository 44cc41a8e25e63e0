#include "kilnai/cli.h"

#include <mutex>

#include "base/clock.h"
#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/runtime.h"
#include "kilnai/api.h"
#include "kilnai/prompt.h"
#include "util/text.h"
#include "platform/private_files.h"
#include "platform/watched_child.h"

namespace quor::kilnai {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// How long a replaced or stopped answer may take to deliver its last lines and "ai-done"
// after its process tree was killed, before the new request goes ahead regardless.
constexpr auto kEndGrace = 5s;
// How long the readers may go on after the tool ended (a helper it left behind may hold its
// output open) before "ai-done" is sent anyway; later lines are dropped.
constexpr auto kReaderGrace = 5s;

// One started tool process and the events of its answer.
struct AiRun {
  std::shared_ptr<platform::WatchedChild> child;
  std::shared_ptr<AiEvents> events;
};

// The tracked process (its mutex held only for take, put and the conditional clear) and
// the lock that serialises whole send/stop calls, so two requests never both start a tool.
// Never destroyed: a watcher thread may still clear the slot while the process exits.
struct Slot {
  std::mutex mu;
  std::shared_ptr<AiRun> run;
  std::mutex turn;
};
Slot& slot() {
  static auto* s = new Slot;
  return *s;
}

std::shared_ptr<AiRun> take_slot() {
  std::lock_guard lk(slot().mu);
  return std::exchange(slot().run, nullptr);
}

// Kills the run's tree and waits for its watcher's "ai-done", so nothing of it arrives
// after the caller answers.
void end_run(AiRun& run) {
  ignore_failure("kill the tool's tree: it may just have ended on its own, and its watcher reports how",
                 [&] { run.child->kill_tree(); });
  run.events->wait_done(kEndGrace);
}

// Starts the tool's readers and exit watcher and tracks the run.
std::shared_ptr<AiRun> watch_tool(std::unique_ptr<platform::ChildProcess> child, const std::shared_ptr<AiEvents>& events) {
  auto run = std::make_shared<AiRun>();
  run->events = events;
  auto reader = std::make_shared<StreamJsonReader>(*events);
  platform::WatchOptions o;
  o.line = [events, reader](platform::OutputStream s, std::string_view l) {
    if (!util::is_valid_utf8(l)) return;
    if (s == platform::OutputStream::Out)
      reader->line(l);
    else
      forward_stderr_line(*events, l);
  };
  o.collected = [weak = std::weak_ptr<AiRun>(run)](const platform::ChildEnd&) {
    std::lock_guard lk(slot().mu);
    if (slot().run && slot().run == weak.lock()) slot().run = nullptr;
  };
  o.reader_grace = kReaderGrace;
  o.start_thread = base::spawn_thread;
  o.ended = [events](const platform::ChildEnd& end) {
    if (end.wait_error) {
      events->error("Prozess-Fehler: " + describe_error(end.wait_error));
      events->done(-1);
      return;
    }
    // Killed by a signal there is no exit code; -1 stands for it.
    events->done(end.code.value_or(-1));
  };
  // Tracked before the watcher can clear it.
  std::lock_guard lk(slot().mu);
  run->child = platform::WatchedChild::start(std::move(child), std::move(o));
  slot().run = run;
  return run;
}

fs::path write_prompt_file(const std::string& prompt) {
  try {
    fs::path dir = platform::private_temp_dir("kilnworks");
    platform::write_private_file(dir, "ai_system_prompt.txt", prompt);
    return dir / "ai_system_prompt.txt";
  } catch (const std::system_error& e) {
    throw AppError::other("System-Prompt-Datei konnte nicht geschrieben werden: " + describe_error(e.code()));
  }
}

}  // namespace

void StreamJsonReader::line(std::string_view line) {
  if (util::trim_unicode_start(line).empty()) return;
  Json j;
  try {
    j = parse_lenient(line);
  } catch (const JsonError&) {
    return;  // not every line of the tool is JSON; only the JSON ones carry the answer
  }
  if (!j.is_object()) return;
  auto type = j.value("type", Json()).is_string() ? j["type"].get<std::string>() : std::string();
  if (type == "stream_event") {
    const Json* delta = nullptr;
    if (auto e = j.find("event"); e != j.end() && e->is_object())
      if (auto d = e->find("delta"); d != e->end() && d->is_object()) delta = &*d;
    if (!delta || delta->value("type", Json()) != "text_delta") return;
    auto t = delta->find("text");
    if (t == delta->end() || !t->is_string() || t->get_ref<const std::string&>().empty()) return;
    events_.output(t->get<std::string>());
    streamed_ = true;
  } else if (type == "assistant" && !streamed_) {
    auto m = j.find("message");
    if (m == j.end() || !m->is_object()) return;
    auto c = m->find("content");
    if (c == m->end() || !c->is_array() || c->empty()) return;
    bool any = false;
    for (const auto& block : *c) {
      if (!block.is_object()) continue;
      auto t = block.find("text");
      if (t == block.end() || !t->is_string() || t->get_ref<const std::string&>().empty()) continue;
      any = true;
      for (const auto& piece : util::split_chars(t->get_ref<const std::string&>(), 80)) {
        events_.output(piece);
        base::clock().sleep_for(pause_);
      }
    }
    if (any) streamed_ = true;
  } else if (type == "result" && !streamed_) {
    auto r = j.find("result");
    if (r != j.end() && r->is_string()) events_.output(r->get<std::string>());
  }
}

void forward_stderr_line(AiEvents& events, std::string_view line) {
  if (!util::trim_unicode_start(line).empty()) events.error(std::string(line));
}

std::string send_ai_message(const CliRequest& req, std::shared_ptr<base::EventSink> sink) {
  std::lock_guard turn(slot().turn);
  if (auto old = take_slot()) end_run(*old);

  std::string prompt = cli_system_prompt(load_prompt_template(kCliDefaultPrompt), req.context, req.effort, req.history);
  std::string message = cli_user_message(req.message, req.images ? req.images->size() : 0);
  fs::path prompt_file = write_prompt_file(prompt);

  platform::SpawnOptions o;
  o.program = "claude";
  o.args = cli_arguments(message, base::path_utf8(prompt_file), req.model);
  std::unique_ptr<platform::ChildProcess> child;
  try {
    child = platform::spawn_process(o);
  } catch (const platform::SpawnError& e) {
    throw AppError::other(std::string("Claude CLI konnte nicht gestartet werden: ") + e.what() +
                          ". Ist 'claude' installiert?");
  }
  auto run = watch_tool(std::move(child), std::make_shared<AiEvents>(std::move(sink), req.request));
  return "Claude gestartet (PID: " + std::to_string(run->child->pid()) + ")";
}

std::string stop_ai_message() {
  std::lock_guard turn(slot().turn);
  size_t streams = stop_api_streams();
  auto run = take_slot();
  if (run) {
    end_run(*run);
    return "AI Prozess gestoppt (PID: " + std::to_string(run->child->pid()) + ")";
  }
  return streams > 0 ? "AI Stream gestoppt" : "Kein AI-Prozess aktiv";
}

bool check_claude_cli() {
  try {
    // A tool that hangs on --version counts as not usable rather than blocking the studio.
    auto run = platform::run_captured("claude", {"--version"}, std::chrono::seconds(60));
    return !run.timed_out && run.code == 0;
  } catch (const platform::SpawnError&) {
    return false;
  }
}

}  // namespace quor::kilnai
