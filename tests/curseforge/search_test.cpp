/*
 * Tests curseforge_search and its helpers against FakeCurseForge. project_number picks a project
 * number out of free text, and cf_mod_to_hit turns a CfMod into a Modrinth-style search hit.
 * curseforge_search either looks a project up directly under /mods/<number> or runs a /mods/search
 * text query. The Search fixture sets an API key and a temporary home, runs the search through
 * fake::run, and keeps the response in result while search returns the error text. Direct lookups
 * pass their errors through, while text searches retry with recorded waits and then report one
 * fixed message.
 */
#include "curseforge/search.h"

#include <gtest/gtest.h>

#include "fake_curseforge.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"

namespace quor::curseforge {
namespace {
using fake::FakeCurseForge;
using fake::run;
using testkit::error_of;
using testkit::FakeResponse;

TEST(CurseforgeSearch, ProjectNumberIsTheLongestRunOfFourOrMore) {
  struct Case {
    const char* query;
    std::optional<std::string> number;
  };
  // The longest run of four or more ASCII digits wins, and the first run wins a tie ("1234 5678"
  // gives "1234"). Leading zeros are kept and digits inside words count, but "1.20.1" has no run
  // long enough and non-ASCII digits do not count.
  const Case cases[] = {
      {"jei 2024", "2024"}, {"1.20.1 sodium", std::nullopt}, {"12 345678 9999", "345678"}, {"1234 5678", "1234"},
      {"0123", "0123"},     {"123", std::nullopt},           {"", std::nullopt},           {"mod-00001x", "00001"},
      {"٣٣٣٣ 4444", "4444"}};
  for (const auto& c : cases) EXPECT_EQ(project_number(c.query), c.number) << c.query;
}

TEST(CurseforgeSearch, ModBecomesHit) {
  CfMod m;
  m.id = -42;
  m.name = "Title";
  m.slug = "slug";
  m.summary = "Sum";
  m.downloadCount = 2.5;
  m.thumbsUpCount = 7;
  // Empty author names are skipped and the rest are joined with ", ", giving "Alice, Bob". An
  // empty category is kept, and an empty logo url becomes a null icon_url.
  m.authors = {{""}, {"Alice"}, {"Bob"}};
  m.categories = {{"Tech"}, {""}};
  m.logo = CfLogo{""};
  EXPECT_EQ(modrinth::serialize_search_response({{cf_mod_to_hit(m)}, 1}),
            R"({"hits":[{"project_id":"-42","slug":"slug","title":"Title","description":"Sum","author":"Alice, Bob",)"
            R"("downloads":2,"follows":7,"icon_url":null,"categories":["Tech",""],"versions":[],"project_type":"mod"}],)"
            R"("total_hits":1})");
  struct Count {
    double in;
    uint64_t out;
  };
  // Download counts are truncated toward zero and held within the u64 range: -5 and 0.99 give 0,
  // and 1e30 stops at UINT64_MAX.
  for (auto c : {Count{-5, 0}, Count{0.99, 0}, Count{12345.0, 12345}, Count{1e30, UINT64_MAX}}) {
    m.downloadCount = c.in;
    EXPECT_EQ(cf_mod_to_hit(m).downloads, c.out) << c.in;
  }
  m.logo = CfLogo{"https://x/logo.png"};
  m.authors.clear();
  auto h = cf_mod_to_hit(m);
  EXPECT_EQ(h.icon_url, "https://x/logo.png");
  EXPECT_EQ(h.author, "");
}

class Search : public ::testing::Test {
 protected:
  void SetUp() override { fake::set_key("key"); }
  std::string search(const std::string& q, const std::string& loader = "forge", const std::string& v = "1.20.1") {
    // error_of gives empty text when nothing is thrown. On a throw the assignment never happens,
    // so result keeps the value from an earlier call.
    return error_of([&] { result = run(curseforge_search(q, loader, v)); });
  }
  testkit::TempHome home;
  FakeCurseForge cf;
  fake::RecordingClock clock;
  modrinth::SearchResponse result;
};

TEST_F(Search, DirectLookUpIgnoresLoaderAndVersion) {
  // The answer is registered without the /v1 prefix that the request target below carries. The
  // lookup path keeps the leading zero of 0123.
  cf.answer("/mods/0123", {{"id", 123}, {"name", "Old"}});
  // A project number in the query leads to the direct lookup, so the fabric loader and version
  // 1.7.10 never reach the request.
  EXPECT_EQ(search("mod 0123", "fabric", "1.7.10"), "");
  ASSERT_EQ(result.hits.size(), 1u);
  EXPECT_EQ(result.total_hits, 1u);
  EXPECT_EQ(result.hits[0].title, "Old");
  auto req = cf.api.requests().at(0);
  EXPECT_EQ(req.target, "/v1/mods/0123");
  EXPECT_EQ(req.header("x-api-key"), "key");
}

TEST_F(Search, DirectLookUpFailuresAreReported) {
  cf.api.route("/v1/mods/9999", FakeResponse::with_status(404));
  // The lookup error carries the status and full url, and only one request is made, so the direct
  // path does not retry.
  EXPECT_EQ(search("9999"),
            "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + cf.api.url("/v1/mods/9999") + ")");
  EXPECT_EQ(cf.api.request_count(), 1u);
  cf.answer("/mods/8888", "text");
  // A data value that is not an object fails decoding with the record's type name.
  EXPECT_NE(search("8888").find("expected struct CfMod"), std::string::npos);
  cf.api.route("/v1/mods/7777", FakeResponse::json(R"("text")"));
  auto err = search("7777");
  // A bare string instead of the wrapper object fails while the response body is decoded, so the
  // message gets the HTTP error prefix and names CfModResp.
  EXPECT_EQ(err.rfind("HTTP-Fehler: error decoding response body: ", 0), 0u) << err;
  EXPECT_NE(err.find("struct CfModResp"), std::string::npos) << err;

  // A key made only of whitespace, including a full-width space, counts as missing and stops the
  // search before any request.
  fake::set_key(" \u3000");
  cf.api.clear_log();
  EXPECT_EQ(search("2024"), "Kein CurseForge-API-Key hinterlegt („curseforge_api_key“ in config.json).");
  EXPECT_EQ(cf.api.request_count(), 0u);
  // A key containing CR LF gives the "Request nicht klonbar" error, and nothing is sent.
  fake::set_key("bad\r\nkey");
  EXPECT_EQ(search("2024"), "Request nicht klonbar");
  EXPECT_EQ(cf.api.request_count(), 0u);
}

TEST_F(Search, TextSearchSendsTheParametersInOrder) {
  Json mods = Json::array({{{"id", 1}, {"name", "A"}}, {{"id", 2}, {"name", "B"}}});
  cf.answer("/mods/search", mods);
  struct Case {
    const char* query;
    const char* loader;
    const char* version;
    const char* query_text;
  };
  // The parameters go out in a fixed order with the query form-encoded. gameVersion is left out
  // when it is empty. modLoaderType appears only for loaders that map to a number (forge 1,
  // neoforge 6), so vanilla and "Fabric" add none. "123 x" has no four-digit run, so it stays a
  // text search.
  const Case cases[] = {
      {"just enough", "forge", "1.20.1",
       "gameId=432&classId=6&searchFilter=just+enough&sortField=2&sortOrder=desc&pageSize=30&gameVersion=1.20.1&"
       "modLoaderType=1"},
      {"", "vanilla", "", "gameId=432&classId=6&searchFilter=&sortField=2&sortOrder=desc&pageSize=30"},
      {"a&b=c", "neoforge", "",
       "gameId=432&classId=6&searchFilter=a%26b%3Dc&sortField=2&sortOrder=desc&pageSize=30&"
       "modLoaderType=6"},
      {"123 x", "Fabric", "1.21",
       "gameId=432&classId=6&searchFilter=123+x&sortField=2&sortOrder=desc&pageSize=30&"
       "gameVersion=1.21"},
  };
  // The log is cleared on each round, so requests().at(0) is this case's request.
  for (const auto& c : cases) {
    cf.api.clear_log();
    EXPECT_EQ(search(c.query, c.loader, c.version), "");
    EXPECT_EQ(cf.api.requests().at(0).query, c.query_text);
    EXPECT_EQ(result.total_hits, 2u);
    EXPECT_EQ(result.hits[1].title, "B");
  }
}

TEST_F(Search, TextSearchReportsOneFixedText) {
  const std::string fixed =
      "CurseForge ist gerade gedrosselt (Rate-Limit) oder nicht erreichbar. Gleich erneut versuchen — oder die "
      "Projekt-ID (Zahl) von der CurseForge-Mod-Seite eingeben.";
  cf.api.route("/v1/mods/search", FakeResponse::with_status(429));
  EXPECT_EQ(search("sodium"), fixed);
  // A 429 is retried three times with doubling waits of 500, 1000 and 2000 ms taken from the
  // recording clock, four requests in all. Then the fixed text is returned.
  EXPECT_EQ(cf.api.request_count(), 4u);
  EXPECT_EQ(clock.waits(), (std::vector<long>{500, 1000, 2000}));

  cf.api.route("/v1/mods/search", FakeResponse::json(R"({"data":[{"name":"no id"}]})"));
  // A hit without an id fails decoding, and that failure is also reported as the same fixed text.
  EXPECT_EQ(search("sodium"), fixed);

  fake::set_key("   ");
  cf.api.clear_log();
  // For a text search even a blank key yields the fixed text rather than the missing-key message,
  // and no request is made.
  EXPECT_EQ(search("sodium"), fixed);
  EXPECT_EQ(cf.api.request_count(), 0u);
}

}  // namespace
}  // namespace quor::curseforge
