#include "kilnai/cli.h"

#include <mutex>

#include "base/clock.h"
#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/runtime.h"
#include "kilnai/api.h"
#include "kilnai/prompt.h"
#include "platform/private_files.h"
#include "platform/tracked_children.h"
#include "util/text.h"

namespace quor::kilnai {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// How long the readers may go on after the tool ended (a helper it left behind may hold its
// output open) before "ai-done" is sent anyway; later lines are dropped.
constexpr auto kReaderGrace = 5s;

// The tracked tool process (one at a time) and the lock that serialises whole send/stop
// calls, so two requests never both start a tool. Never destroyed: a watcher thread may still
// leave the slot while the process exits.
struct Slot {
  platform::TrackedChildren tool;
  std::mutex turn;
};
Slot& slot() {
  static auto* s = new Slot;
  return *s;
}

// Starts the tool's readers and exit watcher and tracks the run. Its process id.
uint32_t watch_tool(std::unique_ptr<platform::ChildProcess> child, const std::shared_ptr<AiEvents>& events) {
  auto reader = std::make_shared<StreamJsonReader>(*events);
  platform::WatchOptions o;
  o.line = [events, reader](platform::OutputStream s, std::string_view l) {
    if (!util::is_valid_utf8(l)) return;
    if (s == platform::OutputStream::Out)
      reader->line(l);
    else
      forward_stderr_line(*events, l);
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
  return slot().tool.watch(std::move(child), std::move(o))->pid();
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
  const std::string type = text_or(j, "type");
  if (type == "stream_event") {
    const Json& delta = member_or_null(member_or_null(j, "event"), "delta");
    const std::string* text = find_text(delta, "text");
    if (text_or(delta, "type") != "text_delta" || !text || text->empty()) return;
    events_.output(*text);
    streamed_ = true;
  } else if (type == "assistant" && !streamed_) {
    const Json* content = find_member(member_or_null(j, "message"), "content");
    if (!content || !content->is_array()) return;
    bool any = false;
    for (const auto& block : *content) {
      const std::string* text = find_text(block, "text");
      if (!text || text->empty()) continue;
      any = true;
      for (const auto& piece : util::split_chars(*text, 80)) {
        events_.output(piece);
        base::clock().sleep_for(pause_);
      }
    }
    if (any) streamed_ = true;
  } else if (type == "result" && !streamed_) {
    if (const std::string* r = find_text(j, "result")) events_.output(*r);
  }
}

void forward_stderr_line(AiEvents& events, std::string_view line) {
  if (!util::trim_unicode_start(line).empty()) events.error(std::string(line));
}

std::string send_ai_message(const CliRequest& req, std::shared_ptr<base::EventSink> sink) {
  std::lock_guard turn(slot().turn);
  // The answer before it is ended, and its last lines and "ai-done" are out, before this
  // request starts.
  slot().tool.end_all(kEndGrace);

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
  const uint32_t pid = watch_tool(std::move(child), std::make_shared<AiEvents>(std::move(sink), req.request));
  return "Claude gestartet (PID: " + std::to_string(pid) + ")";
}

std::string stop_ai_message() {
  std::lock_guard turn(slot().turn);
  size_t streams = stop_api_streams();
  if (auto ended = slot().tool.end_all(kEndGrace); !ended.empty())
    return "AI Prozess gestoppt (PID: " + std::to_string(ended.front()) + ")";
  return streams > 0 ? "AI Stream gestoppt" : "Kein AI-Prozess aktiv";
}

void end_assistant_tool() {
  std::lock_guard turn(slot().turn);
  slot().tool.end_all();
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
