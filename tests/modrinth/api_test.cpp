/*
 * Checks the Modrinth API calls against the fake server. search is expected to send query, facets,
 * index and limit, in that order, built from its three arguments. fetch_project_versions adds a
 * loaders or game_versions filter only when the case calls for one. project hands back the body as
 * it came and keeps any id inside one path segment. Each test routes canned JSON, calls the
 * function and reads back the logged requests. Decoding and HTTP failures come back as exception
 * messages, which error_of returns for comparison.
 */
#include "modrinth/api.h"

#include <gtest/gtest.h>

#include "fake_modrinth.h"
#include "kit/scoped.h"

namespace quor::modrinth {
namespace {
using testkit::error_of;
using testkit::FakeResponse;

// A hit carrying every field the search record needs; the end of the first test routes a hit with
// only project_id to show decoding fails.
const char* kHit = R"({"project_id":"p","slug":"s","title":"t","description":"d","author":"a","downloads":5,"follows":2})";

TEST(ModrinthApi, SearchSendsTheFacetsText) {
  fake::FakeModrinth mr;
  // All four cases share this one answer, so total_hits 1234 only proves the answer was decoded,
  // not that it matched the query.
  mr.srv.route("/v2/search", FakeResponse::json(std::string(R"({"hits":[)") + kHit + R"(],"total_hits":1234})"));
  struct Case {
    const char* query;
    const char* loader;
    const char* version;
    // Expected facets: project_type:mod comes first. A categories entry follows unless the loader
    // is empty or exactly "vanilla"; the "Vanilla" case keeps it, so that comparison is
    // case-sensitive. A versions entry is added when a version is given.
    const char* facets;
  } cases[] = {
      {"sodium", "fabric", "1.21.1", R"([["project_type:mod"],["categories:fabric"],["versions:1.21.1"]])"},
      {"", "vanilla", "", R"([["project_type:mod"]])"},
      {"two words", "Vanilla", "", R"([["project_type:mod"],["categories:Vanilla"]])"},
      {"x&y=z", "", "1.20.1", R"([["project_type:mod"],["versions:1.20.1"]])"},
  };
  for (const auto& c : cases) {
    // Clearing the log each round lets requests_to see only this case's request, so the size check
    // of 1 holds.
    mr.srv.clear_log();
    auto r = search(c.query, c.loader, c.version);
    EXPECT_EQ(r.total_hits, 1234u);
    auto reqs = mr.srv.requests_to("/v2/search");
    ASSERT_EQ(reqs.size(), 1u);
    // "x&y=z" comes back whole, so the reserved characters were encoded instead of splitting the
    // parameter.
    EXPECT_EQ(reqs[0].param("query"), std::optional<std::string>(c.query)) << c.query;
    EXPECT_EQ(reqs[0].param("facets"), std::optional<std::string>(c.facets)) << c.query;
    EXPECT_EQ(reqs[0].param("index"), "downloads");
    EXPECT_EQ(reqs[0].param("limit"), "30");
    EXPECT_EQ(reqs[0].query.rfind("query=", 0), 0u);  // parameters in their fixed order
  }
  mr.srv.route("/v2/search", FakeResponse::json(R"({"hits":[{"project_id":"p"}],"total_hits":1})"));
  // The record with only project_id fails as a missing slug, and the message carries the HTTP
  // layer's prefix.
  EXPECT_EQ(error_of([] { search("", "", ""); }), "HTTP-Fehler: error decoding response body: missing field `slug`");
}

TEST(ModrinthApi, VersionsFiltersAndFailures) {
  fake::FakeModrinth mr;
  auto v = mr.version("v1", "p", {{"a.jar", "a"}});
  mr.project_versions("p", {v});
  mr.srv.route("/v2/project/empty/version", FakeResponse::json("[]"));
  struct Case {
    const char* loader;
    const char* version;
    // nullopt means the parameter must be absent altogether, not sent empty.
    std::optional<std::string> loaders, game_versions;
  } cases[] = {
      {"fabric", "1.21.1", R"(["fabric"])", R"(["1.21.1"])"},
      {"", "1.20.1", std::nullopt, R"(["1.20.1"])"},
      {"quilt", "", R"(["quilt"])", std::nullopt},
      {"vanilla", "", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    mr.srv.clear_log();
    // The fake serves the same one-version list whatever the filters, so this count only shows the
    // list was decoded.
    EXPECT_EQ(fetch_project_versions("p", c.loader, c.version).size(), 1u);
    auto req = mr.srv.requests_to("/v2/project/p/version").at(0);
    EXPECT_EQ(req.param("loaders"), c.loaders) << c.loader;
    EXPECT_EQ(req.param("game_versions"), c.game_versions) << c.loader;
    // When both filters are sent, loaders precedes game_versions in the query string.
    if (c.loaders && c.game_versions) EXPECT_LT(req.query.find("loaders"), req.query.find("game_versions"));
  }
  EXPECT_TRUE(fetch_project_versions("empty", "", "").empty());
  // "unknown" has no route, so the fake answers 404 and the error starts with the client-error
  // text.
  EXPECT_EQ(error_of([] { fetch_project_versions("unknown", "", ""); }).rfind("HTTP-Fehler: HTTP status client error (404", 0),
            0u);
}

TEST(ModrinthApi, ProjectPassesThroughAndIdsStayOneSegment) {
  fake::FakeModrinth mr;
  const char* body = R"({"slug":"sodium","gallery":[{"url":"u","title":"t"}],"body":"# Hi","unknown":{"x":1}})";
  mr.srv.route("/v2/project/sodium", FakeResponse::json(body));
  // Unknown fields and the original key order survive, since the compact form equals the body byte
  // for byte.
  EXPECT_EQ(to_compact(project("sodium")), body);
  EXPECT_EQ(path_segment("a b/../c?d#e"), "a%20b%2F..%2Fc%3Fd%23e");
  // Dot-only ids are encoded in full, so they cannot act as "." or ".." path steps.
  EXPECT_EQ(path_segment(".."), "%2E%2E");
  EXPECT_EQ(path_segment("."), "%2E");
  // An id that tries to climb reaches the service as one (unknown) project, not /v2/search.
  mr.srv.route("/v2/search", FakeResponse::json("{}"));
  EXPECT_NE(error_of([] { project("../search"); }), "");
  EXPECT_EQ(mr.count("/v2/search"), 0u);
  EXPECT_EQ(mr.count("/v2/project/../search"), 1u);
  // An answer nested 100,000 deep is refused while it is read, not followed down.
  mr.srv.route("/v2/project/deep", FakeResponse::json(std::string(100000, '[') + std::string(100000, ']')));
  // The parser stops at column 513, the first bracket past a 512-level limit.
  EXPECT_EQ(error_of([] { project("deep"); }),
            "HTTP-Fehler: error decoding response body: parse error at line 1, column 513: nesting deeper than 512 "
            "levels");
}

}  // namespace
}  // namespace quor::modrinth
