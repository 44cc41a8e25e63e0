#include <windows.h>

#include <random>
#include <system_error>

#include "platform/private_files.h"

namespace quor::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(DWORD err, const std::string& what) {
  throw std::system_error(static_cast<int>(err), std::system_category(), what);
}

fs::path from_utf8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

std::wstring random_suffix() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const wchar_t kHex[] = L"0123456789abcdef";
  std::wstring s = L".tmp-";
  uint64_t v = rng();
  for (int i = 0; i < 12; ++i) s += kHex[(v >> (i * 4)) & 15];
  return s;
}

}  // namespace

fs::path private_temp_dir(const std::string& name) {
  wchar_t buf[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, buf);
  if (n == 0 || n > MAX_PATH) fail(GetLastError(), "GetTempPathW");
  // %TEMP% lies in the user's own profile, which other users cannot enter.
  fs::path dir = fs::path(std::wstring(buf, n)) / from_utf8(name);
  if (!CreateDirectoryW(dir.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) fail(GetLastError(), dir.string());
  DWORD attrs = GetFileAttributesW(dir.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) fail(GetLastError(), dir.string());
  if (!(attrs & FILE_ATTRIBUTE_DIRECTORY) || (attrs & FILE_ATTRIBUTE_REPARSE_POINT)) fail(ERROR_DIRECTORY, dir.string());
  return dir;
}

void write_private_file(const fs::path& dir, const std::string& name, std::string_view bytes) {
  fs::path tmp = dir / (from_utf8(name).wstring() + random_suffix());
  HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (h == INVALID_HANDLE_VALUE) fail(GetLastError(), tmp.string());
  size_t off = 0;
  while (off < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - off, 1u << 30));
    DWORD wrote = 0;
    if (!WriteFile(h, bytes.data() + off, chunk, &wrote, nullptr)) {
      DWORD err = GetLastError();
      CloseHandle(h);
      DeleteFileW(tmp.c_str());
      fail(err, tmp.string());
    }
    off += wrote;
  }
  CloseHandle(h);
  fs::path dest = dir / from_utf8(name);
  if (!MoveFileExW(tmp.c_str(), dest.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DWORD err = GetLastError();
    DeleteFileW(tmp.c_str());
    fail(err, dest.string());
  }
}

}  // namespace quor::platform
