// The fake server's contract that other modules' tests build on.
#include <gtest/gtest.h>

#include "kit/fake_server.h"
#include "util/http.h"

using namespace quor;
using testkit::FakeRequest;
using testkit::FakeResponse;
using testkit::FakeServer;

TEST(FakeServerKit, ScriptsRoutesAndLog) {
  FakeServer srv;
  srv.script("/poll", {FakeResponse::json(R"({"error":"authorization_pending"})", 400),
                       FakeResponse::json(R"({"error":"authorization_pending"})", 400), FakeResponse::json(R"({"ok":1})")});
  srv.route_prefix("/v2/", [](const FakeRequest& r) { return FakeResponse::text("prefix " + r.path); });
  // Both prefixes match "/v2/project/x", and the longer one answers, while "/v2/search" matches
  // only "/v2/". The query parameter comes back percent-decoded, so "a%20b" gives "a b".
  srv.route_prefix("/v2/project/",
                   [](const FakeRequest& r) { return FakeResponse::text("longer " + r.param("q").value_or("")); });
  srv.route("/only-post", FakeResponse::text("posted"), "POST");

  std::vector<long> statuses;
  for (int i = 0; i < 4; ++i) statuses.push_back(util::http_post_form(srv.url("/poll"), {{"code", "c"}}).status);
  EXPECT_EQ(statuses, (std::vector<long>{400, 400, 200, 200}));  // the last answer repeats
  EXPECT_EQ(util::http_get_bytes(srv.url("/v2/search")), "prefix /v2/search");
  EXPECT_EQ(util::http_get_bytes(srv.url("/v2/project/x?q=a%20b&z=1")), "longer a b");
  EXPECT_EQ(util::http_post_json(srv.url("/only-post"), "{}").body, "posted");
  util::HttpRequest get;
  get.url = srv.url("/only-post");
  // A plain GET to a route registered for POST alone gets a 404.
  EXPECT_EQ(util::http_request(get).status, 404);

  auto polls = srv.requests_to("/poll");
  ASSERT_EQ(polls.size(), 4u);
  EXPECT_EQ(polls[0].method, "POST");
  EXPECT_EQ(polls[0].body, "code=c");
  auto log = srv.requests();
  // The eight requests are four polls, two under "/v2/", one POST and one GET. Index 5 is the
  // "/v2/project/" request, and its query is logged still encoded.
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[5].query, "q=a%20b&z=1");
  // Every request above went over one single connection to the fake.
  EXPECT_EQ(srv.connections(), 1u);
}
