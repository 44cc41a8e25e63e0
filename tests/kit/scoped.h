#pragma once
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "platform/files.h"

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

// Sets (or, with nullopt, clears) an environment variable of this process.
inline void set_env(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
  ::_putenv_s(name, value ? value->c_str() : "");  // an empty value removes it there
#else
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
#endif
}

// Sets (or, with nullopt, clears) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    set_env(name, value);
  }
  ~ScopedEnv() { set_env(name_, old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Names are compared as Windows compares them (case ignored) for one scope, on any system.
class NamesAsOnWindows {
 public:
  NamesAsOnWindows() { platform::set_file_names_ignore_case(true); }
  ~NamesAsOnWindows() { platform::set_file_names_ignore_case(std::nullopt); }
  NamesAsOnWindows(const NamesAsOnWindows&) = delete;
  NamesAsOnWindows& operator=(const NamesAsOnWindows&) = delete;
};

}  // namespace quor::testkit
