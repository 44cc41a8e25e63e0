#pragma once

namespace quor::testkit {

// Whether the process with this id still runs (Linux, from /proc): false once it is gone or
// a zombie nobody has reaped yet, which holds nothing any more.
bool process_running(long pid);

// How many threads this process has now (Linux, from /proc).
int thread_count();

}  // namespace quor::testkit
