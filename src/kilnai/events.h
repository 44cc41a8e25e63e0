#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/events.h"

namespace quor::kilnai {

// How long a stopped or replaced answer may take to deliver its last lines and "ai-done"
// (its process tree killed, or its stream cancelled) before the next request goes ahead
// regardless.
inline constexpr std::chrono::seconds kEndGrace{5};

// The assistant events of one answer: "ai-output" (a JSON string to append), "ai-error" (a
// JSON string) and "ai-done" (the exit code as a JSON integer). Each carries the answer's
// request id beside its payload, so a page can drop what belongs to an earlier answer.
// "ai-done" is the answer's last event: anything the answer's readers still produce after
// it is dropped, and those who replace or stop the answer can wait for it.
class AiEvents {
 public:
  AiEvents(std::shared_ptr<base::EventSink> sink, std::string request);

  void output(const std::string& text);
  void error(const std::string& text);
  // Sends "ai-done" once; later calls do nothing.
  void done(int32_t code);

  // Waits until done() was called, at most `limit`. True when it was.
  bool wait_done(std::chrono::milliseconds limit);
  bool is_done();
  const std::string& request() const { return request_; }

 private:
  template <class E>
  void send(const typename E::payload& payload);
  std::shared_ptr<base::EventSink> sink_;
  std::string request_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool done_ = false;
};

// The id an answer's events carry: the page's own `requestId` when it sent one, else
// "ai-<n>" counted from 1 in this process.
std::string request_id(const std::optional<std::string>& from_page);

}  // namespace quor::kilnai
