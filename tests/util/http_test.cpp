/*
 * Tests the blocking HTTP helpers (http_get_bytes, fetch_bytes, the form and JSON posts,
 * http_request and http_request_streaming) against in-process fake servers. Each test fixes one
 * contract: which statuses are errors and their exact text, which headers go out, how redirects
 * are followed, counted and kept to http and https, and how credential headers are dropped when
 * the host changes. Others cover connection reuse, cancellation, the low-speed stall limit and the
 * cap on bodies held in memory. Error texts are compared whole or by prefix, so changing the
 * wording in util/http breaks these tests.
 */
#include "util/http.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <future>
#include <set>
#include <thread>

#include "base/build_config.h"
#include "base/error.h"
#include "kit/byte_server.h"
#include "kit/fake_server.h"
#include "kit/scoped.h"

using namespace quor;
using namespace quor::util;
using testkit::error_of;
using testkit::FakeRequest;
using testkit::FakeResponse;
using testkit::FakeServer;

namespace {

// rfind starting at position 0 can only match there, so this is true only when prefix starts s.
bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Shortens the low-speed window so stalled servers fail within seconds. It stays wide enough
// for a fake server on a loaded machine to send its headers in time (four seconds were not,
// under ThreadSanitizer at a load of 50 on 8 cores).
struct ShortStallWindow {
  // Used both for the environment value and to size the delays and rates in the stall tests.
  static constexpr int kSeconds = 10;
  // The last argument 1 overwrites any value already set. The destructor unsets the variable
  // rather than restoring an earlier value.
  ShortStallWindow() { ::setenv("QUOR_HTTP_STALL_SECS", std::to_string(kSeconds).c_str(), 1); }
  ~ShortStallWindow() { ::unsetenv("QUOR_HTTP_STALL_SECS"); }
};

}  // namespace

TEST(HttpGet, StatusDecidesSuccessAndErrorText) {
  FakeServer srv;
  struct Case {
    int status;
    std::string error;  // "" = success
  };
  const std::vector<Case> cases = {
      {200, ""},
      {201, ""},
      {204, ""},
      {304, ""},  // every status below 400 counts as success
      {400, "HTTP status client error (400 Bad Request)"},
      {401, "HTTP status client error (401 Unauthorized)"},
      {404, "HTTP status client error (404 Not Found)"},
      {418, "HTTP status client error (418 I'm a teapot)"},
      {429, "HTTP status client error (429 Too Many Requests)"},
      {499, "HTTP status client error (499)"},  // no known phrase: number alone
      {500, "HTTP status server error (500 Internal Server Error)"},
      {503, "HTTP status server error (503 Service Unavailable)"},
      {599, "HTTP status server error (599)"},
  };
  for (const auto& c : cases) {
    std::string path = "/s" + std::to_string(c.status);
    // 204 and 304 get an empty body, since those statuses carry none.
    srv.route(path, FakeResponse::text(c.status == 204 || c.status == 304 ? "" : "body", c.status));
    std::string url = srv.url(path);
    if (c.error.empty()) {
      EXPECT_NO_THROW(http_get_bytes(url)) << c.status;
    } else {
      // The expected text is the fixed prefix, then the status text, then the requested URL in
      // parentheses.
      EXPECT_EQ(error_of([&] { http_get_bytes(url); }), "HTTP-Fehler: " + c.error + " for url (" + url + ")");
    }
  }
}

TEST(HttpGet, ReturnsWholeBodyIncludingEmptyAndBinary) {
  FakeServer srv;
  std::string binary;
  // Bytes cycle through 0..250, so zero bytes and high bytes occur throughout the 300000.
  for (int i = 0; i < 300000; ++i) binary += static_cast<char>(i % 251);
  srv.route("/bin", FakeResponse::bytes(binary));
  srv.route("/empty", FakeResponse::bytes(""));
  FakeResponse chunked = FakeResponse::bytes(binary.substr(0, 10000));
  chunked.chunked = true;
  srv.route("/chunked", chunked);
  EXPECT_EQ(http_get_bytes(srv.url("/bin")), binary);
  EXPECT_EQ(http_get_bytes(srv.url("/empty")), "");
  EXPECT_EQ(http_get_bytes(srv.url("/chunked")), binary.substr(0, 10000));
}

