#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "kit/fake_server.h"

// Counts, at a fake server, how many answers are being prepared at the same moment: each one
// is held for a while first, so requests sent side by side overlap there and requests sent
// one after another never do. The count shows parallel requests without timing anything.
namespace quor::testkit {

class InFlight {
 public:
  explicit InFlight(std::chrono::milliseconds hold) : hold_(hold) {}

  // `answer` wrapped: counted while it is held, then answered.
  FakeHandler counting(FakeHandler answer) {
    return [this, answer = std::move(answer)](const FakeRequest& r) {
      int now = ++now_;
      int seen = most_.load();
      while (now > seen && !most_.compare_exchange_weak(seen, now)) {
      }
      std::this_thread::sleep_for(hold_);
      --now_;
      return answer(r);
    };
  }
  FakeHandler counting(FakeResponse resp) {
    return counting(FakeHandler([resp = std::move(resp)](const FakeRequest&) { return resp; }));
  }

  // The most answers held at once so far.
  int most() const { return most_.load(); }

 private:
  std::chrono::milliseconds hold_;
  std::atomic<int> now_{0}, most_{0};
};

}  // namespace quor::testkit
