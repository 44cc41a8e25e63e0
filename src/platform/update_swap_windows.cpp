#include <windows.h>

#include <string>
#include <system_error>
#include <vector>

#include "platform/update_swap.h"
#include "platform/windows_text.h"

namespace quor::platform {
namespace fs = std::filesystem;

namespace {
[[noreturn]] void fail_last(const char* what) {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}
}  // namespace

fs::path current_executable() {
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) fail_last("GetModuleFileNameW");
    if (n < buf.size()) return fs::path(std::wstring(buf.data(), n));
    if (buf.size() >= 32768) fail_last("GetModuleFileNameW");
    buf.resize(buf.size() * 2);
  }
}

bool update_swap_uses_script() { return true; }

// cmd reads batch files in the console's OEM code page; a path written as UTF-8 would
// not name the files of a user whose folder holds non-ASCII letters.
std::string encode_update_script(const std::string& utf8_text) {
  const std::wstring w = widen(utf8_text);
  const int wn = static_cast<int>(w.size());
  if (wn == 0) return utf8_text;
  int n = WideCharToMultiByte(CP_OEMCP, 0, w.data(), wn, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return utf8_text;
  std::string out(n, '\0');
  WideCharToMultiByte(CP_OEMCP, 0, w.data(), wn, out.data(), n, nullptr, nullptr);
  return out;
}

void start_update_swap(const UpdateSwap& s) {
  // cmd from the system folder by full path, so no cmd.exe beside the launcher or in the
  // current folder can stand in for it.
  wchar_t sys[MAX_PATH];
  UINT n = GetSystemDirectoryW(sys, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) fail_last("GetSystemDirectoryW");
  std::wstring app = std::wstring(sys, n) + L"\\cmd.exe";
  std::wstring cmd = L"cmd /c \"" + s.script.wstring() + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(app.c_str(), cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | DETACHED_PROCESS, nullptr,
                      nullptr, &si, &pi))
    fail_last("CreateProcessW");
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace quor::platform
