// The assistant's two answer streams: server-sent events of the HTTP mode, fed in the
// chunks the first byte decides, and the command-line tool's stream-json lines.
#include "fuzz_util.h"
#include "kilnai/api.h"
#include "kilnai/cli.h"
#include "kilnai/events.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  if (size == 0) return 0;
  const size_t chunk = 1 + data[0] % 64;
  const std::string_view text = fuzz::bytes(data + 1, size - 1);
  auto sink = std::make_shared<base::NullSink>();
  kilnai::AiEvents events(sink, "fuzz");
  fuzz::refusals_allowed([&] {
    kilnai::SseReader sse(events);
    for (size_t at = 0; at < text.size() && !sse.failed(); at += chunk) sse.feed(text.substr(at, chunk));
  });
  fuzz::refusals_allowed([&] {
    kilnai::StreamJsonReader cli(events, std::chrono::milliseconds(0));
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1)
      cli.line(text.substr(start, nl - start));
    cli.line(text.substr(start));
  });
  return 0;
}
