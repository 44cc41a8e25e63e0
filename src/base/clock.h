#pragma once
#include <chrono>
#include <mutex>
#include <vector>

// The one clock the core's waits and timers read: backoffs between retries, pauses that pace
// output, waits for a file another process still holds. The real clock sleeps; a test puts a
// TestClock in its place, whose waits return at once and only move its time on, so no test
// waits for real time or depends on how busy the machine is.
namespace quor::base {

class Clock {
 public:
  using Time = std::chrono::steady_clock::time_point;
  virtual ~Clock() = default;
  virtual Time now() = 0;
  // Blocks the calling thread for `d` (a coroutine uses sleep_for of base/coro.h instead,
  // which waits on this clock without holding a thread).
  virtual void sleep_for(std::chrono::milliseconds d) = 0;
  // True for the real clock: only then does a wait need a real timer.
  virtual bool real() const { return false; }
};

// The clock in use: the real one unless a test installed its own.
Clock& clock();

// For tests: installed for the object's lifetime (not nested across threads). Every wait
// returns at once, moves the time on by its length and is recorded in order.
class TestClock : public Clock {
 public:
  TestClock();
  ~TestClock() override;
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  Time now() override;
  void sleep_for(std::chrono::milliseconds d) override;
  // Moves the time on without a wait (for code that compares now() with a deadline).
  void advance(std::chrono::milliseconds d);
  std::vector<std::chrono::milliseconds> waits() const;
  std::chrono::milliseconds waited() const;  // their sum

 private:
  Clock* previous_;
  mutable std::mutex mu_;
  Time now_;
  std::vector<std::chrono::milliseconds> waits_;
};

}  // namespace quor::base
