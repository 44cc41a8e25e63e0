#pragma once
#include <cstddef>

namespace quor::platform {

// Fills `out` with bytes from the system's cryptographic random source. Throws
// std::system_error when the source fails.
void random_bytes(void* out, size_t size);

}  // namespace quor::platform