TEST(HttpGet, SendsUserAgentAndNothingElseOfItsOwn) {
  FakeServer srv;
  srv.route("/h", FakeResponse::text("ok"));
  http_get_bytes(srv.url("/h"));
  auto reqs = srv.requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "GET");
  EXPECT_EQ(reqs[0].header("User-Agent").value_or(""),
            std::string("quorsys/QuorLauncher/0.1.0 (") + build::kContactEmail + ")");
  std::set<std::string> names;
  for (auto& [k, v] : reqs[0].headers) names.insert(k);
  // Exactly these three names, so the client adds no encoding, connection or other header on its
  // own.
  EXPECT_EQ(names, (std::set<std::string>{"Accept", "Host", "User-Agent"}));
}

TEST(HttpGet, RedirectsAreFollowedAndTheFinalStatusDecides) {
  FakeServer srv;
  srv.route("/a", FakeResponse::redirect("/b", 301));
  srv.route("/b", FakeResponse::redirect(srv.url("/c"), 302));
  // "d" resolves against /c to /d.
  srv.route("/c", FakeResponse::redirect("d", 307));  // relative to /c
  srv.route("/d", FakeResponse::text("real file"));
  // /missing has no route, so the redirect ends at a 404.
  srv.route("/gone", FakeResponse::redirect("/missing", 308));
  EXPECT_EQ(http_get_bytes(srv.url("/a")), "real file");
  // The status error names the URL the redirects ended at.
  EXPECT_EQ(error_of([&] { http_get_bytes(srv.url("/gone")); }),
            "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + srv.url("/missing") + ")");
  // A 3xx without a Location is an answer of its own.
  srv.route("/nowhere", FakeResponse::text("moved, somewhere", 302));
  EXPECT_EQ(http_get_bytes(srv.url("/nowhere")), "moved, somewhere");
}

TEST(HttpGet, AtMostTenRedirects) {
  FakeServer srv;
  srv.route_prefix("/hop/", [&](const FakeRequest& r) {
    // substr(5) strips "/hop/" and leaves the number of hops still to go.
    int n = std::stoi(r.path.substr(5));
    return n == 0 ? FakeResponse::text("arrived") : FakeResponse::redirect("/hop/" + std::to_string(n - 1));
  });
  // /hop/10 needs exactly ten redirects. /hop/11 needs eleven, and the error names /hop/1, whose
  // redirect would have been the eleventh.
  EXPECT_EQ(http_get_bytes(srv.url("/hop/10")), "arrived");
  std::string err = error_of([&] { http_get_bytes(srv.url("/hop/11")); });
  EXPECT_TRUE(starts_with(err, "HTTP-Fehler: error following redirect for url (" + srv.url("/hop/1") + ")")) << err;
}

