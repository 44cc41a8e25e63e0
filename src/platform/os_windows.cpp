#include <windows.h>

#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/os.h"
#include "platform/windows_text.h"

namespace quor::platform {

namespace {
// A profile folder whose name holds an unpaired surrogate cannot be named as UTF-8; the
// data folder then goes to the current folder, as for a failed lookup.
bool valid_utf16(const wchar_t* s) {
  for (; *s; ++s) {
    if (*s >= 0xD800 && *s <= 0xDBFF) {
      if (s[1] < 0xDC00 || s[1] > 0xDFFF) return false;
      ++s;
    } else if (*s >= 0xDC00 && *s <= 0xDFFF) {
      return false;
    }
  }
  return true;
}
}  // namespace

std::vector<std::string> program_arguments(int argc, char** argv) {
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(narrow(wide[i]));
  LocalFree(wide);
  return out;
}

std::filesystem::path temp_dir() {
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec);
}

std::filesystem::path home_dir() {
  PWSTR folder = nullptr;
  std::filesystem::path out;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &folder)) && folder && valid_utf16(folder))
    out = std::filesystem::path(folder);
  CoTaskMemFree(folder);  // released in every case, also after a failure
  return out;
}

const char* os_name() { return "windows"; }

const char* os_arch() {
#if defined(_M_X64) || defined(__x86_64__)
  return "x86_64";
#elif defined(_M_ARM64) || defined(__aarch64__)
  return "arm64";
#elif defined(_M_IX86) || defined(__i386__)
  return "x86";
#else
  return "unknown";
#endif
}

std::optional<uint64_t> available_memory_bytes() {
  MEMORYSTATUSEX st{};
  st.dwLength = sizeof st;
  if (!GlobalMemoryStatusEx(&st)) return std::nullopt;
  return static_cast<uint64_t>(st.ullAvailPhys);
}

// Sockets and files are handles, bounded by the system's memory rather than a number per process.
std::optional<uint64_t> open_file_limit() { return std::nullopt; }

// Windows reports a closed socket or pipe as a failed write; there is no signal to ignore.
void ignore_broken_pipe() {}

void name_time_zone() {}

}  // namespace quor::platform
