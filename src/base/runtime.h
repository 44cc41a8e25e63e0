#pragma once
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace quor::base {

// Counts work that outlives a command's answer (tasks, game watchers, output readers), so
// the headless tool can wait until everything a command started has finished.
class Activity {
 public:
  class Token {
   public:
    explicit Token(Activity* a) : a_(a) {}
    ~Token();
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

   private:
    Activity* a_;
  };
  std::shared_ptr<Token> hold();
  void wait_idle();
  int pending() const;

 private:
  friend class Token;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  int count_ = 0;
};

Activity& activity();

// The asynchronous runtime: a pool for command tasks and a second pool for blocking work
// (archives, child processes, dialogs). The task pool starts its threads on first use, the
// blocking pool one at a time as jobs find none idle (base/blocking_pool.h).
void spawn_task(std::function<void()> fn);
void spawn_blocking(std::function<void()> fn);

// Runs `fn` on the blocking pool and waits for its result (rethrowing its exception).
template <class F>
auto run_blocking(F&& fn) -> decltype(fn()) {
  using R = decltype(fn());
  auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(fn));
  auto fut = task->get_future();
  spawn_blocking([task] { (*task)(); });
  return fut.get();
}

// Starts a detached thread that counts as activity until it returns (watchers, readers).
void spawn_thread(std::function<void()> fn);

}  // namespace quor::base
