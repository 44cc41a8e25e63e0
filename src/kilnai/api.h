#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/events.h"
#include "kilnai/events.h"

// HTTP mode of the assistant: the Anthropic Messages API with a streamed answer.
namespace quor::kilnai {

struct ApiRequest {
  std::string api_key;
  std::string model;
  std::optional<std::string> effort;
  std::string message;
  std::string context;
  std::optional<std::string> history;
  std::optional<std::vector<std::string>> images;
  std::optional<std::string> provider;  // the page's chosen provider; only Anthropic is served
  std::string request;                  // the id the answer's events carry
};

// The request body, compact, keys in ascending byte order at every level.
std::string api_request_body(const ApiRequest& req, const std::string& system_prompt);

// Sends the request; once the service accepted it, the answer streams as events from a
// background thread and this returns "API Streaming gestartet". Throws AppError(Other) with
// "API Fehler: ..." (nothing sent, no event) or "API Fehler STATUS: BODY" (after the events
// "ai-error" with the same text and "ai-done" -1).
std::string send_ai_message_api(const ApiRequest& req, std::shared_ptr<base::EventSink> sink);

// Cancels every running HTTP answer and waits for their "ai-done" -1. The number stopped.
size_t stop_api_streams();

// Server-sent events of the Messages API, fed in arbitrary chunks. Text deltas become
// "ai-output"; an error event, or a line longer than kMaxLineBytes, becomes "ai-error" and
// ends the stream (failed()).
class SseReader {
 public:
  static constexpr size_t kMaxLineBytes = 4u << 20;
  explicit SseReader(AiEvents& events) : events_(events) {}
  void feed(std::string_view chunk);
  bool failed() const { return failed_; }

 private:
  void line(std::string_view raw);
  AiEvents& events_;
  std::string buf_;
  size_t scanned_ = 0;  // bytes of buf_ known to hold no line feed
  bool failed_ = false;
};

}  // namespace quor::kilnai
