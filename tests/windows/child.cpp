// The one helper program of the Windows tests, started by them as a child process. Named
// java.exe it is the fake game: it answers "-version" like a Java runtime and otherwise
// prints its arguments and exits with the code after "--exitCode". Its other modes give the
// tests a second process: one that sleeps, one that starts a grandchild, one that reports
// whether it has a console window, one that prints its arguments, and two that use the
// owned-file lock.
#include <windows.h>

#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "base/fileio.h"
#include "platform/file_lock.h"

namespace fs = std::filesystem;

namespace {

void sleep_ms(long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Starts this program again with `args`, without a console window; returns its id.
DWORD start_self(const std::wstring& args) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring cmd = L"\"" + std::wstring(exe) + L"\" " + args;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(exe, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) return 0;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return pi.dwProcessId;
}

// Adds 1 to the number in `file` `times` times, each under the owned-file lock.
int count(const fs::path& file, int times) {
  for (int i = 0; i < times; ++i) {
    std::lock_guard lk(quor::base::owned_file_lock(file));
    auto text = quor::base::read_file(file);
    long n = text ? std::strtol(text->c_str(), nullptr, 10) : 0;
    quor::base::write_file_atomic(file, std::to_string(n + 1));
  }
  return 0;
}

// Holds the lock file for `ms`, marks the release in `mark` just before letting go.
int hold_lock(const fs::path& file, long ms, const fs::path& mark) {
  quor::platform::FileLock lock(file);
  std::printf("locked\n");
  std::fflush(stdout);
  sleep_ms(ms);
  std::FILE* f = _wfopen(mark.c_str(), L"w");
  if (f) std::fclose(f);
  return 0;
}

int fake_game(int argc, char** argv) {
  int code = 0;
  for (int i = 1; i < argc; ++i) {
    std::printf("arg:%s\n", argv[i]);
    if (std::string(argv[i]) == "--exitCode" && i + 1 < argc) code = std::atoi(argv[i + 1]);
  }
  std::printf("cwd:%s\n", fs::current_path().string().c_str());
  std::fflush(stdout);
  std::fprintf(stderr, "warn: on stderr\n");
  std::fflush(stderr);
  sleep_ms(1200);  // so the play time counts at least one second
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "-version") {
    std::fprintf(stderr, "openjdk version \"17.0.9\" 2023-10-17\n");
    return 0;
  }
  if (mode == "sleep" && argc > 2) {
    sleep_ms(std::atol(argv[2]));
    return 0;
  }
  if (mode == "tree" && argc > 2) {
    // Both sleep far longer than the test waits for them to end, so only the kill ends them.
    DWORD child = start_self(L"sleep 300000");
    std::FILE* f = std::fopen(argv[2], "w");
    if (!f || !child) return 2;
    std::fprintf(f, "%lu", static_cast<unsigned long>(child));
    std::fclose(f);
    sleep_ms(300000);
    return 0;
  }
  if (mode == "args") {
    // Each argument as it arrived, from the UTF-16 command line.
    int n = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
    for (int i = 2; i < n; ++i) {
      char buf[4096];
      const int len = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, buf, sizeof buf, nullptr, nullptr);
      std::printf("arg:%s\n", len > 0 ? buf : "?");
    }
    LocalFree(wide);
    return 0;
  }
  if (mode == "console") {
    std::printf("console:%d\n", GetConsoleWindow() != nullptr ? 1 : 0);
    return 0;
  }
  if (mode == "count" && argc > 3) return count(argv[2], std::atoi(argv[3]));
  if (mode == "hold-lock" && argc > 4) return hold_lock(argv[2], std::atol(argv[3]), argv[4]);
  return fake_game(argc, argv);
}
