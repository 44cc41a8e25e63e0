#pragma once
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

namespace quor::testkit {

// The text of what the call throws (an AppError's display text), or `none` when it returns.
template <class F>
std::string error_of(F&& f, std::string none = "") {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return none;
}

// Sets (or, with nullopt, clears) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace quor::testkit
