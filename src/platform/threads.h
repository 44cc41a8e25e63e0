#pragma once
#include <cstddef>
#include <functional>

// Threads and signals of the system's own API, where the standard library has no word for
// what is wanted.
namespace quor::platform {

// Runs `fn` on a new thread whose stack holds `stack_bytes` and waits for it to end; what
// `fn` throws is thrown here. False, with `fn` not run, when no such thread can be started.
bool run_on_large_stack(size_t stack_bytes, const std::function<void()>& fn);

// Keeps the stop requests from outside (SIGINT, SIGTERM) from ending the process, for this
// thread and every thread it starts later; call it before starting any. No-op where the OS
// sends no such signals.
void block_stop_signals();

// Calls `fn` once, on a thread of its own, when a stop request blocked above arrives.
void on_stop_signal(std::function<void()> fn);

}  // namespace quor::platform
