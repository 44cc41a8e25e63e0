/*
 * Tests RequestGroup, which runs several GroupRequests together and hands each GroupResult to its
 * own callback while run() is going. memory_get builds a request whose body stays in the response;
 * file_get sends the body to a file in the destination's directory and can ask for a sha1 check.
 * The tests drive a fake server to check that requests overlap, that one failure reaches only its
 * own callback, and that callbacks can add delayed follow-ups timed on base::TestClock. They also
 * check that credential headers are dropped on a redirect to another host, and that a throwing
 * callback ends run() with no part file left.
 */
#include "util/http_group.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/clock.h"
#include "kit/fake_server.h"
#include "kit/in_flight.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "util/digest.h"

using namespace quor;
using namespace quor::util;
using testkit::FakeResponse;
using testkit::FakeServer;
namespace fs = std::filesystem;

namespace {

// Only the URL is set and there is no dest, so the answer stays in memory and is read from
// r.response.body.
GroupRequest memory_get(const std::string& url) {
  GroupRequest r;
  r.request.url = url;
  return r;
}

// Setting dest makes the result an unkept file. An empty sha1 leaves expected unset, so no digest
// is checked, as in the dropped case.
GroupRequest file_get(const std::string& url, const fs::path& dest, const std::string& sha1 = "") {
  GroupRequest r;
  r.request.url = url;
  r.dest = dest;
  if (!sha1.empty()) r.expected = std::make_pair(std::string("sha1"), sha1);
  return r;
}

// Rethrows the stored exception_ptr to get its what() text for substring checks. A result without
// an error gives "". Only std::exception subclasses are caught.
std::string error_text(const GroupResult& r) {
  if (!r.error) return "";
  try {
    std::rethrow_exception(r.error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(RequestGroup, KeepsSeveralRequestsInFlight) {
  FakeServer srv;
  // Each request is held for 150 ms while InFlight records the peak number of handlers running at
  // once; the hold is what gives the requests time to overlap.
  testkit::InFlight count(std::chrono::milliseconds(150));
  srv.route_prefix("/slow/", count.counting([](const testkit::FakeRequest& r) { return FakeResponse::text(r.path); }));
  RequestGroup group(16);
  std::map<int, std::string> bodies;
  for (int i = 0; i < 12; ++i)
    group.add(memory_get(srv.url("/slow/" + std::to_string(i))), [&bodies, i](GroupResult r) {
      EXPECT_FALSE(r.error) << error_text(r);
      bodies[i] = r.response.body;
    });
  group.run();
  ASSERT_EQ(bodies.size(), 12u);
  EXPECT_EQ(bodies[7], "/slow/7");
  // A serial run would peak at 1, so a peak of at least 4 of the 12 held handlers shows overlap.
  EXPECT_GE(count.most(), 4) << "the requests went out side by side, not one after another";
}

// Each failure reaches its own callback with its own error; the others complete.
TEST(RequestGroup, FailureEndsOnlyItsOwnRequest) {
  FakeServer srv;
  testkit::TempDir dir;
  srv.route("/ok", FakeResponse::text("fine"));
  srv.route("/jar", FakeResponse::bytes("jar bytes"));
  srv.route("/gone", FakeResponse::with_status(404));
  // closed_port gives a port with no listener, so this connection is refused.
  const std::string closed = "http://127.0.0.1:" + std::to_string(testkit::closed_port());
  struct Case {
    std::string name;
    GroupRequest req;
    std::string error;  // a part of the expected error text; empty for success
  };
  std::vector<Case> cases = {
      {"memory", memory_get(srv.url("/ok")), ""},
      {"status", memory_get(srv.url("/gone")), "404 Not Found"},
      {"refused", memory_get(closed + "/x"), "error sending request"},
      {"file", file_get(srv.url("/jar"), dir.path() / "good.jar", sha1_hex("jar bytes")), ""},
      {"dropped", file_get(srv.url("/jar"), dir.path() / "dropped.jar"), ""},
      {"digest", file_get(srv.url("/jar"), dir.path() / "bad.jar", std::string(40, '0')), "erwartet"},
      {"scheme", memory_get("file:///etc/passwd"), "builder error"},
  };
  // Index 2 is the refused case; with retry off it fails at once instead of waiting out retries.
  cases[2].req.retry = false;  // no backoff for the refused connection
  RequestGroup group;
  std::map<std::string, GroupResult> results;
  // Each callback moves its result into the map, so the open file in a GroupResult lives as long
  // as its map entry.
  for (auto& c : cases) group.add(c.req, [&results, name = c.name](GroupResult r) { results[name] = std::move(r); });
  group.run();
  for (const auto& c : cases) {
    ASSERT_TRUE(results.count(c.name)) << c.name;
    if (c.error.empty())
      EXPECT_FALSE(results[c.name].error) << c.name << ": " << error_text(results[c.name]);
    else
      EXPECT_NE(error_text(results[c.name]).find(c.error), std::string::npos) << c.name << ": " << error_text(results[c.name]);
  }
  EXPECT_EQ(results["memory"].response.body, "fine");
  EXPECT_EQ(results["status"].response.status, 404);
  // A verified file comes unkept, beside its destination: the caller places it, or lets it go.
  auto& file = results["file"].file;
  ASSERT_TRUE(file.is_open());
  EXPECT_EQ(file.path().parent_path(), dir.path());
  EXPECT_FALSE(fs::exists(dir.path() / "good.jar"));
  // keep gives a falsy value when it places the file; afterwards good.jar holds the downloaded
  // bytes.
  EXPECT_FALSE(file.keep(dir.path() / "good.jar"));
  EXPECT_EQ(testkit::slurp(dir.path() / "good.jar"), "jar bytes");
  // A digest mismatch leaves the result without an open file.
  EXPECT_FALSE(results["digest"].file.is_open());
  // Erasing the dropped result destroys its unkept file, so only the kept good.jar is left in the
  // listing.
  results.erase("dropped");
  EXPECT_EQ(testkit::listing(dir.path()), (std::vector<std::string>{"good.jar"})) << "no part file, no bad copy";
}

// A callback queues the next step; a delayed one waits on the core's clock.
TEST(RequestGroup, CallbacksQueueFollowUpsWithTheirDelay) {
  FakeServer srv;
  srv.route("/first", FakeResponse::text("/second"));
  srv.route("/second", FakeResponse::text("done"));
  base::TestClock clock;
  RequestGroup group;
  std::string last;
  // The follow-up is added from inside a callback, with the first body as its path, and run()
  // still waits for it to finish.
  group.add(memory_get(srv.url("/first")), [&](GroupResult r) {
    group.add(
        memory_get(srv.url(r.response.body)), [&](GroupResult r2) { last = r2.response.body; },
        std::chrono::milliseconds(700));
  });
  group.run();
  EXPECT_EQ(last, "done");
  // The 700 ms delay shows up as time waited on the test clock.
  EXPECT_EQ(clock.waited(), std::chrono::milliseconds(700));
}

// A request that names its credential headers keeps them only on its own host.
TEST(RequestGroup, CredentialStaysWithItsHost) {
  FakeServer api, other;
  other.route("/file", FakeResponse::text("elsewhere"));
  api.route("/hop", FakeResponse::redirect("/there"));
  api.route("/there", FakeResponse::redirect(other.url("/file")));
  GroupRequest req = memory_get(api.url("/hop"));
  req.request.headers = {{"x-api-key", "secret"}};
  req.request.credential_headers = {"x-api-key"};
  RequestGroup group;
  std::string body;
  group.add(req, [&](GroupResult r) { body = r.response.body; });
  group.run();
  EXPECT_EQ(body, "elsewhere");
  // api saw /hop and /there, both with the key. The redirect to the other server carried no key.
  ASSERT_EQ(api.requests().size(), 2u);
  for (const auto& r : api.requests()) EXPECT_EQ(r.header("x-api-key"), "secret") << r.path;
  ASSERT_EQ(other.requests().size(), 1u);
  EXPECT_FALSE(other.requests()[0].header("x-api-key"));
}

TEST(RequestGroup, CallbackFailureEndsTheRunAndLeavesNoPartFile) {
  FakeServer srv;
  testkit::TempDir dir;
  srv.route("/fail", FakeResponse::text("x"));
  // A 1 MiB body sent after 300 ms keeps the file download in flight when the other callback
  // throws.
  auto slow = FakeResponse::bytes(std::string(1 << 20, 'a'));
  slow.delay = std::chrono::milliseconds(300);
  srv.route("/slow", slow);
  RequestGroup group;
  bool slow_done = false;
  group.add(file_get(srv.url("/slow"), dir.path() / "slow.bin"), [&](GroupResult) { slow_done = true; });
  group.add(memory_get(srv.url("/fail")), [](GroupResult) { throw AppError::other("stop"); });
  // The callback's own error comes out of run(). The slow request's callback never runs, and its
  // part file is gone.
  EXPECT_EQ(testkit::error_of([&] { group.run(); }), "stop");
  EXPECT_FALSE(slow_done);
  EXPECT_TRUE(testkit::listing(dir.path()).empty());
}

}  // namespace
