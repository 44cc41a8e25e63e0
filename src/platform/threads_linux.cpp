/*
 * Runs a function on a pthread with a chosen stack size and waits for it, throwing again whatever
 * it threw; separately blocks SIGINT and SIGTERM in the calling thread's mask, which threads
 * created afterwards inherit, so a detached thread can take them with sigwait and call a handler
 * instead of the process ending.
 */
#include <pthread.h>
#include <signal.h>

#include <exception>
#include <thread>
#include <utility>

#include "platform/threads.h"

namespace quor::platform {

namespace {
struct StackJob {
  const std::function<void()>* fn;
  std::exception_ptr failure;
};

void* run_stack_job(void* p) {
  auto* job = static_cast<StackJob*>(p);
  try {
    (*job->fn)();
  } catch (...) {  // handed to the waiting caller, which throws it again
    job->failure = std::current_exception();
  }
  return nullptr;
}

sigset_t stop_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}
}  // namespace

bool run_on_large_stack(size_t stack_bytes, const std::function<void()>& fn) {
  // The job lives on this caller's stack; that works because the thread is joined before this
  // function returns.
  StackJob job{&fn, nullptr};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_t tid;
  const bool started = pthread_attr_setstacksize(&attr, stack_bytes) == 0 &&
                       pthread_create(&tid, &attr, run_stack_job, &job) == 0;
  pthread_attr_destroy(&attr);
  if (!started) return false;
  pthread_join(tid, nullptr);
  if (job.failure) std::rethrow_exception(job.failure);
  return true;
}

void block_stop_signals() {
  const sigset_t set = stop_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void on_stop_signal(std::function<void()> fn) {
  std::thread([fn = std::move(fn)] {
    const sigset_t set = stop_set();
    int sig = 0;
    // Only catches a signal blocked in every thread, which is why block_stop_signals must run
    // first.
    sigwait(&set, &sig);
    fn();
  }).detach();
}

}  // namespace quor::platform
