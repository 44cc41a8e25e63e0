#pragma once

namespace quor::testkit {

// Whether the process with this id still runs (Linux, from /proc): false once it is gone or
// a zombie nobody has reaped yet, which holds nothing any more.
bool process_running(long pid);

}  // namespace quor::testkit
