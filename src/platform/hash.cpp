/*
 * Keeps a process-wide atomic count of live ScopedHashUnavailable objects: each adds one while it
 * lives, and check_hash_available throws whenever the count is above zero.
 */
#include "platform/hash.h"

#include <atomic>
#include <stdexcept>

namespace quor::platform {

namespace {
std::atomic<int> g_unavailable{0};  // a count, so seams may nest
}  // namespace

ScopedHashUnavailable::ScopedHashUnavailable() { g_unavailable.fetch_add(1); }
ScopedHashUnavailable::~ScopedHashUnavailable() { g_unavailable.fetch_sub(1); }

void check_hash_available() {
  if (g_unavailable.load(std::memory_order_relaxed) > 0)
    throw std::runtime_error("cannot load the crypto provider: made unavailable for a test");
}

}  // namespace quor::platform
