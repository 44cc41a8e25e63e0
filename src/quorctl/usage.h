#pragma once
#include <cstdio>

namespace quor::quorctl {

// Help that was asked for goes to standard output with success; a wrong call to standard
// error with the usage status.
inline int usage(bool asked = false) {
  std::fprintf(asked ? stdout : stderr,
               "usage: quorctl [--no-wait] COMMAND [ARGS_JSON]\n"
               "       quorctl --list\n"
               "       quorctl serve   (test-only loopback bridge for browser tests)\n");
  return asked ? 0 : 2;
}

}  // namespace quor::quorctl
