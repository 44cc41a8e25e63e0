// The bridge server's reader of request heads, the first thing a client's bytes meet.
#include <algorithm>

#include "fuzz_util.h"
#include "quorctl/http_head.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor::quorctl;
  const std::string_view text = quor::fuzz::bytes(data, size);
  const auto end = head_end(text);
  if (end && *end > text.size()) __builtin_trap();
  auto parsed = parse_request_head(end ? text.substr(0, *end) : text);
  if (auto* head = std::get_if<RequestHead>(&parsed)) {
    // What is taken must be what the server relies on: a rooted path, a body within the cap,
    // one host at most for the gate to check.
    if (head->path.empty() || head->path.front() != '/') __builtin_trap();
    if (head->content_length > kMaxBodyBytes) __builtin_trap();
    if (std::count_if(head->fields.begin(), head->fields.end(), [](const auto& f) { return f.first == "host"; }) > 1)
      __builtin_trap();
    (void)head->query_param("token");
    (void)head->keep_alive();
  } else if (std::get<HeadRefusal>(parsed).status < 400 || std::get<HeadRefusal>(parsed).status > 499) {
    __builtin_trap();
  }
  return 0;
}
