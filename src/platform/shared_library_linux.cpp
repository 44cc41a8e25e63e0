#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace quor::platform {

void* load_library_handle(const char* file) {
  // RTLD_LOCAL keeps the library's symbols out of the global scope, so they never stand in
  // for the program's own; RTLD_NOW reports a missing dependency here rather than mid-call.
  void* h = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* why = ::dlerror();
    throw std::runtime_error(std::string("cannot load ") + file + ": " + (why ? why : "unknown error"));
  }
  return h;
}

void* find_library_symbol(void* handle, const char* name) { return ::dlsym(handle, name); }

}  // namespace quor::platform
