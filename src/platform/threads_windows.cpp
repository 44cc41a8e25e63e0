#include <windows.h>

#include <exception>

#include "platform/threads.h"

namespace quor::platform {

namespace {
struct StackJob {
  const std::function<void()>* fn;
  std::exception_ptr failure;
};

DWORD WINAPI run_stack_job(LPVOID p) {
  auto* job = static_cast<StackJob*>(p);
  try {
    (*job->fn)();
  } catch (...) {  // handed to the waiting caller, which throws it again
    job->failure = std::current_exception();
  }
  return 0;
}
}  // namespace

bool run_on_large_stack(size_t stack_bytes, const std::function<void()>& fn) {
  StackJob job{&fn, nullptr};
  HANDLE thread = CreateThread(nullptr, stack_bytes, run_stack_job, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) return false;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  if (job.failure) std::rethrow_exception(job.failure);
  return true;
}

// A console's Ctrl+C ends the process as before: the loopback server has nothing to save.
void block_stop_signals() {}
void on_stop_signal(std::function<void()>) {}

}  // namespace quor::platform
