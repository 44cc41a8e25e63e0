#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace quor::platform {

void* load_library_handle(const char* file) {
  // RTLD_LOCAL keeps the library's symbols out of the global scope, so they never stand in
  // for the program's own. A missing dependency is reported here either way; the functions
  // within are bound on first call where a library does not ask otherwise, as when a program
  // is linked with it: binding all of the some thirty libraries libcurl brings at once cost
  // more than curl's own start.
  void* h = ::dlopen(file, RTLD_LAZY | RTLD_LOCAL);
  if (!h) {
    const char* why = ::dlerror();
    throw std::runtime_error(std::string("cannot load ") + file + ": " + (why ? why : "unknown error"));
  }
  return h;
}

void* find_library_symbol(void* handle, const char* name) { return ::dlsym(handle, name); }

}  // namespace quor::platform
