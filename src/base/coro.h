#pragma once
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/thread_pool.hpp>

#include "base/runtime.h"

// Coroutines on the command task pool, for work that waits on timers: a waiting coroutine
// is suspended and gives its thread back to the pool, so throttled requests that back off
// never hold a pool thread while the time passes.
namespace quor::base {

using TaskExecutor = asio::thread_pool::executor_type;

// The executor of the pool spawn_task posts to.
TaskExecutor task_executor();

// Suspends the calling coroutine for `d` on a timer of its executor; no thread sleeps. Under a
// test's clock (base/clock.h) it only moves that clock on.
asio::awaitable<void> sleep_for(std::chrono::milliseconds d);

// Runs `work` on the task pool and then calls `done` with the exception it ended with (null
// when it returned) and its value. Counts as activity until `done` has returned.
template <class T>
void spawn_coroutine(asio::awaitable<T> work, std::function<void(std::exception_ptr, T)> done) {
  auto tok = activity().hold();
  asio::co_spawn(task_executor(), std::move(work),
                 [done = std::move(done), tok](std::exception_ptr e, T value) mutable { done(e, std::move(value)); });
}

}  // namespace quor::base

namespace quor::base {

// The coroutine counterpart of value_or_fallback: the value of `work`, or none when it
// throws. `reason` says why dropping the failure is right; it stays for the reader.
template <class T>
asio::awaitable<std::optional<T>> value_or_none(std::string_view reason, asio::awaitable<T> work) {
  (void)reason;
  try {
    co_return co_await std::move(work);
  } catch (const std::exception&) {  // the reason above explains why none is the answer
    co_return std::nullopt;
  }
}

}  // namespace quor::base