TEST(HttpGet, OnlyHttpAndHttpsForRequestsAndRedirects) {
  FakeServer srv;
  srv.route("/to-file", FakeResponse::redirect("file:///etc/passwd"));
  srv.route("/to-ftp", FakeResponse::redirect("ftp://127.0.0.1/x"));
  for (const char* target : {"/to-file", "/to-ftp"}) {
    std::string err = error_of([&] { http_get_bytes(srv.url(target)); });
    // A redirect to a refused scheme is reported against the URL that sent it, not against its
    // target.
    EXPECT_TRUE(starts_with(err, "HTTP-Fehler: error following redirect for url (" + srv.url(target) + ")")) << err;
  }
  struct Case {
    std::string url, error;
  };
  const std::vector<Case> cases = {
      {"file:///etc/passwd", "HTTP-Fehler: builder error for url (file:///etc/passwd): URL scheme is not allowed"},
      {"ftp://127.0.0.1/x", "HTTP-Fehler: builder error for url (ftp://127.0.0.1/x): URL scheme is not allowed"},
      {"not a url", "HTTP-Fehler: builder error for url (not a url): invalid URL"},
      {"", "HTTP-Fehler: builder error for url (): invalid URL"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of([&] { http_get_bytes(c.url); }), c.error);
}

TEST(HttpGet, TransportFailuresAreHttpErrorsWithTheUrl) {
  ShortStallWindow window;
  std::string refused = "http://127.0.0.1:" + std::to_string(testkit::closed_port()) + "/x";
  testkit::RawFaultServer reset(testkit::RawFaultServer::Mode::Reset);
  testkit::RawFaultServer hangup(testkit::RawFaultServer::Mode::CloseAfterRequest);
  testkit::RawFaultServer silent(testkit::RawFaultServer::Mode::Silent);
  FakeServer srv;
  std::string body(1000, 'x');
  FakeResponse stall = FakeResponse::bytes(body);
  stall.stall_after = 100;
  srv.route("/stall", stall);
  FakeResponse cut = FakeResponse::bytes(body);
  cut.truncate_after = 100;
  srv.route("/cut", cut);
  FakeResponse slow_start = FakeResponse::bytes("late");
  // Twice the stall window, so the headers would arrive only after the limit has ended the call.
  slow_start.delay = std::chrono::seconds(2 * ShortStallWindow::kSeconds);
  srv.route("/late", slow_start);

  struct Case {
    std::string url, prefix;
  };
  const std::vector<Case> cases = {
      {refused, "error sending request"},
      {reset.base_url() + "/x", "error sending request"},
      {hangup.base_url() + "/x", "error sending request"},
      {silent.base_url() + "/x", "error sending request"},  // ends by the low-speed limit
      {srv.url("/late"), "error sending request"},          // headers never came in time
      {srv.url("/stall"), "request or response body error"},
      {srv.url("/cut"), "request or response body error"},
  };
  // Each ends by its own limit with its own text; one that hung would hold the test until
  // ctest's time-out. They run at once, so the test waits for the stall window about once.
  std::vector<std::future<std::string>> errors;
  for (const auto& c : cases)
    errors.push_back(std::async(std::launch::async, [&c] { return error_of([&] { http_get_bytes(c.url); }); }));
  for (size_t i = 0; i < cases.size(); ++i) {
    std::string err = errors[i].get();
    // Only the prefix up to ": " is compared; the detail after it comes from the transport.
    EXPECT_TRUE(starts_with(err, "HTTP-Fehler: " + cases[i].prefix + " for url (" + cases[i].url + "): ")) << err;
  }
}

TEST(HttpGet, ConnectionsAreReusedAcrossCallsAndThreads) {
  FakeServer srv;
  srv.route("/r", FakeResponse::text("r"));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(http_get_bytes(srv.url("/r")), "r");
  (void)error_of([&] { http_get_bytes(srv.url("/missing")); });  // a failing status keeps the connection
  for (int i = 0; i < 10; ++i) http_get_bytes(srv.url("/r"));
  // All 111 calls in a row share one connection.
  EXPECT_EQ(srv.connections(), 1u);

  std::vector<std::thread> ts;
  std::atomic<int> ok{0};
  for (int t = 0; t < 8; ++t)
    ts.emplace_back([&] {
      for (int i = 0; i < 25; ++i)
        if (http_get_bytes(srv.url("/r")) == "r") ++ok;
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(ok.load(), 200);
  // Eight threads may each need a connection at once, plus the one left from the serial calls,
  // which gives at most 9.
  EXPECT_LE(srv.connections(), 9u);
}

TEST(HttpRequest, FormAndJsonBodies) {
  FakeServer srv;
  srv.route("/echo", [](const FakeRequest& r) {
    return FakeResponse::text(r.method + " " + r.header("Content-Type").value_or("-") + " " + r.body, 201);
  });
  auto form = http_post_form(srv.url("/echo"), {{"grant_type", "device code"}, {"a&b", "x=y+z/ä"}});
  EXPECT_EQ(form.status, 201);
  // Spaces become '+', and '&', '=', '+', '/' and the two UTF-8 bytes of ä are percent-encoded, in
  // names as well as values.
  EXPECT_EQ(form.body, "POST application/x-www-form-urlencoded grant_type=device+code&a%26b=x%3Dy%2Bz%2F%C3%A4");
  auto json = http_post_json(srv.url("/echo"), R"({"k":1})");
  EXPECT_EQ(json.body, R"(POST application/json {"k":1})");
  // No Expect header is sent, so the client never waits for a 100-continue before sending the
  // body.
  EXPECT_EQ(srv.requests().back().header("Expect"), std::nullopt);
  // Failing statuses come back as answers; check_status turns them into the standard error.
  srv.route("/deny", FakeResponse::json(R"({"error":"authorization_pending"})", 400));
  auto denied = http_post_form(srv.url("/deny"), {{"a", "b"}});
  EXPECT_EQ(denied.status, 400);
  EXPECT_EQ(denied.body, R"({"error":"authorization_pending"})");
  // check_status gives the same error text a failing http_get_bytes throws.
  EXPECT_EQ(error_of([&] { check_status(denied); }),
            "HTTP-Fehler: HTTP status client error (400 Bad Request) for url (" + srv.url("/deny") + ")");
}

TEST(HttpRequest, ExactHeadersSendOnlyWhatTheCallerGives) {
  FakeServer srv;
  srv.route("/x", FakeResponse::text("ok"));
  HttpRequest req;
  req.method = "POST";
  req.url = srv.url("/x");
  req.headers = {{"X-Token", "t1"}, {"x-xbl-contract-version", "1"}};
  req.body = std::string(5000, 'a');  // large enough for a 100-continue wait, were it asked for
  req.exact_headers = true;
  auto resp = http_request(req);
  EXPECT_EQ(resp.status, 200);
  auto r = srv.requests().back();
  std::set<std::string> names;
  for (auto& [k, v] : r.headers) names.insert(k);
  // With exact_headers the client adds only Host, User-Agent and Content-Length to the caller's
  // two: no Accept, Content-Type or Expect.
  EXPECT_EQ(names, (std::set<std::string>{"Content-Length", "Host", "User-Agent", "X-Token", "x-xbl-contract-version"}));
  EXPECT_EQ(r.body.size(), 5000u);
}

TEST(HttpRequest, MethodAfterRedirect) {
  FakeServer srv;
  srv.route("/see-other", FakeResponse::redirect("/echo", 303));
  srv.route("/temporary", FakeResponse::redirect("/echo", 307));
  srv.route("/found", FakeResponse::redirect("/echo", 302));
  srv.route("/echo", [](const FakeRequest& r) { return FakeResponse::text(r.method + ":" + r.body); });
  // 303 and 302 turn the POST into a GET with no body, while 307 repeats the method and the body.
  EXPECT_EQ(http_post_json(srv.url("/see-other"), "{}").body, "GET:");
  EXPECT_EQ(http_post_json(srv.url("/found"), "{}").body, "GET:");
  EXPECT_EQ(http_post_json(srv.url("/temporary"), "{}").body, "POST:{}");
}

TEST(HttpRequest, CredentialHeadersStayWithTheirHost) {
  FakeServer srv;
  // 127.0.0.1 and localhost reach the same server but are different hosts.
  std::string other = "http://localhost:" + std::to_string(srv.port());
  srv.route("/same", FakeResponse::redirect("/land"));
  srv.route("/away", FakeResponse::redirect(other + "/land"));
  srv.route("/land", [](const FakeRequest& r) { return FakeResponse::text(r.header("x-api-key").value_or("(none)")); });
  HttpRequest req;
  req.headers = {{"x-api-key", "secret"}, {"Accept", "application/json"}};
  // The name is given in upper case while the header is lower case, so the match ignores case.
  req.credential_headers = {"X-API-KEY"};
  req.url = srv.url("/same");
  EXPECT_EQ(http_request(req).body, "secret");
  req.url = srv.url("/away");
  auto resp = http_request(req);
  // The host change drops x-api-key. Accept is not named as a credential, so it still arrives.
  EXPECT_EQ(resp.body, "(none)");
  EXPECT_EQ(resp.final_url, other + "/land");
  EXPECT_EQ(srv.requests().back().header("Accept").value_or(""), "application/json");
}

TEST(HttpRequest, CancelFlagStopsATransfer) {
  FakeServer srv;
  FakeResponse stall = FakeResponse::bytes(std::string(1000, 'x'));
  stall.stall_after = 10;
  srv.route("/stall", stall);
  std::atomic<bool> cancel{false};
  // Sets the flag from another thread after 300 ms, while the transfer is stuck on the stalled
  // body.
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel = true;
  });
  HttpRequest req;
  req.url = srv.url("/stall");
  req.cancel = &cancel;
  // Ended by the cancel, not by the stall limit, which would give another error.
  try {
    http_request(req);
    ADD_FAILURE() << "no error";
  } catch (const AppError& e) {
    EXPECT_TRUE(is_cancelled_error(e)) << e.what();
  }
  canceller.join();
}

TEST(HttpStreaming, BodyArrivesInPiecesAfterTheStatusAndACallbackCanStopIt) {
  FakeServer srv;
  std::string body(300000, 'a');
  // Every seventh byte varies, so a lost, repeated or reordered chunk changes the text.
  for (size_t i = 0; i < body.size(); i += 7) body[i] = static_cast<char>('a' + i % 26);
  FakeResponse slow = FakeResponse::bytes(body);
  slow.chunked = true;
  srv.route("/stream", slow);
  srv.route("/denied", FakeResponse::with_status(401, "nope"));

  std::vector<std::string> order;
  std::string got;
  HttpRequest req;
  req.url = srv.url("/stream");
  auto resp = http_request_streaming(
      req, [&](long status, const HttpHeaders&) { order.push_back("begin " + std::to_string(status)); },
      [&](std::string_view c) {
        // "chunk" is pushed once per run of chunks, so order shows whether any chunk came before
        // the status callback.
        if (order.back() != "chunk") order.push_back("chunk");
        got.append(c);
      });
  EXPECT_EQ(resp.status, 200);
  // Streamed bytes go only to the callback, and resp.body stays empty.
  EXPECT_TRUE(resp.body.empty());
  EXPECT_EQ(order, (std::vector<std::string>{"begin 200", "chunk"}));
  EXPECT_EQ(got, body);

  // Error statuses stream too (the caller reads the error body); nothing is thrown for them.
  std::string denied;
  req.url = srv.url("/denied");
  // A null status callback is accepted, and the 401 body is delivered like any other.
  EXPECT_EQ(http_request_streaming(req, nullptr, [&](std::string_view c) { denied.append(c); }).status, 401);
  EXPECT_EQ(denied, "nope");

  struct Enough : std::exception {};
  req.url = srv.url("/stream");
  // An exception from the body callback leaves http_request_streaming as it was thrown, which lets
  // a caller stop a transfer.
  EXPECT_THROW(http_request_streaming(req, nullptr, [](std::string_view) { throw Enough(); }), Enough);
}

// A server that keeps sending a few bytes now and then holds no call for longer than one
// window of the stall limit; a slow but living one is not cut off.
TEST(HttpStall, ATricklingServerIsCutOffAndASlowOneIsNot) {
  ShortStallWindow window;
  std::vector<testkit::ByteServer::Piece> trickle{{testkit::ByteServer::head(200, "OK", "application/json")}};
  // 20 bytes every 200 ms is 1000 bytes per 10 seconds, under the 10240-byte minimum, so the call
  // fails after one window even though bytes keep coming.
  for (int i = 0; i < 200; ++i) trickle.push_back({std::string(20, 'x'), std::chrono::milliseconds(200)});
  std::vector<testkit::ByteServer::Piece> slow{{testkit::ByteServer::head(200, "OK", "application/json")}};
  // 2048 bytes every 500 ms is about 40960 bytes per 10 seconds, above the minimum, so all 24
  // pieces arrive over about 12 seconds.
  for (int i = 0; i < 24; ++i) slow.push_back({std::string(2048, 'y'), std::chrono::milliseconds(500)});
  testkit::ByteServer trickling(trickle, testkit::ByteServer::End::Close);
  testkit::ByteServer living(slow, testkit::ByteServer::End::Close);

  auto cut = std::async(std::launch::async, [&] { return error_of([&] { http_get_bytes(trickling.base_url() + "/v"); }); });
  auto whole = std::async(std::launch::async, [&] { return http_get_bytes(living.base_url() + "/v").size(); });
  EXPECT_EQ(cut.get(), "HTTP-Fehler: request or response body error for url (" + trickling.base_url() +
                           "/v): transfer stalled: fewer than 10240 bytes in 10 seconds");
  EXPECT_EQ(whole.get(), 24u * 2048u);
}

// Every answer held in memory has a ceiling: an endless body ends with a clear error instead
// of taking the launcher's memory, by every way a document is fetched.
TEST(HttpLimits, AnAnswerHeldInMemoryIsCapped) {
  FakeServer srv;
  // One byte over the cap, sent chunked so that no Content-Length lets the client reject it before
  // reading.
  FakeResponse endless = FakeResponse::bytes(std::string(kMaxDocumentBytes + 1, 'x'));
  endless.chunked = true;  // no length announced
  srv.route("/doc", endless);
  const std::string url = srv.url("/doc");
  const std::string want = "HTTP-Fehler: response body too large for url (" + url + "): more than " +
                           std::to_string(kMaxDocumentBytes) + " bytes";
  EXPECT_EQ(error_of([&] { http_get_bytes(url); }), want);
  EXPECT_EQ(error_of([&] { fetch_bytes(url); }), want);
  HttpRequest req;
  req.url = url;
  EXPECT_EQ(error_of([&] { http_request(req); }), want);
  req.method = "POST";
  req.body = "{}";
  EXPECT_EQ(error_of([&] { http_request(req); }), want);
  // The second argument lowers the cap for this call, and the error names that limit.
  EXPECT_EQ(error_of([&] { fetch_bytes(url, 1000); }),
            "HTTP-Fehler: response body too large for url (" + url + "): more than 1000 bytes");
}
