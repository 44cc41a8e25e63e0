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

// Started suspended, so it runs no instruction before run_in_place has put it in its job.
PROCESS_INFORMATION start(const std::filesystem::path& program, std::wstring& cmd) {
  constexpr DWORD kPauses[] = {50, 250};
  for (int attempt = 0;; ++attempt) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(program.c_str(), cmd.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &si, &pi))
      return pi;
    const DWORD error = GetLastError();
    if (attempt == static_cast<int>(std::size(kPauses)) || !may_pass(error))
      throw std::system_error(static_cast<int>(error), std::system_category(), "CreateProcessW");
    Sleep(kPauses[attempt]);
  }
}

// A job that ends its process when its last handle closes: this program's, which the system
// closes however it ends (killed from the task manager, by a script's timeout, by its console
// closing). So the program it hands over to ends with it, as the one process it is on Linux.
// The job takes only that process: what it starts (a game, a Gradle run) leaves the job at once
// and outlives it, as on Linux. None when the system refuses a job (the program then runs
// unbound, as it did before jobs were used).
HANDLE ending_job() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);  // not inherited: only this process holds it
  if (!job) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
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
  HANDLE job = ending_job();
  // A job the system will not take it into (an outer job that forbids it on an old Windows)
  // leaves the program unbound, as without a job: it still runs and answers.
  if (job && !AssignProcessToJobObject(job, pi.hProcess)) {
    CloseHandle(job);
    job = nullptr;
  }
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  if (job) CloseHandle(job);  // the program has ended: nothing left in the job to end
  return static_cast<int>(code);
}

}  // namespace quor::platform
