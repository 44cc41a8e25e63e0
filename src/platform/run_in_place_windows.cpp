#include <windows.h>

#include <shellapi.h>

#include <iterator>
#include <string>
#include <system_error>

#include "platform/run_in_place.h"
#include "platform/windows_text.h"

namespace quor::platform {
namespace {

// A program that is missing or no program at all is reported at once. Any other failure to
// start may pass (a scanner holding a freshly written program, a system short of resources
// for a moment, Wine's process start now and then answering "Internal error"), and a command
// given up for it would look to the caller like the command's own failure: two more tries,
// a moment apart.
bool may_pass(DWORD error) {
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_BAD_EXE_FORMAT &&
         error != ERROR_EXE_MACHINE_TYPE_MISMATCH;
}

PROCESS_INFORMATION start(const std::filesystem::path& program, std::wstring& cmd) {
  constexpr DWORD kPauses[] = {50, 250};
  for (int attempt = 0;; ++attempt) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(program.c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return pi;
    const DWORD error = GetLastError();
    if (attempt == static_cast<int>(std::size(kPauses)) || !may_pass(error))
      throw std::system_error(static_cast<int>(error), std::system_category(), "CreateProcessW");
    Sleep(kPauses[attempt]);
  }
}

}  // namespace

int run_in_place(const std::filesystem::path& program, int, char**) {
  // The C runtime's argv is in the ANSI code page; the wide command line keeps every name.
  int n = 0;
  LPWSTR* wargs = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!wargs) throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "command line");
  std::wstring cmd = quote_arg(program.wstring());
  for (int i = 1; i < n; ++i) cmd += L" " + quote_arg(wargs[i]);
  LocalFree(wargs);

  const PROCESS_INFORMATION pi = start(program, cmd);
  CloseHandle(pi.hThread);
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

}  // namespace quor::platform
