/*
 * Checks parse_request_head and head_end on raw request heads. parse_request_head gives either a
 * RequestHead or a HeadRefusal carrying the status to send back. The cases cover percent-decoding,
 * field and query lookup, keep-alive rules and every size limit at its boundary.
 */
#include "quorctl/http_head.h"

#include <gtest/gtest.h>

namespace quor::quorctl {
namespace {

// A refusal is recorded as a test failure showing its status and text, and a default head is
// returned so the caller's checks still run.
RequestHead parsed(std::string_view text) {
  auto r = parse_request_head(text);
  if (auto* refused = std::get_if<HeadRefusal>(&r)) ADD_FAILURE() << refused->status << " " << refused->text;
  return std::holds_alternative<RequestHead>(r) ? std::get<RequestHead>(r) : RequestHead{};
}

TEST(HttpHead, ReadsTheBridgesRequests) {
  // The path decodes %20 and %2F, while the query also turns + into a space. Field lookup ignores
  // case and trims the value, and a parameter without = reads as empty.
  const RequestHead h = parsed(
      "POST /__quor/invoke/no%20such%2Fname?token=a%2Bb+c&flag HTTP/1.1\r\n"
      "Host: 127.0.0.1:4000\r\nX-Quor-Token:  abc \r\nCookie: a=1; quor_token=t\r\nContent-Length: 42\r\n\r\n");
  EXPECT_EQ(h.method, "POST");
  EXPECT_EQ(h.path, "/__quor/invoke/no such/name");
  EXPECT_EQ(h.field("host"), "127.0.0.1:4000");
  EXPECT_EQ(h.field("x-quor-token"), "abc");
  EXPECT_EQ(h.field("origin"), std::nullopt);
  EXPECT_EQ(h.query_param("token"), "a+b c");
  EXPECT_EQ(h.query_param("flag"), "");
  EXPECT_EQ(h.query_param("other"), std::nullopt);
  EXPECT_EQ(h.content_length, 42u);
  EXPECT_TRUE(h.keep_alive());
}

TEST(HttpHead, KeepAliveFollowsTheVersionAndTheConnectionField) {
  struct Case {
    const char* head;
    bool keep;
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: h\r\n\r\n", true},
      {"GET / HTTP/1.1\r\nHost: h\r\nConnection: Close\r\n\r\n", false},
      {"GET / HTTP/1.0\r\nHost: h\r\n\r\n", false},
      {"GET / HTTP/1.0\nHost: h\nConnection: keep-alive\n\n", true},
  };
  // HTTP/1.1 keeps the connection unless told to close, matched regardless of case. HTTP/1.0 keeps
  // it only when asked. Bare LF line ends are accepted.
  for (const auto& c : cases) EXPECT_EQ(parsed(c.head).keep_alive(), c.keep) << c.head;
}

TEST(HttpHead, FindsTheEndOfAHeadOnlyWhenItIsComplete) {
  EXPECT_EQ(head_end("GET / HTTP/1.1\r\nHost: h\r\n"), std::nullopt);
  // The end is the offset just past the blank line: 16 bytes of request line plus 9 of Host plus 2
  // gives 27. With bare LFs it is 15 plus 8 plus 1, giving 24.
  EXPECT_EQ(head_end("GET / HTTP/1.1\r\nHost: h\r\n\r\nBODY"), 27u);
  EXPECT_EQ(head_end("GET / HTTP/1.1\nHost: h\n\nBODY"), 24u);
  EXPECT_EQ(head_end(""), std::nullopt);
}

// Every head a client could send that the server must not take: each is refused with the
// status the client is told, never taken half-read.
TEST(HttpHead, RefusesMalformedAndOversizedHeads) {
  // A slash plus kMaxTargetBytes letters is one byte past the target limit.
  const std::string long_target = "GET /" + std::string(kMaxTargetBytes, 'a') + " HTTP/1.1\r\n\r\n";
  std::string many_fields = "GET / HTTP/1.1\r\n";
  // The loop runs kMaxHeaderFields plus one times, one field over the limit.
  for (size_t i = 0; i <= kMaxHeaderFields; ++i) many_fields += "X-" + std::to_string(i) + ": 1\r\n";
  many_fields += "\r\n";
  // The value alone is as long as kMaxHeadBytes, so the head as a whole is larger.
  const std::string huge_head = "GET / HTTP/1.1\r\nX: " + std::string(kMaxHeadBytes, 'a') + "\r\n\r\n";
  struct Case {
    std::string head;
    int status;
  } cases[] = {
      {"\r\n\r\n", 400},
      {"GET\r\n\r\n", 400},
      {"GET / HTTP/1.1 extra\r\n\r\n", 400},
      {"GET  / HTTP/1.1\r\n\r\n", 400},
      {"G(T / HTTP/1.1\r\n\r\n", 400},
      {"GET / HTTP/2.0\r\n\r\n", 400},
      {"GET / http/1.1\r\n\r\n", 400},
      {"GET relative HTTP/1.1\r\n\r\n", 400},
      {"GET http://127.0.0.1/ HTTP/1.1\r\n\r\n", 400},
      {"GET /a%2 HTTP/1.1\r\n\r\n", 400},
      {"GET /a%zz HTTP/1.1\r\n\r\n", 400},
      {"GET /a%00b HTTP/1.1\r\n\r\n", 400},
      {std::string("GET /a\x01 HTTP/1.1\r\n\r\n"), 400},
      {"GET / HTTP/1.1\r\nno colon\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost : h\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\n: empty name\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: h\r\n folded\r\n\r\n", 400},
      // Two hosts: one could pass the check and a later reader take the other.
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:4000\r\nHost: evil.example\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nhost: h\r\nX: 1\r\nHOST: h\r\n\r\n", 400},
      {std::string("GET / HTTP/1.1\r\nX: a\x7f\r\n\r\n"), 400},
      {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: \r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
      {"POST / HTTP/1.1\r\nContent-Length: 1073741825\r\n\r\n", 413},
      {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413},
      {long_target, 414},
      {many_fields, 431},
      {huge_head, 431},
  };
  for (const auto& c : cases) {
    auto r = parse_request_head(c.head);
    // Only the first 80 bytes are printed, since some heads are very large.
    ASSERT_TRUE(std::holds_alternative<HeadRefusal>(r)) << c.head.substr(0, 80);
    EXPECT_EQ(std::get<HeadRefusal>(r).status, c.status) << c.head.substr(0, 80);
  }
  // The same length announced twice is one length, and the largest body allowed is taken.
  EXPECT_EQ(parsed("POST / HTTP/1.1\r\nContent-Length: 5\r\ncontent-length: 5\r\n\r\n").content_length, 5u);
  // This length is taken, while one byte more is refused with 413 above.
  EXPECT_EQ(parsed("POST / HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\n").content_length, kMaxBodyBytes);
}

}  // namespace
}  // namespace quor::quorctl
