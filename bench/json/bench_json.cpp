// Reading one JSON object with many keys: the launcher's reader (ordered keys, duplicate
// check) for 20,000 and 200,000 keys, and nlohmann's plain reader as the yardstick.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/json.h"

namespace {

std::string object_text(size_t keys) {
  std::string s = "{";
  for (size_t i = 0; i < keys; ++i) {
    if (i) s += ',';
    s += "\"key" + std::to_string(i) + "\":" + std::to_string(i);
  }
  return s + "}";
}

// Best of three runs, in seconds.
template <class F>
double best_of_three(F&& f) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace

int main() {
  const std::string small = object_text(20000), large = object_text(200000);
  size_t sink = 0;
  const double ours_small = best_of_three([&] { sink += quor::parse_strict(small).size(); });
  const double ours_large = best_of_three([&] { sink += quor::parse_strict(large).size(); });
  const double plain_large = best_of_three([&] { sink += nlohmann::json::parse(large).size(); });
  std::printf("reader, 20,000 keys:        %8.1f ms\n", ours_small * 1e3);
  std::printf("reader, 200,000 keys:       %8.1f ms\n", ours_large * 1e3);
  std::printf("nlohmann::json, 200,000:    %8.1f ms\n", plain_large * 1e3);
  const double ratio = ours_large / ours_small;
  std::printf("200,000 / 20,000 keys:      %8.2fx (limit 15x) %s\n", ratio, ratio <= 15 ? "ok" : "TOO SLOW");
  std::printf("reader / nlohmann::json:    %8.2fx\n", ours_large / plain_large);
  return sink == 0 || ratio > 15 ? 1 : 0;
}
