#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "base/events.h"

namespace quor::testkit {

// One event as the page would see it.
struct Seen {
  std::string name;
  Json payload;
  std::string request;
  std::chrono::steady_clock::time_point at;
};

// Keeps every event a command sent; lets a test wait for an assistant answer's "ai-done".
class RecordingSink : public base::EventSink {
 public:
  void emit(const std::string& name, const Json& payload) override { emit_for(name, payload, ""); }
  void emit_for(const std::string& name, const Json& payload, const std::string& request) override {
    std::lock_guard lk(mu_);
    seen_.push_back({name, payload, request, std::chrono::steady_clock::now()});
    cv_.notify_all();
  }
  std::vector<Seen> events() const {
    std::lock_guard lk(mu_);
    return seen_;
  }
  // Waits until `count` "ai-done" events arrived; false on time-out. The limit only bounds how
  // long a failing run waits, so it leaves room for a heavily loaded machine.
  bool wait_done(size_t count = 1, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    return wait_for(limit, [&] {
      size_t n = 0;
      for (auto& e : seen_) n += e.name == "ai-done";
      return n >= count;
    });
  }
  // Waits until `count` "ai-output" events arrived; false on time-out.
  bool wait_outputs(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    return wait_for(limit, [&] {
      size_t n = 0;
      for (auto& e : seen_) n += e.name == "ai-output";
      return n >= count;
    });
  }
  // "name:payload" lines, compact, for exact comparisons.
  std::vector<std::string> lines(const std::string& request = "") const {
    std::vector<std::string> out;
    for (auto& e : events())
      if (request.empty() || e.request == request) out.push_back(e.name + ":" + to_compact(e.payload));
    return out;
  }

 private:
  template <class Pred>
  bool wait_for(std::chrono::milliseconds limit, Pred pred) {
    std::unique_lock lk(mu_);
    return cv_.wait_for(lk, limit, pred);
  }

  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::vector<Seen> seen_;
};

}  // namespace quor::testkit
