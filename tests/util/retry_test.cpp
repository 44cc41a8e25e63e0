// Retries and per-host concurrency of the download group against the loopback fake: which
// failures are tried again, how often, how long it waits, and what text the last one leaves.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <thread>

#include "base/clock.h"
#include "kit/fake_server.h"
#include "kit/h2_server.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "util/digest.h"
#include "util/http.h"

using namespace quor;
using namespace quor::util;
using testkit::error_of;
using testkit::FakeRequest;
using testkit::FakeResponse;
using testkit::FakeServer;
using testkit::ScopedEnv;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kRetriedBody(4096, 'b');

FakeResponse ok() { return FakeResponse::bytes(kRetriedBody); }
FakeResponse dropped() {
  FakeResponse r = ok();
  r.truncate_after = 100;  // the connection ends mid-body
  return r;
}
FakeResponse stalled() {
  FakeResponse r = ok();
  r.stall_after = 100;
  return r;
}
FakeResponse busy(int status, const char* retry_after = nullptr) {
  FakeResponse r = FakeResponse::with_status(status, "busy");
  if (retry_after) r.with_header("Retry-After", retry_after);
  return r;
}

struct Case {
  const char* what;
  std::vector<FakeResponse> answers;  // one per attempt, the last repeats
  bool wrong_digest_first = false;
  size_t attempts;
  std::string error;  // empty: the download succeeds
};

}  // namespace

TEST(Retries, TransientFailuresAreTriedAgainAndTheLastTextStays) {
  base::TestClock clock;
  ScopedEnv stall("QUOR_HTTP_STALL_SECS", "1");
  FakeServer srv;
  const std::string url = srv.url("/obj");
  const Case cases[] = {
      {"dropped once", {dropped(), ok()}, false, 2, ""},
      {"stalled once", {stalled(), ok()}, false, 2, ""},
      {"503 then fine", {busy(503, "0"), ok()}, false, 2, ""},
      {"429 twice then fine", {busy(429), busy(429), ok()}, false, 3, ""},
      {"always 503", {busy(503)}, false, 4, "HTTP-Fehler: HTTP status server error (503 Service Unavailable) for url (" + url + ")"},
      {"always dropped", {dropped()}, false, 4, "HTTP-Fehler: request or response body error for url (" + url + ")"},
      {"404 is final", {busy(404)}, false, 1, "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + url + ")"},
  };
  for (const auto& c : cases) {
    testkit::TempDir dir;
    srv.clear_log();
    srv.script("/obj", c.answers);
    const fs::path dest = dir.path() / "obj.bin";
    std::string err = error_of([&] {
      download_many({DownloadJob{url, dest, std::make_pair(std::string("sha1"), sha1_hex(kRetriedBody))}});
    });
    if (c.error.empty()) {
      EXPECT_EQ(err, "") << c.what;
      EXPECT_EQ(testkit::slurp(dest), kRetriedBody) << c.what;
    } else {
      EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.what << ": " << err;
      EXPECT_FALSE(fs::exists(dest)) << c.what;
    }
    EXPECT_EQ(srv.requests_to("/obj").size(), c.attempts) << c.what;
    size_t left = std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
    EXPECT_EQ(left, c.error.empty() ? 1u : 0u) << c.what << ": a temporary file was left";
  }
}

TEST(Retries, DigestMismatchIsFetchedOnceMoreOnANewConnection) {
  base::TestClock clock;
  FakeServer srv;
  testkit::TempDir dir;
  const auto expected = std::make_pair(std::string("sha1"), sha1_hex(kRetriedBody));
  // A bad copy once, then the right one.
  srv.script("/flaky", {FakeResponse::bytes("a bad copy"), ok()});
  download_many({DownloadJob{srv.url("/flaky"), dir.path() / "a", expected}});
  auto reqs = srv.requests_to("/flaky");
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_NE(reqs[0].remote, reqs[1].remote);
  EXPECT_EQ(testkit::slurp(dir.path() / "a"), kRetriedBody);

  // Always a bad copy: one retry, then the mismatch of the last attempt.
  srv.route("/bad", FakeResponse::bytes("a bad copy"));
  std::string err = error_of([&] { download_many({DownloadJob{srv.url("/bad"), dir.path() / "b", expected}}); });
  EXPECT_EQ(err, "Hash-Verifikation fehlgeschlagen fuer " + (dir.path() / "b").string() + " (erwartet " + expected.second +
                     ", erhalten " + sha1_hex("a bad copy") + ")");
  EXPECT_EQ(srv.requests_to("/bad").size(), 2u);
}

