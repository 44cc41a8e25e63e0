#include "platform/shared_library.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace quor::platform {

// The per-OS part: opens `file` or throws; looks `name` up in an open handle (nullptr if absent).
void* load_library_handle(const char* file);
void* find_library_symbol(void* handle, const char* name);

void* SharedLibrary::symbol(const char* name) const {
  void* p = find_library_symbol(handle_, name);
  if (!p) throw std::runtime_error(name_ + " has no symbol " + name);
  return p;
}

const SharedLibrary& open_shared_library(const char* file) {
  static std::mutex mu;
  // Never closed: pointers taken from a library stay valid for the life of the process.
  static auto* open = new std::map<std::string, std::unique_ptr<SharedLibrary>>();
  std::lock_guard lock(mu);
  auto it = open->find(file);
  if (it == open->end()) {
    // Only a library that loaded is kept; a failed open is tried afresh next time.
    std::unique_ptr<SharedLibrary> lib(new SharedLibrary(file, load_library_handle(file)));
    it = open->emplace(file, std::move(lib)).first;
  }
  return *it->second;
}

}  // namespace quor::platform
