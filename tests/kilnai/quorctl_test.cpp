/*
 * Runs the assistant commands end to end through quorctl and checks the answer and the events it
 * emits. One run uses the CLI path against the fake tool, the other the HTTP path against a local
 * ByteServer. Every event is tagged with its request id, which the tests join with the event name
 * and payload.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fake_claude.h"
#include "kit/byte_server.h"
#include "kit/quorctl.h"
#include "kit/temp_home.h"

namespace quor::kilnai {
namespace {

using testkit::ByteServer;

// Pairs each event with the request id at the same index, as "id name:payload". This expects
// `requests` to hold at least as many entries as `events`.
std::vector<std::string> lines(const testkit::QuorctlRun& run) {
  std::vector<std::string> out;
  for (size_t i = 0; i < run.events.size(); ++i)
    out.push_back(run.requests[i] + " " + run.events[i].first + ":" + to_compact(run.events[i].second));
  return out;
}

TEST(AiQuorctl, ToolAnswerStreamsAsEvents) {
  testkit::TempHome home;
  test::FakeClaude fake;
  // Two stream-json text deltas on standard output, one line on standard error, then exit 0. The
  // output lines should become ai-output events and the error line an ai-error.
  fake.script({R"(o {"type":"stream_event","event":{"delta":{"type":"text_delta","text":"Hallo "}}})",
               R"(o {"type":"stream_event","event":{"delta":{"type":"text_delta","text":"Modder"}}})", "e hinweis", "x 0"});
  auto run = testkit::run_quorctl(home.path(), "send_ai_message",
                                  R"({"message":"Hi","context":"Ctx","history":null,"model":null,"effort":"high",)"
                                  R"("images":[],"requestId":"q1"})",
                                  {{"PATH", fake.dir().string() + ":/usr/bin:/bin"}, {"TMPDIR", fake.tmp().string()}});
  ASSERT_EQ(run.status, 0) << run.answer;
  // The pid in the answer must be the one the fake recorded, which shows the started process
  // really was the fake.
  EXPECT_EQ(run.answer["ok"], "Claude gestartet (PID: " + std::to_string(fake.pid().value()) + ")");
  auto got = lines(run);
  ASSERT_EQ(got.size(), 4u);
  // ai-done carries the exit code and comes after both readers finish.
  EXPECT_EQ(got.back(), "q1 ai-done:0");
  std::sort(got.begin(), got.end() - 1);  // the two readers are not ordered against each other
  EXPECT_EQ(got, (std::vector<std::string>{R"(q1 ai-error:"hinweis")", R"(q1 ai-output:"Hallo ")",
                                           R"(q1 ai-output:"Modder")", "q1 ai-done:0"}));
  auto args = fake.args();
  // 13 is the three leading arguments plus the ten of the fixed tail, with no model pair.
  EXPECT_EQ(args.size(), 13u);
  EXPECT_EQ(std::count(args.begin(), args.end(), "--model"), 0);  // a null model adds no pair
}

TEST(AiQuorctl, HttpAnswerStreamsAsEvents) {
  testkit::TempHome home;
  // One answer made of two server-sent events, then the connection closes.
  ByteServer srv({{ByteServer::head(200, "OK") +
                   "event: content_block_delta\n"
                   R"(data: {"type":"content_block_delta","delta":{"type":"text_delta","text":"Hallo aus der API"}})"
                   "\n\nevent: message_stop\ndata: {\"type\":\"message_stop\"}\n"}},
                 ByteServer::End::Close);
  testkit::TempDir cfg;
  // The endpoints file sends "anthropic" to the local server, while the request's baseUrl names
  // another host.
  testkit::spit(cfg.path() / "endpoints.json", R"({"anthropic":")" + srv.base_url() + R"("})");
  auto run = testkit::run_quorctl(home.path(), "send_ai_message_api",
                                  R"({"apiKey":"sk-x","model":"claude-sonnet-4","message":"Hi","context":"Ctx",)"
                                  R"("provider":"anthropic","baseUrl":"http://evil.invalid"})",
                                  {{"QUOR_ENDPOINTS_FILE", (cfg.path() / "endpoints.json").string()}});
  ASSERT_EQ(run.status, 0) << run.answer;
  EXPECT_EQ(run.answer["ok"], "API Streaming gestartet");
  // With no requestId in the request, the events carry "ai-1".
  EXPECT_EQ(lines(run), (std::vector<std::string>{R"(ai-1 ai-output:"Hallo aus der API")", "ai-1 ai-done:0"}));
  EXPECT_EQ(srv.requests().size(), 1u);  // a base address from the page is never used
}

}  // namespace
}  // namespace quor::kilnai
