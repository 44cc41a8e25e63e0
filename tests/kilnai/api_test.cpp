/*
 * Tests the AI service's streamed answer, first by feeding event-stream text straight into
 * SseReader, then by running send_ai_message_api against a local ByteServer that plays a scripted
 * reply. Every reader reports through AiEvents into a RecordingSink, and each test compares the
 * sink's ai-output, ai-error and ai-done events with an expected list. The HTTP tests point the
 * "anthropic" endpoint at the scripted server and wait for base::activity() to go idle before the
 * server goes away, so no background stream is still using it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "base/endpoints.h"
#include "base/runtime.h"
#include "kilnai/api.h"
#include "kilnai/cli.h"
#include "kit/byte_server.h"
#include "kit/fake_server.h"
#include "kit/recording_sink.h"
#include "kit/scoped.h"

namespace quor::kilnai {
namespace {

using namespace std::chrono_literals;
using testkit::ByteServer;
using testkit::RecordingSink;

// Builds one event line with a text delta; Json(text).dump() escapes the text, so quotes and
// multibyte characters stay valid JSON inside the line.
std::string text_delta(const std::string& text) {
  return R"(data: {"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":)" + Json(text).dump() + "}}\n";
}

// A typical answer: event lines, pings, a thinking delta, text deltas, [DONE] in between.
const std::string kStream =
    "event: message_start\n"
    "data: {\"type\":\"message_start\"}\n\n"
    "event: ping\ndata: {\"type\": \"ping\"}\r\n\n" +
    std::string(R"(data: {"type":"content_block_delta","delta":{"type":"thinking_delta","thinking":"hm"}})") + "\n" +
    text_delta("Grüße ") + "data: [DONE]\n" + "data: not json\n" + text_delta("aus dem 🧱-Ofen") + text_delta("") +
    "data:" + text_delta("x").substr(6) + "  " + text_delta("!");

std::vector<std::string> outputs_of(const RecordingSink& sink) {
  std::vector<std::string> out;
  for (auto& e : sink.events())
    if (e.name == "ai-output") out.push_back(e.payload.get<std::string>());
  return out;
}
// What kStream yields: the event lines, the ping, the thinking delta, [DONE] and the line that is
// not JSON give nothing, [DONE] does not stop the reading, and the empty delta still gives an
// empty output.
const std::vector<std::string> kWant{"Grüße ", "aus dem 🧱-Ofen", "", "!"};

TEST(AiApiSse, AnySplitOfTheStreamGivesTheSameEvents) {
  // Two pieces cut at every byte (inside "data: ", inside the four bytes of the emoji), and
  // one byte at a time.
  for (size_t cut = 0; cut <= kStream.size(); ++cut) {
    auto sink = std::make_shared<RecordingSink>();
    AiEvents ev(sink, "r");
    SseReader r(ev);
    // At cut 0 the first feed is empty and at kStream.size() the second one is, so an empty feed
    // must change nothing.
    r.feed(kStream.substr(0, cut));
    r.feed(kStream.substr(cut));
    ASSERT_EQ(outputs_of(*sink), kWant) << "cut at " << cut;
  }
  auto sink = std::make_shared<RecordingSink>();
  AiEvents ev(sink, "r");
  SseReader r(ev);
  // The appended delta has no closing line feed, so it is never emitted, and the missing line end
  // does not count as a failure.
  for (char c : kStream + "data: {\"type\":\"content_block_delta\",\"delta\":{\"text\":\"no line end\"}}")
    r.feed(std::string(1, c));
  EXPECT_EQ(outputs_of(*sink), kWant);
  EXPECT_FALSE(r.failed());
}

TEST(AiApiSse, InvalidUtf8IsReplacedAndAnErrorEventFailsTheStream) {
  auto sink = std::make_shared<RecordingSink>();
  AiEvents ev(sink, "r");
  SseReader r(ev);
  // The \xff byte inside the text comes out as EF BF BD, the UTF-8 form of U+FFFD, with the a and
  // b around it kept.
  r.feed(
      "data: {\"type\":\"content_block_delta\",\"delta\":{\"text\":\"a\xff"
      "b\"}}\n");
  // An error event fails the reader and yields one ai-error built from its type and message; the
  // delta fed after it in the same call yields nothing.
  r.feed("data: {\"type\":\"error\",\"error\":{\"type\":\"overloaded_error\",\"message\":\"Overloaded\"}}\n" +
         text_delta("after"));
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(sink->lines(), (std::vector<std::string>{"ai-output:\"a\xEF\xBF\xBD"
                                                     "b\"",
                                                     R"(ai-error:"Stream Fehler: overloaded_error: Overloaded")"}));
}

TEST(AiApiSse, AnEventNested300000DeepIsSkipped) {
  auto sink = std::make_shared<RecordingSink>();
  AiEvents ev(sink, "r");
  SseReader r(ev);
  // A delta nested 300000 arrays deep is dropped without failing the stream, and the line after it
  // is still read.
  r.feed("data: {\"type\":\"content_block_delta\",\"delta\":" + std::string(300000, '[') + std::string(300000, ']') + "}\n" +
         text_delta("after"));
  EXPECT_EQ(outputs_of(*sink), (std::vector<std::string>{"after"}));
  EXPECT_FALSE(r.failed());
}

// A line that never ends is not held without end: past the limit the stream fails with a
// clear text; a long line within it still counts.
TEST(AiApiSse, ALineThatNeverEndsFailsTheStream) {
  auto sink = std::make_shared<RecordingSink>();
  AiEvents ev(sink, "r");
  SseReader r(ev);
  r.feed(text_delta(std::string(SseReader::kMaxLineBytes - 100, 'a')));
  const std::string piece(1 << 20, 'x');
  // Then 1 MiB pieces without a line feed are fed until the reader fails, which must happen by the
  // time just over kMaxLineBytes have gone in.
  for (size_t fed = 0; fed <= SseReader::kMaxLineBytes && !r.failed(); fed += piece.size()) r.feed(piece);
  EXPECT_TRUE(r.failed());
  const auto lines = sink->lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], R"(ai-error:"Stream Fehler: Zeile länger als 4194304 Bytes")");
  r.feed(text_delta("after"));
  EXPECT_EQ(sink->lines().size(), 2u) << "nothing after the failure";
}

ApiRequest api_request(const std::string& id) {
  ApiRequest r;
  r.api_key = "sk-test";
  r.model = "claude-sonnet-4";
  r.message = "Hallo";
  r.context = "Mod";
  r.request = id;
  return r;
}

struct Served {
  std::string answer;  // the command's result or its error text
  std::vector<std::string> events;
  std::vector<std::string> requests;
};

Served serve(std::vector<ByteServer::Piece> script, ByteServer::End end, ApiRequest req = api_request("r")) {
  ByteServer srv(std::move(script), end);
  base::set_endpoint_override("anthropic", srv.base_url());
  auto sink = std::make_shared<RecordingSink>();
  Served s;
  // error_of's result replaces what the lambda stored, so a command that returns without throwing
  // leaves an empty string, recorded as "ok", while a thrown error keeps its text.
  s.answer = testkit::error_of([&] { s.answer = send_ai_message_api(req, sink); }, "");
  if (s.answer.empty()) s.answer = "ok";
  if (s.answer == "ok") sink->wait_done(1, 5s);  // a failed command has sent all it sends
  for (auto& e : sink->events()) {
    EXPECT_EQ(e.request, req.request);
    s.events.push_back(e.name + ":" + to_compact(e.payload));
  }
  s.requests = srv.requests();
  base::activity().wait_idle();  // the stream thread is done with the server
  return s;
}

TEST(AiApiHttp, StreamedAnswerWithExactRequest) {
  std::vector<ByteServer::Piece> script{{ByteServer::head(200, "OK")}};
  // Pieces cut inside "data: " and inside a UTF-8 character, with pauses so they arrive apart.
  const std::string body = text_delta("Grüße") + "data: [DONE]\n" + text_delta("🧱");
  // Cuts after 3 and 40 bytes, between the two bytes of ü (find("Gr") + 3), two bytes into the
  // four-byte emoji, and at the end, so the body goes out in five pieces 30 ms apart.
  const size_t cuts[] = {3, 40, body.find("Gr") + 3, body.find("\xF0") + 2, body.size()};
  size_t at = 0;
  for (size_t c : cuts) {
    script.push_back({body.substr(at, c - at), 30ms});
    at = c;
  }
  auto s = serve(script, ByteServer::End::Close);
  EXPECT_EQ(s.answer, "ok");
  EXPECT_EQ(s.events, (std::vector<std::string>{R"(ai-output:"Grüße")", R"(ai-output:"🧱")", "ai-done:0"}));
  ASSERT_EQ(s.requests.size(), 1u);
  const std::string& raw = s.requests[0];
  EXPECT_EQ(raw.rfind("POST /v1/messages HTTP/1.1\r\n", 0), 0u) << raw;
  auto key = raw.find("\r\nx-api-key: sk-test\r\n");
  auto version = raw.find("\r\nanthropic-version: 2023-06-01\r\n");
  auto type = raw.find("\r\ncontent-type: application/json\r\n");
  // The three headers must appear in this order; a missing one gives npos and makes one of the
  // comparisons false.
  EXPECT_TRUE(key < version && version < type) << raw;
  EXPECT_EQ(raw.find("Accept:"), std::string::npos);
  // The body is compared byte for byte: keys in sorted order, streaming on, and the project
  // context Mod at the end of the system text.
  EXPECT_EQ(raw.substr(raw.find("\r\n\r\n") + 4),
            R"({"max_tokens":4096,"messages":[{"content":"Hallo","role":"user"}],"model":"claude-sonnet-4",)"
            R"("stream":true,"system":"Du bist KilnAI, der intelligente Modding-Assistent in Kilnworks.\nAntworte )"
            R"(auf Deutsch.\n\nAktuelles Projekt:\nMod"})");
}

TEST(AiApiHttp, FailuresEndWithTheirTexts) {
  const std::string broken_head = ByteServer::head(200, "OK");
  // Each case pairs a scripted answer with the command's result and the events. A 401 makes the
  // command fail with status and body and still emits ai-error and ai-done:-1. An error event
  // after the stream began leaves the command "ok", ends with ai-done:-1 and drops the delta
  // behind it. A last line without a line feed is dropped, and the stream ends with ai-done:0.
  struct Case {
    const char* name;
    std::vector<ByteServer::Piece> script;
    ByteServer::End end;
    std::string answer;
    std::vector<std::string> events;
  } cases[] = {
      {"401 with body",
       {{ByteServer::head(401, "Unauthorized", "application/json") +
         R"({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})"}},
       ByteServer::End::Close,
       R"(API Fehler 401 Unauthorized: {"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})",
       {R"(ai-error:"API Fehler 401 Unauthorized: {\"type\":\"error\",\"error\":{\"type\":\"authentication_error\",\"message\":\"invalid x-api-key\"}}")",
        "ai-done:-1"}},
      {"error event mid-stream",
       {{broken_head + text_delta("Teil")},
        {"event: error\ndata: {\"type\":\"error\",\"error\":{\"type\":\"overloaded_error\",\"message\":\"Overloaded\"}}\n",
         30ms},
        {text_delta("nie"), 30ms}},
       ByteServer::End::Close,
       "ok",
       {R"(ai-output:"Teil")", R"(ai-error:"Stream Fehler: overloaded_error: Overloaded")", "ai-done:-1"}},
      {"no final line feed",
       {{broken_head + text_delta("ganz")}, {"data: {\"type\":\"content_block_delta\",\"delta\":{\"text\":\"halb\"}}", 30ms}},
       ByteServer::End::Close,
       "ok",
       {R"(ai-output:"ganz")", "ai-done:0"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = serve(c.script, c.end);
    EXPECT_EQ(s.answer, c.answer);
    EXPECT_EQ(s.events, c.events);
  }
}

TEST(AiApiHttp, ResetMidBodyIsAnIncompleteAnswer) {
  auto s = serve({{ByteServer::head(200, "OK") + text_delta("Anfang") + "data: {\"type\":\"content"}, {"", 500ms}},
                 ByteServer::End::Reset);
  // The stream had already started, so the command returns ok and the reset shows up as an
  // ai-error; its text holds the port, so only its prefix is compared.
  EXPECT_EQ(s.answer, "ok");
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0], R"(ai-output:"Anfang")");
  EXPECT_EQ(s.events[1].rfind(R"(ai-error:"Stream Fehler: request or response body error for url (http://127.0.0.1:)", 0), 0u)
      << s.events[1];
  EXPECT_EQ(s.events[2], "ai-done:-1");
}

TEST(AiApiHttp, NothingIsSentForAnUnsafeKeyAnotherProviderOrNoServer) {
  // The key with CR LF and the unsupported provider are refused before any connection, so the
  // server sees no request and no event is emitted; a provider spelled with a capital first letter
  // still sends one request.
  ApiRequest crlf = api_request("k");
  crlf.api_key = "sk-1\r\nX-Evil: 1";
  ApiRequest other = api_request("p");
  other.provider = "openai";
  ApiRequest named = api_request("a");
  named.provider = "Anthropic";
  struct Case {
    ApiRequest req;
    std::string answer;
    size_t requests;
  } cases[] = {
      {crlf, "API Fehler: ungültiger API-Schlüssel (enthält einen Zeilenumbruch oder ein Steuerzeichen)", 0},
      {other, "API Fehler: Anbieter \"openai\" wird nicht unterstützt; KilnAI spricht nur die Anthropic-API an", 0},
      {named, "ok", 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.answer);
    auto s = serve({{ByteServer::head(200, "OK")}}, ByteServer::End::Close, c.req);
    EXPECT_EQ(s.answer, c.answer);
    EXPECT_EQ(s.requests.size(), c.requests);
    if (c.requests == 0) EXPECT_TRUE(s.events.empty());
  }

  // A port with nothing listening: the command fails with the send error, and once activity is
  // idle no event has been emitted.
  base::set_endpoint_override("anthropic", "http://127.0.0.1:" + std::to_string(testkit::closed_port()));
  auto sink = std::make_shared<RecordingSink>();
  std::string err = testkit::error_of([&] { send_ai_message_api(api_request("n"), sink); });
  EXPECT_EQ(err.rfind("API Fehler: error sending request for url (http://127.0.0.1:", 0), 0u) << err;
  base::activity().wait_idle();
  EXPECT_TRUE(sink->events().empty());
}

TEST(AiApiHttp, StopEndsARunningStreamBeforeItAnswers) {
  // End::Hold keeps the connection open after the first delta, so the stream can only end by being
  // stopped.
  ByteServer srv({{ByteServer::head(200, "OK") + text_delta("denkt")}}, ByteServer::End::Hold);
  base::set_endpoint_override("anthropic", srv.base_url());
  auto sink = std::make_shared<RecordingSink>();
  EXPECT_EQ(send_ai_message_api(api_request("s"), sink), "API Streaming gestartet");
  // Polls up to 1500 × 20 ms, 30 s in all, for the first event.
  for (int i = 0; i < 1500 && sink->events().empty(); ++i) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(stop_ai_message(), "AI Stream gestoppt");
  EXPECT_EQ(sink->lines(), (std::vector<std::string>{R"(ai-output:"denkt")", "ai-done:-1"}));
  EXPECT_EQ(stop_ai_message(), "Kein AI-Prozess aktiv");
  base::activity().wait_idle();
}

}  // namespace
}  // namespace quor::kilnai
