// How the assistant's server-sent-event reader scales: the same kind of stream at 1 MB and
// at 10 MB, cut into random chunk sizes as a network delivers it. Linear is a ratio of 10;
// the bar is 12. Not a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kilnai/api.h"

using namespace quor;
using Clock = std::chrono::steady_clock;

namespace {

// Counts what the page would receive.
class CountingSink : public base::EventSink {
 public:
  void emit(const std::string&, const Json& payload) override {
    bytes += payload.is_string() ? payload.get_ref<const std::string&>().size() : 0;
  }
  void emit_for(const std::string& n, const Json& p, const std::string&) override { emit(n, p); }
  size_t bytes = 0;
};

// An answer as the service sends it: text deltas of varied length (with umlauts), pings.
std::string typical_stream(size_t size, std::mt19937& rng) {
  std::string out = "event: message_start\ndata: {\"type\":\"message_start\"}\n\n";
  std::uniform_int_distribution<int> len(1, 120);
  while (out.size() < size) {
    std::string text;
    for (int i = len(rng); i > 0; --i) text += (i % 17 == 0) ? "ü" : std::string(1, static_cast<char>('a' + i % 26));
    out +=
        "event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":"
        "\"text_delta\",\"text\":\"" +
        text + "\"}}\n\n";
    if (rng() % 50 == 0) out += "event: ping\ndata: {\"type\": \"ping\"}\n\n";
  }
  return out;
}

// One huge data line (a long delta), then a normal end.
std::string long_line_stream(size_t size) {
  return "data: {\"type\":\"content_block_delta\",\"delta\":{\"text\":\"" + std::string(size, 'x') + "\"}}\n";
}

std::vector<size_t> random_cuts(size_t total, size_t max_chunk, std::mt19937& rng) {
  std::uniform_int_distribution<size_t> d(1, max_chunk);
  std::vector<size_t> sizes;
  for (size_t at = 0; at < total;) {
    size_t n = std::min(d(rng), total - at);
    sizes.push_back(n);
    at += n;
  }
  return sizes;
}

double read_seconds(const std::string& stream, const std::vector<size_t>& chunks, size_t& delivered) {
  double best = 1e9;
  for (int round = 0; round < 7; ++round) {  // best of 7: the machine may be busy
    auto sink = std::make_shared<CountingSink>();
    kilnai::AiEvents events(sink, "bench");
    kilnai::SseReader reader(events);
    auto t0 = Clock::now();
    size_t at = 0;
    for (size_t n : chunks) {
      reader.feed(std::string_view(stream).substr(at, n));
      at += n;
    }
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    delivered = sink->bytes;
  }
  return best;
}

bool compare(const char* name, const std::function<std::string(size_t)>& make, size_t max_chunk, bool bar = true) {
  std::mt19937 rng(7);
  std::string small = make(1 << 20), large = make(10 << 20);
  size_t got_small = 0, got_large = 0;
  double t_small = read_seconds(small, random_cuts(small.size(), max_chunk, rng), got_small);
  double t_large = read_seconds(large, random_cuts(large.size(), max_chunk, rng), got_large);
  double ratio = t_large / t_small;
  std::printf("%-34s 1 MB %7.1f ms  10 MB %8.1f ms  ratio %5.2f  (%s; %zu / %zu text bytes)\n", name, t_small * 1e3,
              t_large * 1e3, ratio,
              !bar            ? "reported only"
              : ratio <= 12.0 ? "within 12x"
                              : "OVER 12x",
              got_small, got_large);
  return ratio <= 12.0;
}

}  // namespace

int main() {
  std::mt19937 rng(1);
  bool ok = compare(
      "typical answer, chunks 1..16384 B", [&](size_t n) { return typical_stream(n, rng); }, 16384);
  ok &= compare(
      "typical answer, chunks 1..64 B", [&](size_t n) { return typical_stream(n, rng); }, 64);
  // A single line of many megabytes costs more per byte above the allocator's mmap threshold
  // (fresh pages for every buffer); GLIBC_TUNABLES=glibc.malloc.mmap_threshold=2000000000
  // shows the reader's own part of it. Reported, not part of the bar.
  compare("one long line, chunks 1..1024 B", long_line_stream, 1024, false);
  return ok ? 0 : 1;
}
