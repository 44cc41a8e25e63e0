#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/events.h"
#include "kilnai/events.h"

// Command-line mode of the assistant: the `claude` tool, one tracked process at a time.
namespace quor::kilnai {

struct CliRequest {
  std::string message;
  std::string context;
  std::optional<std::string> history;
  std::optional<std::string> model;
  std::optional<std::string> effort;
  std::optional<std::vector<std::string>> images;
  std::string request;  // the id the answer's events carry
};

// Ends the tracked answer (waiting for its last event), writes the system prompt, starts
// the tool and its readers. "Claude gestartet (PID: N)"; throws AppError(Other) with the
// failure text.
std::string send_ai_message(const CliRequest& req, std::shared_ptr<base::EventSink> sink);

// "AI Prozess gestoppt (PID: N)", "AI Stream gestoppt" (only HTTP answers were running) or
// "Kein AI-Prozess aktiv". Returns after the stopped answers sent their "ai-done".
std::string stop_ai_message();

// Ends the tool's process tree at once, without waiting for its last events: what the
// launcher does when it closes (an HTTP answer has no process and ends with the program).
void end_assistant_tool();

// True when `claude --version` runs and exits with 0.
bool check_claude_cli();

// The tool's standard output in stream-json form, line by line.
class StreamJsonReader {
 public:
  explicit StreamJsonReader(AiEvents& events, std::chrono::milliseconds piece_pause = std::chrono::milliseconds(10))
      : events_(events), pause_(piece_pause) {}
  void line(std::string_view line);

 private:
  AiEvents& events_;
  std::chrono::milliseconds pause_;
  bool streamed_ = false;
};

// The tool's standard error: every line with something besides leading blanks, unchanged.
void forward_stderr_line(AiEvents& events, std::string_view line);

}  // namespace quor::kilnai
