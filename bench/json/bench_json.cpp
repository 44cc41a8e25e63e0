// Reading one JSON object with many keys: the launcher's reader (ordered keys, duplicate
// check, depth limit) for 20,000 and 200,000 keys, and nlohmann's plain reader as the
// yardstick. The allocator keeps the program's defaults. Times are CPU time of the reading
// thread, the median of nine runs after one run that is not counted.
#include <time.h>
#include <algorithm>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/json.h"

namespace {

std::string object_text(size_t keys) {
  std::string s = "{";
  for (size_t i = 0; i < keys; ++i) {
    if (i) s += ',';
    s += "\"key" + std::to_string(i) + "\":" + std::to_string(i);
  }
  return s + "}";
}

// CPU seconds of this thread (user and system): on a shared machine a long run is cut into
// more time slices than a short one, which wall time would count against it.
double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The median of nine runs, in CPU seconds.
template <class F>
double median_of(F&& f) {
  f();
  std::vector<double> runs;
  for (int i = 0; i < 9; ++i) {
    const double t0 = cpu_seconds();
    f();
    runs.push_back(cpu_seconds() - t0);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

struct Figures {
  double small, large, plain_small, plain_large;
};

Figures measure(const std::string& small, const std::string& large) {
  size_t sink = 0;
  Figures f{};
  f.small = median_of([&] { sink += quor::parse_strict(small).size(); });
  f.large = median_of([&] { sink += quor::parse_strict(large).size(); });
  f.plain_small = median_of([&] { sink += nlohmann::json::parse(small).size(); });
  f.plain_large = median_of([&] { sink += nlohmann::json::parse(large).size(); });
  if (sink == 0) std::abort();
  return f;
}

bool print(const char* title, const Figures& f) {
  const double ratio = f.large / f.small;
  std::printf("%s\n", title);
  std::printf("  reader, 20,000 keys:          %8.1f ms\n", f.small * 1e3);
  std::printf("  reader, 200,000 keys:         %8.1f ms\n", f.large * 1e3);
  std::printf("  200,000 / 20,000 keys:        %8.2fx (target <= 12x; 10x is linear) %s\n", ratio,
              ratio <= 12 ? "ok" : "over");
  std::printf("  nlohmann::json 200k / 20k:    %8.2fx (the library's own, unordered reader)\n", f.plain_large / f.plain_small);
  std::printf("  reader / nlohmann::json, 200k:%8.2fx\n", f.large / f.plain_large);
  return ratio <= 12;
}

}  // namespace

int main() {
  const std::string small = object_text(20000), large = object_text(200000);
  const bool ok = print("allocator defaults:", measure(small, large));
  return ok ? 0 : 1;
}
