#include "kilnworks/ai_cli.h"

#include <mutex>
#include <thread>

#include "base/clock.h"
#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/runtime.h"
#include "kilnworks/ai_api.h"
#include "kilnworks/ai_prompt.h"
#include "kilnworks/ai_text.h"
#include "platform/private_files.h"

namespace quor::kilnworks {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// How long a replaced or stopped answer may take to deliver its last lines and "ai-done"
// after its process tree was killed, before the new request goes ahead regardless.
constexpr auto kEndGrace = 5s;
// How long the readers may go on after the tool ended (a helper it left behind may hold its
// output open) before "ai-done" is sent anyway; later lines are dropped.
constexpr auto kReaderGrace = 5s;

std::string os_error_text(const std::error_code& ec) {
  return ec.message() + " (os error " + std::to_string(ec.value()) + ")";
}

// One started tool process. `collected` turns true before the process is reaped, under
// `mu`, so a kill that holds `mu` never targets an id the system may have handed on.
struct AiRun {
  uint32_t pid = 0;
  std::shared_ptr<platform::ChildProcess> child;
  std::shared_ptr<AiEvents> events;
  std::mutex mu;
  bool collected = false;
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

void kill_tree(AiRun& run) {
  std::lock_guard lk(run.mu);
  if (run.collected) return;
  ignore_failure("kill the tool's tree: it may just have ended on its own, and its watcher reports how",
                 [&] { platform::kill_process_tree(run.pid); });
}

// Kills the run's tree and waits for its watcher's "ai-done", so nothing of it arrives
// after the caller answers.
void end_run(AiRun& run) {
  kill_tree(run);
  run.events->wait_done(kEndGrace);
}

struct ReaderLatch {
  std::mutex mu;
  std::condition_variable cv;
  int open = 0;
  void done() {
    std::lock_guard lk(mu);
    --open;
    cv.notify_all();
  }
  void wait_for(std::chrono::milliseconds limit) {
    std::unique_lock lk(mu);
    cv.wait_for(lk, limit, [&] { return open <= 0; });
  }
};

void start_threads(const std::shared_ptr<AiRun>& run) {
  auto latch = std::make_shared<ReaderLatch>();
  std::shared_ptr<platform::PipeReader> out = run->child->take_stdout();
  std::shared_ptr<platform::PipeReader> err = run->child->take_stderr();
  latch->open = 2;
  app::spawn_thread([run, out, latch] {
    StreamJsonReader reader(*run->events);
    read_lines(*out, [&](std::string_view l) { reader.line(l); });
    latch->done();
  });
  app::spawn_thread([run, err, latch] {
    read_lines(*err, [&](std::string_view l) { forward_stderr_line(*run->events, l); });
    latch->done();
  });
  app::spawn_thread([run, latch] {
    std::error_code ec = run->child->wait_ended();
    std::optional<int32_t> code;
    {
      std::lock_guard lk(run->mu);
      run->collected = true;
    }
    if (!ec) code = run->child->wait();
    {
      std::lock_guard lk(slot().mu);
      if (slot().run == run) slot().run = nullptr;
    }
    // The tool's last lines are in the pipes: "ai-done" follows them.
    latch->wait_for(kReaderGrace);
    if (ec) {
      run->events->error("Prozess-Fehler: " + os_error_text(ec));
      run->events->done(-1);
      return;
    }
    // Killed by a signal there is no exit code; -1 stands for it.
    run->events->done(code.value_or(-1));
  });
}

fs::path write_prompt_file(const std::string& prompt) {
  try {
    fs::path dir = platform::private_temp_dir("kilnworks");
    platform::write_private_file(dir, "ai_system_prompt.txt", prompt);
    return dir / "ai_system_prompt.txt";
  } catch (const std::system_error& e) {
    throw AppError::other("System-Prompt-Datei konnte nicht geschrieben werden: " + os_error_text(e.code()));
  }
}

}  // namespace

void read_lines(platform::PipeReader& pipe, const std::function<void(std::string_view)>& line, bool lossy,
                size_t max_line) {
  auto deliver = [&](std::string_view l) {
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (is_valid_utf8(l))
      line(l);
    else if (lossy)
      line(utf8_lossy(l));
  };
  std::string pending;
  char buf[16384];
  for (;;) {
    size_t n = 0;
    try {
      n = pipe.read(buf, sizeof buf);
    } catch (const std::system_error&) {
      break;  // a broken pipe ends the stream like its end
    }
    if (n == 0) break;
    std::string_view chunk(buf, n);
    size_t start = 0;
    for (size_t nl; (nl = chunk.find('\n', start)) != std::string_view::npos; start = nl + 1) {
      if (pending.empty()) {
        deliver(chunk.substr(start, nl - start));
      } else {
        pending.append(chunk.substr(start, nl - start));
        deliver(pending);
        pending.clear();
      }
    }
    pending.append(chunk.substr(start));
    // A piece cut inside a multi-byte character shows replacement characters at the cut;
    // a stream this long without line feeds is not text a reader follows anyway.
    while (max_line > 0 && pending.size() > max_line) {
      deliver(std::string_view(pending).substr(0, max_line));
      pending.erase(0, max_line);
    }
  }
  if (!pending.empty()) deliver(pending);
}

void StreamJsonReader::line(std::string_view line) {
  if (trim_start(line).empty()) return;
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
      for (const auto& piece : split_chars(t->get_ref<const std::string&>(), 80)) {
        events_.output(piece);
        app::clock().sleep_for(pause_);
      }
    }
    if (any) streamed_ = true;
  } else if (type == "result" && !streamed_) {
    auto r = j.find("result");
    if (r != j.end() && r->is_string()) events_.output(r->get<std::string>());
  }
}

void forward_stderr_line(AiEvents& events, std::string_view line) {
  if (!trim_start(line).empty()) events.error(std::string(line));
}

std::string send_ai_message(const CliRequest& req, std::shared_ptr<app::EventSink> sink) {
  std::lock_guard turn(slot().turn);
  if (auto old = take_slot()) end_run(*old);

  std::string prompt = cli_system_prompt(load_prompt_template(kCliDefaultPrompt), req.context, req.effort, req.history);
  std::string message = cli_user_message(req.message, req.images ? req.images->size() : 0);
  fs::path prompt_file = write_prompt_file(prompt);

  platform::SpawnOptions o;
  o.program = "claude";
  o.args = cli_arguments(message, app::path_utf8(prompt_file), req.model);
  auto run = std::make_shared<AiRun>();
  try {
    run->child = platform::spawn_process(o);
  } catch (const platform::SpawnError& e) {
    throw AppError::other(std::string("Claude CLI konnte nicht gestartet werden: ") + e.what() +
                          ". Ist 'claude' installiert?");
  }
  run->pid = run->child->pid();
  run->events = std::make_shared<AiEvents>(std::move(sink), req.request);
  {
    std::lock_guard lk(slot().mu);
    slot().run = run;
  }
  start_threads(run);
  return "Claude gestartet (PID: " + std::to_string(run->pid) + ")";
}

std::string stop_ai_message() {
  std::lock_guard turn(slot().turn);
  size_t streams = stop_api_streams();
  auto run = take_slot();
  if (run) {
    end_run(*run);
    return "AI Prozess gestoppt (PID: " + std::to_string(run->pid) + ")";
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

}  // namespace quor::kilnworks
