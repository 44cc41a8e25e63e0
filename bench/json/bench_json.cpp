// Reading one JSON object with many keys: the launcher's reader (ordered keys, duplicate
// check, depth limit) for 20,000 and 200,000 keys, and nlohmann's plain reader as the
// yardstick. Times are CPU time of the reading thread, best of five.
#include <algorithm>
#include <malloc.h>
#include <time.h>

#include <cstdlib>
#include <cstdio>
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

// Best of five runs, in CPU seconds.
template <class F>
double best_of(F&& f) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const double t0 = cpu_seconds();
    f();
    best = std::min(best, cpu_seconds() - t0);
  }
  return best;
}

struct Figures {
  double small, large, plain_small, plain_large;
};

Figures measure(const std::string& small, const std::string& large) {
  size_t sink = 0;
  Figures f{};
  f.small = best_of([&] { sink += quor::parse_strict(small).size(); });
  f.large = best_of([&] { sink += quor::parse_strict(large).size(); });
  f.plain_small = best_of([&] { sink += nlohmann::json::parse(small).size(); });
  f.plain_large = best_of([&] { sink += nlohmann::json::parse(large).size(); });
  if (sink == 0) std::abort();
  return f;
}

bool print(const char* title, const Figures& f) {
  const double ratio = f.large / f.small;
  std::printf("%s\n", title);
  std::printf("  reader, 20,000 keys:          %8.1f ms\n", f.small * 1e3);
  std::printf("  reader, 200,000 keys:         %8.1f ms\n", f.large * 1e3);
  std::printf("  200,000 / 20,000 keys:        %8.2fx (limit 15x) %s\n", ratio, ratio <= 15 ? "ok" : "over");
  std::printf("  nlohmann::json 200k / 20k:    %8.2fx (the library's own, unordered reader)\n",
              f.plain_large / f.plain_small);
  std::printf("  reader / nlohmann::json, 200k:%8.2fx\n", f.large / f.plain_large);
  return ratio <= 15;
}

}  // namespace

int main() {
  const std::string small = object_text(20000), large = object_text(200000);
  // With the allocator's defaults every large block is fresh memory from the system, and on a
  // virtual machine its page faults can cost more than the reading; the small case reuses
  // memory and never pays them. The second run keeps freed memory in the process, which shows
  // the reader's own growth.
  print("allocator defaults (large blocks mapped and returned each time):", measure(small, large));
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  const bool ok = print("freed memory kept in the process:", measure(small, large));
  return ok ? 0 : 1;
}
