#pragma once
// The head of an HTTP/1.1 request as `quorctl serve` reads it: request line and header fields.
// Hand-written because the stack holds no HTTP server library for the product (cpp-httplib is
// the tests' fake server only) and the bridge needs little: one loopback client, Content-Length
// bodies, no chunked uploads, no pipelining tricks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quor::quorctl {

// Caps of what a request may announce; larger ones are refused before any room is taken.
inline constexpr size_t kMaxHeadBytes = 64 * 1024;
inline constexpr size_t kMaxTargetBytes = 8192;
inline constexpr size_t kMaxHeaderFields = 100;
inline constexpr uint64_t kMaxBodyBytes = uint64_t{1} << 30;

struct RequestHead {
  std::string method;
  std::string path;   // percent-decoded, always starts with '/'
  std::string query;  // as sent, without the '?'
  bool http10 = false;
  std::vector<std::pair<std::string, std::string>> fields;  // names in lower case
  uint64_t content_length = 0;

  std::optional<std::string_view> field(std::string_view lower_name) const;
  // The query parameter's value, percent-decoded ('+' as a space); none when absent.
  std::optional<std::string> query_param(std::string_view name) const;
  bool keep_alive() const;
};

// Why a head was refused: the status to answer with and a short text for the body.
struct HeadRefusal {
  int status;
  std::string text;
};

// The end of the head in `buffer` (the offset just past its blank line), or none while it is
// still incomplete. Accepts CRLF and bare LF line ends.
std::optional<size_t> head_end(std::string_view buffer);

// Reads a complete head (as found by head_end, blank line included).
std::variant<RequestHead, HeadRefusal> parse_request_head(std::string_view text);

// %XX decoding; none for a broken escape or a decoded NUL byte.
std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space);

}  // namespace quor::quorctl
