#pragma once
// What the Windows parts of this layer share about handles and errors (Windows only).
#include <windows.h>

#include <cstdint>
#include <system_error>

namespace quor::platform {

// The calling thread's last Windows error.
inline std::error_code last_error() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

// A handle the portable classes keep as an integer.
inline HANDLE handle_of(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace quor::platform
