#include <windows.h>

#include <stdexcept>
#include <string>

namespace quor::platform {

void* load_library_handle(const char* file) {
  // Only the system folders and the program's own folder are searched, never the current
  // folder, so a stray DLL beside a user's file cannot be loaded in its place.
  // Library file names are plain ASCII, so widening byte by byte is exact.
  std::wstring wide(file, file + std::char_traits<char>::length(file));
  HMODULE h = ::LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!h) {
    throw std::runtime_error(std::string("cannot load ") + file + " (os error " + std::to_string(::GetLastError()) + ")");
  }
  return h;
}

void* find_library_symbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle), name));
}

}  // namespace quor::platform
