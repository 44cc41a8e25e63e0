#include "base/runtime.h"

#include "base/blocking_pool.h"
#include "base/clock.h"
#include "base/coro.h"

#include <algorithm>
#include <thread>

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>

namespace quor::base {

Activity::Token::~Token() {
  std::lock_guard lk(a_->mu_);
  if (--a_->count_ == 0) a_->cv_.notify_all();
}

std::shared_ptr<Activity::Token> Activity::hold() {
  {
    std::lock_guard lk(mu_);
    ++count_;
  }
  return std::make_shared<Token>(this);
}

void Activity::wait_idle() {
  std::unique_lock lk(mu_);
  cv_.wait(lk, [&] { return count_ == 0; });
}

int Activity::pending() const {
  std::lock_guard lk(mu_);
  return count_;
}

Activity& activity() {
  // Never destroyed: detached threads (a development client's readers, say) may still end
  // and drop their token while the program's statics are being torn down at exit.
  static Activity* a = new Activity;
  return *a;
}

namespace {
asio::thread_pool& task_pool() {
  static asio::thread_pool pool(std::max(4u, std::thread::hardware_concurrency()));
  return pool;
}
BlockingPool& blocking_pool() {
  // Never destroyed, like the activity count: its threads wait on it until the process ends.
  static BlockingPool* pool = new BlockingPool(64);
  return *pool;
}
}  // namespace

TaskExecutor task_executor() { return task_pool().get_executor(); }

asio::awaitable<void> sleep_for(std::chrono::milliseconds d) {
  if (!clock().real()) {
    clock().sleep_for(d);  // a test's clock only moves its time on
    co_return;
  }
  asio::steady_timer timer(co_await asio::this_coro::executor, d);
  co_await timer.async_wait(asio::use_awaitable);
}

void spawn_task(std::function<void()> fn) {
  auto tok = activity().hold();
  asio::post(task_pool(), [fn = std::move(fn), tok] { fn(); });
}

void spawn_blocking(std::function<void()> fn) {
  auto tok = activity().hold();
  blocking_pool().post([fn = std::move(fn), tok] { fn(); });
}

void spawn_thread(std::function<void()> fn) {
  auto tok = activity().hold();
  std::thread([fn = std::move(fn), tok] { fn(); }).detach();
}

}  // namespace quor::base
