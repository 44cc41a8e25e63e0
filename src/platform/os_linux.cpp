/*
 * Answers the platform queries for Linux: folders from the environment with fallbacks, memory from
 * /proc/meminfo, the descriptor limit from getrlimit, a SIGPIPE ignore installed once, and a TZ
 * name taken from where the /etc/localtime link points.
 */
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/os.h"

namespace quor::platform {

std::vector<std::string> program_arguments(int argc, char** argv) { return {argv, argv + argc}; }

std::filesystem::path temp_dir() {
  const char* env = std::getenv("TMPDIR");
  return env && *env ? std::filesystem::path(env) : std::filesystem::path("/tmp");
}

std::filesystem::path home_dir() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  // Without a usable HOME, the password database entry for the real user id gives the folder.
  if (auto* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

const char* os_name() { return "linux"; }

const char* os_arch() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "arm64";
#elif defined(__i386__)
  return "x86";
#else
  return "unknown";
#endif
}

std::optional<uint64_t> available_memory_bytes() {
  std::ifstream in("/proc/meminfo");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("MemAvailable:")) return std::strtoull(line.c_str() + 13, nullptr, 10) * 1024;  // kB
  return std::nullopt;
}

std::optional<uint64_t> open_file_limit() {
  rlimit limit{};
  // RLIM_INFINITY means no limit, which is reported as none.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<uint64_t>(limit.rlim_cur);
}

void ignore_broken_pipe() {
  // The static initialiser runs sigaction once, even when several threads call at the same time.
  static const bool once = [] {
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    return ::sigaction(SIGPIPE, &sa, nullptr) == 0;
  }();
  (void)once;
}

void name_time_zone() {
  if (std::getenv("TZ")) return;
  std::error_code ec;
  const std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
  constexpr std::string_view kDatabase = "zoneinfo/";
  // A link to "/usr/share/zoneinfo/Europe/Berlin" sets TZ to "Europe/Berlin", while a target
  // ending in "zoneinfo/" is skipped.
  const size_t at = target.find(kDatabase);
  // A copied zone file has no name; the system's own look-up stays then.
  if (ec || at == std::string::npos || at + kDatabase.size() >= target.size()) return;
  ::setenv("TZ", target.substr(at + kDatabase.size()).c_str(), 0);
}

}  // namespace quor::platform
