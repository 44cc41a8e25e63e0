#pragma once
#include <exception>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace quor {

// The one way to ignore a failure on purpose. `reason` says what is attempted and why its
// failure may be dropped ("remove old update", "copy player files"); it stays in the code
// for the reader and is not shown to the player. Runs `fn` and drops whatever it throws.
template <class F>
void ignore_failure(std::string_view reason, F&& fn) noexcept {
  (void)reason;
  try {
    std::forward<F>(fn)();
  } catch (...) {  // the reason above explains why nothing is done here
  }
}

// The same for a failure that comes back as an error code instead of an exception.
inline void ignore_error(std::string_view reason, const std::error_code& ec) noexcept {
  (void)reason;
  (void)ec;
}

// Like ignore_failure, for a value: `fallback` when `fn` throws.
template <class T, class F>
T value_or_fallback(std::string_view reason, T fallback, F&& fn) noexcept {
  (void)reason;
  try {
    return std::forward<F>(fn)();
  } catch (...) {  // the reason above explains why the fallback is right
    return fallback;
  }
}

// True when `fn` runs without throwing: for checks such as "does this text parse".
template <class F>
bool succeeds(std::string_view reason, F&& fn) noexcept {
  (void)reason;
  try {
    std::forward<F>(fn)();
    return true;
  } catch (...) {  // a failure is the answer "no"
    return false;
  }
}

}  // namespace quor
