#include <windows.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/os_error.h"

namespace quor::platform {

void* load_library_handle(const char* file) {
  // Only the system folders and the program's own folder are searched, never the current
  // folder, so a stray DLL beside a user's file cannot be loaded in its place.
  // Library file names are plain ASCII, so widening byte by byte is exact.
  std::wstring wide(file, file + std::char_traits<char>::length(file));
  HMODULE h = ::LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!h) {
    const int err = static_cast<int>(::GetLastError());
    throw std::runtime_error(std::string("cannot load ") + file + ": " +
                             os_error_text(std::system_category().message(err), err));
  }
  return h;
}

void* find_library_symbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle), name));
}

}  // namespace quor::platform
