/*
 * Checks the CurseForge client helpers against a fake service: loader numbers and labels,
 * blank-key detection, CDN address building and curseforge_send's retry rules. The Send fixture
 * runs each request through the coroutine runner, and its RecordingClock records the back-off
 * waits instead of sleeping. Scripted answers are used up in order, so each round sets its script
 * before sending and clears the request log and the clock first.
 */
#include "curseforge/client.h"

#include <gtest/gtest.h>

#include "fake_curseforge.h"
#include "kit/scoped.h"

namespace quor::curseforge {
namespace {
using fake::FakeCurseForge;
using fake::RecordingClock;
using fake::run;
using testkit::error_of;
using testkit::FakeResponse;

// Names match exactly and by case: a capitalised name, an unknown loader, an empty string and a
// trailing space all give no type and no label.
TEST(CurseforgeLoaders, NumbersAndLabelsByExactName) {
  struct Case {
    const char* name;
    std::optional<int> type;
    std::optional<std::string> label;
  };
  const Case cases[] = {{"forge", 1, "Forge"}, {"fabric", 4, "Fabric"}, {"quilt", 5, "Quilt"}, {"neoforge", 6, "NeoForge"},
                        {"Forge", {}, {}},     {"vanilla", {}, {}},     {"", {}, {}},          {"forge ", {}, {}}};
  for (const auto& c : cases) {
    EXPECT_EQ(curseforge_loader_type(c.name), c.type) << c.name;
    EXPECT_EQ(curseforge_loader_label(c.name), c.label) << c.name;
  }
}

TEST(CurseforgeKey, BlankKeysCountAsMissing) {
  // Only whitespace counts as blank, Unicode spaces and the line separator included; a zero-width
  // space or a lone invalid UTF-8 byte makes the key present.
  for (const char* k : {"", " ", "\t\n", "\u3000\u00a0 ", "\u2028"}) EXPECT_TRUE(key_missing(k)) << k;
  for (const char* k : {"a", " a ", "\u200b", "\xff"}) EXPECT_FALSE(key_missing(k)) << k;
}

// The path splits the id into id / 1000 and id % 1000 without padding, so 1234005 gives 1234/5 and
// 999 gives 0/999. Each name byte outside letters, digits and -._~ is percent-encoded, so the two
// UTF-8 bytes of ü become %C3%BC and / becomes %2F.
TEST(CurseforgeUrls, CdnAddressEncodesTheNameByteByByte) {
  FakeCurseForge cf;
  EXPECT_EQ(cdn_file_url(4567890, "My Mod.jar"), cf.cdn.base_url() + "/files/4567/890/My%20Mod.jar");
  EXPECT_EQ(cdn_file_url(1234005, "a+b~c_d-e.jar"), cf.cdn.base_url() + "/files/1234/5/a%2Bb~c_d-e.jar");
  EXPECT_EQ(cdn_file_url(999, "ü/.."), cf.cdn.base_url() + "/files/0/999/%C3%BC%2F..");
  // An empty override falls back to the built-in CDN host.
  base::set_endpoint_override("curseforge-cdn", "");
  EXPECT_EQ(cdn_file_url(1000, "x.jar"), "https://edge.forgecdn.net/files/1/0/x.jar");
}

class Send : public ::testing::Test {
 protected:
  // Returns the error text of the send, empty on success; a received response is kept in last.
  std::string send(const std::string& key = "key") {
    return error_of([&] { last = run(curseforge_send(cf_request(key, "/mods/1"))); });
  }
  size_t requests() const { return cf.api.requests_to("/v1/mods/1").size(); }
  FakeCurseForge cf;
  RecordingClock clock;
  util::HttpResponse last;
};

// Each throttling status is retried after doubling waits of 500, 1000 and 2000 ms, four requests
// in all, before the error names the status and the URL.
TEST_F(Send, ThrottledStatusesBackOffThenFail) {
  for (int status : {403, 429, 503}) {
    cf.api.clear_log();
    clock.clear();
    cf.api.script("/v1/mods/1", {FakeResponse::with_status(status)});
    auto err = send();
    EXPECT_EQ(requests(), 4u) << status;
    EXPECT_EQ(clock.waits(), (std::vector<long>{500, 1000, 2000})) << status;
    EXPECT_EQ(err.rfind("HTTP-Fehler: HTTP status ", 0), 0u) << err;
    EXPECT_NE(err.find("(" + std::to_string(status) + " "), std::string::npos) << err;
    EXPECT_NE(err.find(cf.api.url("/v1/mods/1")), std::string::npos) << err;
  }
}

TEST_F(Send, RecoversAfterThrottling) {
  cf.api.script("/v1/mods/1", {FakeResponse::with_status(503), FakeResponse::json(R"({"data":1})")});
  EXPECT_EQ(send(), "");
  EXPECT_EQ(last.body, R"({"data":1})");
  EXPECT_EQ(clock.waits(), (std::vector<long>{500}));
  EXPECT_EQ(requests(), 2u);
}

// Any other error status fails on the first request, so the scripted JSON answer behind it is
// never fetched and no wait is recorded.
TEST_F(Send, OtherErrorStatusesFailAtOnce) {
  for (int status : {400, 404, 500, 502}) {
    cf.api.clear_log();
    cf.api.script("/v1/mods/1", {FakeResponse::with_status(status), FakeResponse::json("{}")});
    EXPECT_NE(send().find(std::to_string(status)), std::string::npos);
    EXPECT_EQ(requests(), 1u) << status;
  }
  EXPECT_TRUE(clock.waits().empty());
}

// A body cut off after 3 bytes counts as a failed attempt: three broken answers cost 500 + 1000 +
// 2000 = 3500 ms before the fourth succeeds. A refused connection follows the same waits.
TEST_F(Send, BrokenAnswersAreRepeatedUpToTheLastAttempt) {
  auto broken = FakeResponse::json(R"({"data":"long enough"})");
  broken.truncate_after = 3;
  cf.api.script("/v1/mods/1", {broken, broken, broken, FakeResponse::json(R"({"data":2})")});
  EXPECT_EQ(send(), "");
  EXPECT_EQ(last.body, R"({"data":2})");
  EXPECT_EQ(clock.elapsed(), std::chrono::milliseconds(3500));

  clock.clear();
  base::set_endpoint_override("curseforge", "http://127.0.0.1:" + std::to_string(testkit::closed_port()));
  auto err = send();
  EXPECT_EQ(err.rfind("HTTP-Fehler: error sending request for url (http://127.0.0.1:", 0), 0u) << err;
  EXPECT_EQ(clock.waits(), (std::vector<long>{500, 1000, 2000}));
}

// Spaces and tabs pass through unchanged, but CR, LF, DEL or NUL in the key stop the request
// before anything is sent or waited for.
TEST_F(Send, KeyIsSentAsStoredButNeverWithALineBreak) {
  cf.api.route("/v1/mods/1", FakeResponse::json("{}"));
  EXPECT_EQ(send("spaced \tkey"), "");
  EXPECT_EQ(cf.api.requests().at(0).header("x-api-key"), "spaced \tkey");

  cf.api.clear_log();
  for (const char* key : {"abc\r\nX-Injected: 1", "abc\n", "a\rb", "a\x7f"}) {
    EXPECT_EQ(send(key), "Request nicht klonbar") << key;
  }
  EXPECT_EQ(send(std::string("a\0b", 3)), "Request nicht klonbar");
  EXPECT_EQ(cf.api.request_count(), 0u);
  EXPECT_TRUE(clock.waits().empty());
}

// A redirect within the API host keeps the key header; the hop to another server drops it.
TEST_F(Send, KeyStaysWithTheApiHostOnRedirects) {
  testkit::FakeServer other;
  other.route("/elsewhere", FakeResponse::json("{}"));
  cf.api.route("/v1/mods/1", FakeResponse::redirect("/v1/mods/2"));
  cf.api.route("/v1/mods/2", FakeResponse::redirect(other.url("/elsewhere")));
  EXPECT_EQ(send("secret"), "");
  EXPECT_EQ(cf.api.requests_to("/v1/mods/2").at(0).header("x-api-key"), "secret") << "same host keeps it";
  ASSERT_EQ(other.request_count(), 1u);
  EXPECT_FALSE(other.requests()[0].header("x-api-key"));
}

TEST(CurseforgeJsonData, ReadsTheDataText) {
  auto data = [](std::string body) {
    util::HttpResponse r;
    r.body = std::move(body);
    return curseforge_json_data(r);
  };
  EXPECT_EQ(data(R"({"data":"https://x/y.jar"})"), "https://x/y.jar");
  EXPECT_EQ(data("{}"), "");
  // A missing data field gives an empty string, but null, a number, an array, an empty body or
  // trailing content all raise the decode error.
  for (const char* bad : {R"({"data":null})", R"({"data":1})", "[]", "", R"({"data":"a"} {})"})
    EXPECT_EQ(error_of([&] { data(bad); }).rfind("HTTP-Fehler: error decoding response body: ", 0), 0u) << bad;
}

// Without a RecordingClock the back-off really sleeps; 490 ms leaves slack under the first 500 ms
// wait.
TEST(CurseforgeTimer, RealWaitPassesTheTime) {
  FakeCurseForge cf;
  cf.api.script("/v1/mods/1", {FakeResponse::with_status(429), FakeResponse::json("{}")});
  auto start = std::chrono::steady_clock::now();
  run(curseforge_send(cf_request("k", "/mods/1")));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(490));
}

}  // namespace
}  // namespace quor::curseforge
