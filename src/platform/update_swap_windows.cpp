#include <windows.h>

#include <cwchar>
#include <string>
#include <system_error>
#include <utility>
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

namespace {

// This process's environment with the two paths added, as the block CreateProcessW takes.
std::wstring environment_with(const UpdateSwap& s) {
  const std::pair<std::wstring, std::wstring> add[] = {{widen(kUpdateExeVariable), s.exe.wstring()},
                                                       {widen(kUpdateNewVariable), s.new_exe.wstring()}};
  std::wstring block;
  if (wchar_t* env = GetEnvironmentStringsW()) {
    for (const wchar_t* e = env; *e; e += wcslen(e) + 1) {
      const std::wstring entry(e);
      bool replaced = false;
      for (const auto& [name, value] : add)
        replaced = replaced || _wcsnicmp(entry.c_str(), (name + L"=").c_str(), name.size() + 1) == 0;
      if (!replaced) block += entry + L'\0';
    }
    FreeEnvironmentStringsW(env);
  }
  for (const auto& [name, value] : add) block += name + L"=" + value + L'\0';
  return block + L'\0';
}

}  // namespace

void start_update_swap(const UpdateSwap& s) {
  // cmd from the system folder by full path, so no cmd.exe beside the launcher or in the
  // current folder can stand in for it; no AutoRun commands (/d), no delayed expansion.
  wchar_t sys[MAX_PATH];
  UINT n = GetSystemDirectoryW(sys, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) fail_last("GetSystemDirectoryW");
  std::wstring app = std::wstring(sys, n) + L"\\cmd.exe";
  // The script by its bare name in its own folder: no path of the user's reaches cmd's
  // command line, where "%" would expand.
  std::wstring cmd = L"cmd.exe /d /v:off /s /c \"" + quote_arg(L".\\" + s.script.filename().wstring()) + L"\"";
  std::wstring env = environment_with(s);
  std::wstring dir = s.script.parent_path().wstring();
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(app.c_str(), cmd.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | DETACHED_PROCESS | CREATE_UNICODE_ENVIRONMENT, env.data(), dir.c_str(), &si, &pi))
    fail_last("CreateProcessW");
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace quor::platform
