#include <algorithm>
#include <cstdlib>

#include "base/clock.h"
#include "util/http_internal.h"
#include "util/text.h"

// When one object is tried again: which failures another try may mend, how long to wait
// first (the server's Retry-After honoured) and the wait itself on the core's clock.
namespace quor::util::http_internal {

bool transient_code(CURLcode rc) {
  switch (rc) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_OPERATION_TIMEDOUT:  // connect time-out and the low-speed (stall) limit
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_SSL_CONNECT_ERROR: return true;
    default: return false;
  }
}

Outcome status_outcome(long status) { return status >= 500 || status == 429 ? Outcome::Transient : Outcome::Final; }

std::optional<Ms> retry_after(const HttpHeaders& headers) {
  for (auto& [k, v] : headers) {
    if (!equal_ignoring_ascii_case(k, "retry-after")) continue;
    char* end = nullptr;
    long s = std::strtol(v.c_str(), &end, 10);
    if (end == v.c_str() || s < 0) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return std::nullopt;
    return Ms(std::min<long>(s, 3600) * 1000);
  }
  return std::nullopt;
}

void wait_unless_cancelled(Ms wait, const std::atomic<bool>* cancel) {
  const auto until = base::clock().now() + wait;
  for (;;) {
    if (cancel && cancel->load()) throw cancelled_error();
    auto left = std::chrono::duration_cast<Ms>(until - base::clock().now());
    if (left <= Ms(0)) return;
    base::clock().sleep_for(std::min(left, Ms(50)));
  }
}

}  // namespace quor::util::http_internal
