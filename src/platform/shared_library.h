#pragma once
#include <string>

namespace quor::platform {

// A shared library opened at run time, so a program does not pay for loading a library (and
// everything that library pulls in) until a command actually needs it. Each library is opened
// once per process and stays loaded until the process ends; `open_shared_library` is safe to
// call from several threads.
class SharedLibrary {
 public:
  // The address of the exported function or object `name`. Throws std::runtime_error naming
  // the library and the symbol when the library does not export it.
  void* symbol(const char* name) const;
  const std::string& name() const { return name_; }

 private:
  friend const SharedLibrary& open_shared_library(const char* file);
  SharedLibrary(std::string name, void* handle) : name_(std::move(name)), handle_(handle) {}
  std::string name_;
  void* handle_;
};

// Opens the library `file` (a file name the system's loader searches for, such as
// "libcurl.so.4") or returns the one already open. Throws std::runtime_error with the loader's
// message when it cannot be loaded.
const SharedLibrary& open_shared_library(const char* file);

// The function `name` of `lib` as a pointer of the declared type of the function it stands in
// for: `auto* f = shared_function<decltype(&real_function)>(lib, "real_function");`.
template <typename Fn>
Fn shared_function(const SharedLibrary& lib, const char* name) {
  return reinterpret_cast<Fn>(lib.symbol(name));
}

}  // namespace quor::platform

// Defines `RET NAME PARAMS` as a stand-in for the library function of the same name: on its
// first call it looks the real function up in `LIBRARY()` (a function returning the open
// SharedLibrary) and from then on forwards ARGS to it. For C functions with fixed parameters;
// the declaration of NAME must be in scope.
#define QUOR_SHARED_FORWARD(LIBRARY, RET, NAME, PARAMS, ARGS)                                      \
  RET NAME PARAMS {                                                                                \
    static const auto fn = ::quor::platform::shared_function<decltype(&(NAME))>(LIBRARY(), #NAME); \
    return fn ARGS;                                                                                \
  }
