#include <windows.h>

#include <shellapi.h>

#include <string>
#include <system_error>

#include "platform/run_in_place.h"
#include "platform/windows_text.h"

namespace quor::platform {

int run_in_place(const std::filesystem::path& program, int, char**) {
  // The C runtime's argv is in the ANSI code page; the wide command line keeps every name.
  int n = 0;
  LPWSTR* wargs = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!wargs) throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "command line");
  std::wstring cmd = quote_arg(program.wstring());
  for (int i = 1; i < n; ++i) cmd += L" " + quote_arg(wargs[i]);
  LocalFree(wargs);

  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(program.c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateProcessW");
  CloseHandle(pi.hThread);
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

}  // namespace quor::platform
