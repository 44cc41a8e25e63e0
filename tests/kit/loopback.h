#pragma once

namespace quor::testkit {

// A listening TCP socket on 127.0.0.1 at a port the system picks, written to `port`; room
// for `backlog` connections not yet accepted. Throws std::runtime_error when it cannot listen.
int listen_on_loopback(int& port, int backlog);

}  // namespace quor::testkit
