/*
 * Fills a buffer from getrandom, looping because one call may hand back fewer bytes than asked.
 */
#include <sys/random.h>

#include <cerrno>
#include <system_error>

#include "platform/random.h"

namespace quor::platform {

void random_bytes(void* out, size_t size) {
  auto* p = static_cast<char*>(out);
  while (size > 0) {
    ssize_t n = ::getrandom(p, size, 0);
    if (n < 0) {
      // A signal interrupting the call is retried, not reported.
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "random source");
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace quor::platform
