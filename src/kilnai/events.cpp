/*
 * Sends one answer's events to the sink, each with its request id; a single mutex orders output,
 * error and done, so nothing is sent after "ai-done", and wait_done callers on the condition
 * variable wake once it is out.
 */
#include "kilnai/events.h"

#include <atomic>

#include "base/event_table.h"
#include "base/failure.h"

namespace quor::kilnai {

AiEvents::AiEvents(std::shared_ptr<base::EventSink> sink, std::string request)
    : sink_(std::move(sink)), request_(std::move(request)) {}

template <class E>
void AiEvents::send(const typename E::payload& payload) {
  // A failing emit is swallowed here, so a gone page never breaks the reader thread that reports
  // the event.
  ignore_failure("send an assistant event: the page may be gone, and an event nobody can receive is lost",
                 [&] { base::emit_for<E>(*sink_, payload, request_); });
}

void AiEvents::output(const std::string& text) {
  std::lock_guard lk(mu_);
  if (!done_) send<base::event::ai_output>(text);
}

void AiEvents::error(const std::string& text) {
  std::lock_guard lk(mu_);
  if (!done_) send<base::event::ai_error>(text);
}

void AiEvents::done(int32_t code) {
  {
    std::lock_guard lk(mu_);
    if (done_) return;
    send<base::event::ai_done>(code);
    done_ = true;
  }
  // Notified after the lock is released, so woken waiters can take the mutex at once.
  cv_.notify_all();
}

bool AiEvents::wait_done(std::chrono::milliseconds limit) {
  std::unique_lock lk(mu_);
  return cv_.wait_for(lk, limit, [&] { return done_; });
}

bool AiEvents::is_done() {
  std::lock_guard lk(mu_);
  return done_;
}

std::string request_id(const std::optional<std::string>& from_page) {
  static std::atomic<uint64_t> counter{0};
  // An empty page id counts as none and draws a fresh number.
  if (from_page && !from_page->empty()) return *from_page;
  return "ai-" + std::to_string(++counter);
}

}  // namespace quor::kilnai