TEST(Retries, BackoffsGrowAndRetryAfterIsWaitedOutUpToAMinute) {
  FakeServer srv;
  struct Case {
    const char* what;
    std::vector<FakeResponse> answers;
    std::chrono::milliseconds waited;
  } cases[] = {
      {"backoff doubles", {busy(503), busy(503), busy(503), ok()}, 500ms + 1000ms + 2000ms},
      {"a longer Retry-After wins", {busy(503, "3"), ok()}, 3000ms},
      {"a shorter one does not", {busy(503, "0"), ok()}, 500ms},
      {"cut to a minute", {busy(429, "3600"), ok()}, 60000ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    base::TestClock clock;
    srv.script("/later", c.answers);
    EXPECT_EQ(fetch_bytes(srv.url("/later")), kRetriedBody);
    EXPECT_EQ(clock.waited(), c.waited);
  }
}

// ---- one streamed download ------------------------------------------------------------

TEST(StreamedRetries, FollowTheRulesOfTheGroupAndLeaveDestWholeOrUntouched) {
  base::TestClock clock;
  ScopedEnv stall("QUOR_HTTP_STALL_SECS", "1");
  FakeServer srv;
  testkit::TempDir dir;
  const std::string url = srv.url("/jre");
  const fs::path dest = dir.path() / "jre.tar.gz";
  const auto expected = std::make_pair(std::string("sha1"), sha1_hex(kRetriedBody));
  const FakeResponse bad_copy = FakeResponse::bytes("a bad copy");
  struct StreamCase {
    const char* what;
    std::vector<FakeResponse> answers;  // one per attempt, the last repeats
    size_t attempts;
    std::string error;            // prefix; empty: the download succeeds
    bool new_connection = false;  // the last try came on a connection of its own
    std::chrono::milliseconds at_least{0};
  };
  const StreamCase cases[] = {
      {"dropped once", {dropped(), ok()}, 2, ""},
      {"stalled once", {stalled(), ok()}, 2, ""},
      {"503 asking for a second", {busy(503, "1"), ok()}, 2, "", false, 1000ms},
      {"always 500", {busy(500)}, 4, "HTTP-Fehler: HTTP status server error (500 Internal Server Error) for url (" + url + ")"},
      {"404 is final", {busy(404)}, 1, "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + url + ")"},
      {"bad copy once", {bad_copy, ok()}, 2, "", true},
      {"always a bad copy",
       {bad_copy},
       2,
       "Hash-Verifikation fehlgeschlagen fuer " + dest.string() + " (erwartet " + expected.second + ", erhalten " +
           sha1_hex("a bad copy") + ")",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::spit(dest, "old");
    srv.clear_log();
    srv.script("/jre", c.answers);
    StreamOptions opts;
    bool within_total = true;
    uint64_t last = 0;
    opts.progress = [&](uint64_t done, std::optional<uint64_t> total) {
      within_total = within_total && (!total || done <= *total);
      last = done;
    };
    const auto waited_before = clock.waited();
    std::string err = error_of([&] { download_file_streaming(url, dest, expected, opts); });
    EXPECT_GE(clock.waited() - waited_before, c.at_least);
    if (c.error.empty()) {
      EXPECT_EQ(err, "");
      EXPECT_EQ(testkit::slurp(dest), kRetriedBody);
      EXPECT_EQ(last, kRetriedBody.size());
    } else {
      EXPECT_EQ(err.rfind(c.error, 0), 0u) << err;
      EXPECT_EQ(testkit::slurp(dest), "old");
    }
    EXPECT_TRUE(within_total) << "progress counted past the total";
    auto reqs = srv.requests_to("/jre");
    ASSERT_EQ(reqs.size(), c.attempts);
    if (c.new_connection) {
      EXPECT_NE(reqs[reqs.size() - 2].remote, reqs.back().remote);
    }
    EXPECT_EQ(testkit::listing(dir.path()), std::vector<std::string>{"jre.tar.gz"}) << "a temporary file was left";
  }
}

// On the real clock: the cancel has to reach a wait that is really going on.
TEST(StreamedRetries, CancelEndsTheWaitBetweenTries) {
  FakeServer srv;
  testkit::TempDir dir;
  srv.route("/jre", busy(503, "30"));  // the next try would come half a minute later
  const fs::path dest = dir.path() / "jre.tar.gz";
  testkit::spit(dest, "old");
  std::atomic<bool> cancel{false};
  StreamOptions opts;
  opts.cancel = &cancel;
  std::thread canceller([&] {
    while (srv.request_count() == 0) std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(100ms);  // the 503 is back and the wait has begun
    cancel = true;
  });
  std::string err = error_of([&] { download_file_streaming(srv.url("/jre"), dest, std::nullopt, opts); });
  canceller.join();
  // Had the half-minute wait run out instead, a second request would have gone out.
  EXPECT_EQ(err, "Abgebrochen");
  EXPECT_EQ(srv.request_count(), 1u);
  EXPECT_EQ(testkit::slurp(dest), "old");
  EXPECT_EQ(testkit::listing(dir.path()), std::vector<std::string>{"jre.tar.gz"});
}

// ---- per-host concurrency -------------------------------------------------------------

namespace {
// Counts the requests the fake is answering at once, as each one arrives.
struct InFlight {
  std::mutex mu;
  int now = 0;
  std::vector<int> at_arrival;
  FakeResponse answer(FakeResponse r, std::chrono::milliseconds hold) {
    {
      std::lock_guard lk(mu);
      at_arrival.push_back(++now);
    }
    std::this_thread::sleep_for(hold);
    std::lock_guard lk(mu);
    --now;
    return r;
  }
  // The most requests in flight that requests number `from` to `to` (0-based, `to` not
  // included) met on arrival.
  int peak(size_t from = 0, size_t to = SIZE_MAX) {
    std::lock_guard lk(mu);
    int p = 0;
    for (size_t i = from; i < std::min(to, at_arrival.size()); ++i) p = std::max(p, at_arrival[i]);
    return p;
  }
};

std::vector<DownloadJob> jobs_for(const FakeServer& srv, const fs::path& dir, int n) {
  std::vector<DownloadJob> jobs;
  for (int i = 0; i < n; ++i) jobs.push_back({srv.url("/o/" + std::to_string(i)), dir / std::to_string(i), std::nullopt});
  return jobs;
}
}  // namespace

TEST(HostConcurrency, Http11StartsAtEightAndGrowsToSixteenConnections) {
  // Before the server: its handlers may still be answering when the call returns, and the
  // server's end waits for them, so what they count must outlive it.
  InFlight seen;
  FakeServer srv;
  srv.route_prefix("/o/", [&](const FakeRequest&) { return seen.answer(FakeResponse::bytes("x"), 50ms); });
  testkit::TempDir dir;
  download_many(jobs_for(srv, dir.path(), 300));
  // The ninth request can only come once an answer is back.
  EXPECT_LE(seen.peak(0, 9), 8);
  // Past eight, but never past sixteen: how close to sixteen the overlap gets depends on how
  // quickly a loaded machine schedules the client's next request.
  EXPECT_GT(seen.peak(), 8);
  EXPECT_LE(seen.peak(), 16);
  EXPECT_LE(srv.connections(), 16u);
  EXPECT_GT(srv.connections(), 8u);
}

TEST(HostConcurrency, BusyAnswersShrinkWhatTheHostGets) {
  base::TestClock clock;
  // Before the server: its handlers may still be answering when the call returns, and the
  // server's end waits for them, so what they count must outlive it.
  InFlight seen;
  FakeServer srv;
  srv.route_prefix("/o/", [&](const FakeRequest&) { return seen.answer(busy(503, "0"), 20ms); });
  testkit::TempDir dir;
  EXPECT_NE(error_of([&] { download_many(jobs_for(srv, dir.path(), 40)); }), "");
  // A host that only refuses never gets more than it started with; once the first refusal is
  // back it gets half of that or less, however the answers and the retries interleave.
  EXPECT_LE(seen.peak(), 8);
  EXPECT_LE(seen.peak(8), 4);
  EXPECT_GT(srv.request_count(), 8u);
}

TEST(HostConcurrency, ConnectionsOutliveOneCallInsideASession) {
  FakeServer srv;
  srv.route_prefix("/o/", [](const FakeRequest&) { return FakeResponse::bytes("x"); });
  testkit::TempDir dir;
  {
    DownloadSession session;
    download_many(jobs_for(srv, dir.path() / "a", 1));
    EXPECT_EQ(fetch_bytes(srv.url("/o/x")), "x");
    fetch_file(srv.url("/o/y"), dir.path() / "y", std::nullopt);
  }
  EXPECT_EQ(srv.request_count(), 3u);
  EXPECT_EQ(srv.connections(), 1u);
}

TEST(HostConcurrency, Http2CarriesManyStreamsOnOneConnection) {
  testkit::H2Server srv([](const std::string& path) { return "body of " + path; }, 100ms);
  set_ca_file(srv.ca_file());
  testkit::TempDir dir;
  auto jobs = std::vector<DownloadJob>();
  for (int i = 0; i < 200; ++i)
    jobs.push_back({srv.url("/o/" + std::to_string(i)), dir.path() / std::to_string(i),
                    std::make_pair(std::string("sha1"), sha1_hex("body of /o/" + std::to_string(i)))});
  download_many(jobs);
  set_ca_file("");
  EXPECT_EQ(testkit::slurp(dir.path() / "199"), "body of /o/199");
  EXPECT_EQ(srv.requests(), 200u);
  EXPECT_EQ(srv.connections(), 1u);
  EXPECT_GE(srv.peak_streams(), 32u);
  EXPECT_LE(srv.peak_streams(), 64u);
}
