#pragma once
// Shared by the benchmarks: runs a tool with its standard output thrown away and ends the
// benchmark when the tool fails, so no figure is printed for work that was not done; the median
// of a few rounds with the fastest and slowest beside it, and the machine's load printed beside
// every figure.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

inline void run_tool(const std::vector<std::string>& argv) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", argv[0].c_str(), status);
    std::exit(1);
  }
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// "median M (min A, max B)" of the rounds, each value printed with `format` (e.g. "%.0f ms").
inline std::string spread(const std::vector<double>& v, const char* format) {
  auto one = [format](double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, x);
    return std::string(buf);
  };
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return "median " + one(median(v)) + " (min " + one(*lo) + ", max " + one(*hi) + ")";
}

// What one run of a program cost: wall time, processor time (user and system, its threads and
// the children it waited for included) and minor page faults.
struct Cost {
  double wall_ms = 0;
  double cpu_ms = 0;
  long faults = 0;
  Cost& operator+=(const Cost& o) {
    wall_ms += o.wall_ms;
    cpu_ms += o.cpu_ms;
    faults += o.faults;
    return *this;
  }
};

// A program to start: its arguments (the first searched on PATH) and the exit statuses that
// count as success besides 0 (unzip answers 11 for names an archive does not hold).
struct Program {
  std::vector<std::string> argv;
  std::vector<int> also_ok = {};
};

// Starts the programs side by side with their output thrown away and `extra_env`
// added to this process's environment, and waits for all of them; ends the benchmark when one
// fails. The wall time runs until the last one ends; processor time and faults are summed.
// posix_spawn shares this process's memory until the program starts, so a large benchmark
// does not make the start dearer.
inline Cost run_costed(const std::vector<Program>& programs, const std::vector<std::string>& extra_env = {}) {
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
  for (const auto& e : extra_env) {
    const std::string key = e.substr(0, e.find('=') + 1);
    std::erase_if(env_text, [&](const std::string& have) { return have.rfind(key, 0) == 0; });
    env_text.push_back(e);
  }
  std::vector<char*> env;
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);  // unzip's word on every name a jar lacks
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<pid_t> pids;
  for (const auto& p : programs) {
    std::vector<char*> args;
    for (const auto& a : p.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), env.data()) != 0) {
      std::fprintf(stderr, "cannot start %s\n", p.argv[0].c_str());
      std::exit(1);
    }
    pids.push_back(pid);
  }
  Cost c;
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  for (size_t i = 0; i < pids.size(); ++i) {
    int status = 0;
    rusage ru{};
    ::wait4(pids[i], &status, 0, &ru);
    const auto& ok = programs[i].also_ok;
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && std::find(ok.begin(), ok.end(), WEXITSTATUS(status)) == ok.end())) {
      std::fprintf(stderr, "%s failed (status %d)\n", programs[i].argv[0].c_str(), status);
      std::exit(1);
    }
    c.cpu_ms += ms(ru.ru_utime) + ms(ru.ru_stime);
    c.faults += ru.ru_minflt;
  }
  c.wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  posix_spawn_file_actions_destroy(&fa);
  return c;
}

// The load averages (1, 5, 15 minutes) as "load A B C".
inline std::string load_text() {
  double l[3] = {-1, -1, -1};
  getloadavg(l, 3);
  char buf[64];
  std::snprintf(buf, sizeof buf, "load %.2f %.2f %.2f", l[0], l[1], l[2]);
  return buf;
}
