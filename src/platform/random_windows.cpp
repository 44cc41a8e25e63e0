/*
 * Fills a buffer from BCryptGenRandom's system-preferred generator, in calls of at most 2^30
 * bytes, since each call takes a ULONG length.
 */
#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <system_error>

#include "platform/random.h"

namespace quor::platform {

void random_bytes(void* out, size_t size) {
  auto* p = static_cast<PUCHAR>(out);
  while (size > 0) {
    ULONG chunk = static_cast<ULONG>(std::min<size_t>(size, 1u << 30));
    NTSTATUS s = ::BCryptGenRandom(nullptr, p, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    // Negative NTSTATUS values mean failure.
    if (s < 0) throw std::system_error(static_cast<int>(s), std::system_category(), "random source");
    p += chunk;
    size -= chunk;
  }
}

}  // namespace quor::platform
