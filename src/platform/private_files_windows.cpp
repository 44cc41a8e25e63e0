/*
 * Makes or reuses a folder under the user's temporary path and refuses it when it is not a plain
 * directory.
 */
#include <windows.h>

#include <system_error>

#include "platform/private_files.h"

namespace quor::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(DWORD err, const std::string& what) {
  throw std::system_error(static_cast<int>(err), std::system_category(), what);
}

fs::path from_utf8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

}  // namespace

fs::path private_temp_dir(const std::string& name) {
  wchar_t buf[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, buf);
  // A result of 0 is a failure, and one above MAX_PATH is the length the buffer would have needed.
  if (n == 0 || n > MAX_PATH) fail(GetLastError(), "GetTempPathW");
  // %TEMP% lies in the user's own profile, which other users cannot enter.
  fs::path dir = fs::path(std::wstring(buf, n)) / from_utf8(name);
  // An existing folder is accepted here and then checked by its attributes.
  if (!CreateDirectoryW(dir.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) fail(GetLastError(), dir.string());
  DWORD attrs = GetFileAttributesW(dir.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) fail(GetLastError(), dir.string());
  // A reparse point, such as a junction or symbolic link, is refused just like a file.
  if (!(attrs & FILE_ATTRIBUTE_DIRECTORY) || (attrs & FILE_ATTRIBUTE_REPARSE_POINT)) fail(ERROR_DIRECTORY, dir.string());
  return dir;
}

}  // namespace quor::platform
