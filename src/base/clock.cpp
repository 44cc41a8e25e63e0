/*
 * Holds the process-wide clock pointer, which starts at a steady real clock. Each TestClock swaps
 * itself in when constructed and restores the clock it replaced when destroyed, so test clocks
 * must end in the reverse order of their creation. Waits on a TestClock only move its time forward
 * and record the length.
 */
#include "base/clock.h"

#include <atomic>
#include <numeric>
#include <thread>

namespace quor::base {

namespace {

class RealClock : public Clock {
 public:
  Time now() override { return std::chrono::steady_clock::now(); }
  void sleep_for(std::chrono::milliseconds d) override { std::this_thread::sleep_for(d); }
  bool real() const override { return true; }
};

RealClock g_real;
std::atomic<Clock*> g_clock{&g_real};

}  // namespace

Clock& clock() { return *g_clock.load(); }

// The swap happens in the member initializer because previous_ is declared first. Time starts at
// the real steady time, so time points taken before installation still compare sensibly.
TestClock::TestClock() : previous_(g_clock.exchange(this)), now_(std::chrono::steady_clock::now()) {}

TestClock::~TestClock() { g_clock.store(previous_); }

Clock::Time TestClock::now() {
  std::lock_guard lk(mu_);
  return now_;
}

void TestClock::sleep_for(std::chrono::milliseconds d) {
  {
    std::lock_guard lk(mu_);
    now_ += d;
    waits_.push_back(d);
  }
  std::this_thread::yield();  // a waiting loop still lets the other threads run
}

void TestClock::advance(std::chrono::milliseconds d) {
  std::lock_guard lk(mu_);
  now_ += d;
}

std::vector<std::chrono::milliseconds> TestClock::waits() const {
  std::lock_guard lk(mu_);
  return waits_;
}

// Sums a copy taken under the lock, so a concurrent wait cannot change the vector while it is
// read.
std::chrono::milliseconds TestClock::waited() const {
  auto w = waits();
  return std::accumulate(w.begin(), w.end(), std::chrono::milliseconds(0));
}

}  // namespace quor::base
