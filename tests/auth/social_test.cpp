// The friends-service session: sign-in with the stored game token, one renewal through the
// refresh token when the service calls the token invalid, and every refusal's text.
#include <gtest/gtest.h>

#include <algorithm>

#include "auth/signin.h"
#include "auth/token_store.h"
#include "auth_test_util.h"
#include "base/build_config.h"
#include "base/endpoints.h"
#include "kit/fake_server.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"

using quor::Json;
using quor::testkit::FakeResponse;
using quor::testkit::FakeServer;
using namespace quor::auth;
using namespace quor::auth::testing;
namespace app = quor::app;
namespace base = quor::base;

namespace {

const char* kAuth = "/api/auth.php";
const char* kToken = "/consumers/oauth2/v2.0/token";
const char* kId = "0123456789abcdef0123456789abcdef";
const char* kUuid = "01234567-89ab-cdef-0123-456789abcdef";
const char* kPrefix = "Authentifizierung fehlgeschlagen: ";

class Social : public ::testing::Test {
 protected:
  quor::testkit::TempHome home;
  FakeServer srv;
  MemoryStore store;
  Bridge bridge;

  void SetUp() override {
    for (auto s : {"friends", "ms-login", "xbl-auth", "xsts-auth", "mc-services"})
      base::set_endpoint_override(s, srv.base_url());
    ::setenv("QUOR_CLIENT_ID", "test-client", 1);
    bridge.state->set_active_account(quor::Account{kUuid, "Steve", "uhs1", "online"});
    credential_set(std::string("mc_token:") + kId, "old-mc");
    credential_set(std::string("msa_refresh:") + kId, "old-rt");
    // The renewal chain, as the sign-in tests serve it.
    srv.route(kToken, FakeResponse::json(R"({"access_token":"new-at","refresh_token":"new-rt"})"));
    const std::string xbl = R"({"Token":"xbl","DisplayClaims":{"xui":[{"uhs":"uhs1"}]}})";
    srv.route("/user/authenticate", FakeResponse::json(xbl));
    srv.route("/xsts/authorize", FakeResponse::json(xbl));
    srv.route("/authentication/login_with_xbox", FakeResponse::json(R"({"access_token":"new-mc"})"));
    srv.route("/minecraft/profile", FakeResponse::json(std::string(R"({"id":")") + kId + R"(","name":"Steve"})"));
  }
  void TearDown() override {
    base::reload_endpoints();
    ::unsetenv("QUOR_CLIENT_ID");
  }

  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (auto& r : srv.requests()) out.push_back(r.path);
    return out;
  }
  std::vector<std::string> sign_in_tokens() const {
    std::vector<std::string> out;
    for (auto& r : srv.requests())
      if (r.path == kAuth) out.push_back(quor::parse_strict(r.body)["mc_token"].get<std::string>());
    return out;
  }
  std::string error_of(const Answer& a) const { return a.ok ? "(ok)" : a.value.get<std::string>(); }
};

}  // namespace

TEST_F(Social, SignInSendsTheStoredTokenAndAnswersTheSession) {
  srv.route(kAuth, FakeResponse::json(R"({"token":"sess-1","extra":1})", 500));  // the status is not looked at
  auto a = bridge.call("social_session");
  ASSERT_TRUE(a.ok) << a.value;
  EXPECT_EQ(a.value, "sess-1");
  ASSERT_EQ(srv.requests().size(), 1u);
  const auto r = srv.requests()[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.body, std::string(R"({"mc_token":"old-mc","name":"Steve","uuid":")") + kUuid + R"("})");
  EXPECT_EQ(r.header("Content-Type").value_or(""), "application/json");
  EXPECT_FALSE(r.header("Authorization"));
}

TEST_F(Social, RefusalsAndTheirTexts) {
  struct Row {
    const char* answer;
    std::string want;
    int status = 200;
  };
  const std::string server_fault = "HTTP-Fehler: HTTP status server error (500 Internal Server Error) for url (" +
                                   srv.url(kAuth) + ")";
  const Row rows[] = {
      {R"({"token":""})", std::string(kPrefix) + "Login fehlgeschlagen"},
      {R"({"token":"","error":""})", kPrefix},
      {R"({"error":"Banned"})", std::string(kPrefix) + "Banned"},
      {R"({"error":"MC TOKEN INVALID"})", std::string(kPrefix) + "MC TOKEN INVALID"},  // the phrase is matched with case
      {R"({"error":7})", std::string(kPrefix) + "Login fehlgeschlagen"},
      {R"([1,2])", std::string(kPrefix) + "Login fehlgeschlagen"},
      {"null", std::string(kPrefix) + "Login fehlgeschlagen"},
      {"<html>down</html>", "error decoding response body for url (" + srv.url(kAuth) + ")"},
      // A refusal may come with any status; a server fault without a token is the service's
      // own failure, told by its status whatever its body says.
      {R"({"error":"Banned"})", std::string(kPrefix) + "Banned", 403},
      {R"({"ok":false,"error":"internal"})", server_fault, 500},
      {"<html>down</html>", server_fault, 500},
      {R"({"error":"unavailable"})",
       "HTTP-Fehler: HTTP status server error (503 Service Unavailable) for url (" + srv.url(kAuth) + ")", 503},
  };
  for (const auto& row : rows) {
    srv.route(kAuth, FakeResponse::json(row.answer, row.status));
    EXPECT_EQ(error_of(bridge.call("social_session")), row.want) << row.answer;
  }
  for (const auto& p : paths()) EXPECT_EQ(p, kAuth) << "no renewal without the phrase";
}

TEST_F(Social, InvalidTokenRenewsOnceThroughTheRefreshToken) {
  srv.script(kAuth, {FakeResponse::json(R"x({"error":"sorry: mc token invalid (expired)"})x"),
                     FakeResponse::json(R"({"token":"sess-2"})")});
  auto a = bridge.call("social_session");
  ASSERT_TRUE(a.ok) << a.value;
  EXPECT_EQ(a.value, "sess-2");
  EXPECT_EQ(sign_in_tokens(), (std::vector<std::string>{"old-mc", "new-mc"}));
  const auto renewal = srv.requests()[1];
  EXPECT_EQ(renewal.path, kToken);
  EXPECT_EQ(renewal.body,
            "grant_type=refresh_token&client_id=test-client&refresh_token=old-rt&"
            "scope=XboxLive.signin+offline_access");
  EXPECT_EQ(credential_get(std::string("msa_refresh:") + kId).value_or(""), "new-rt");
}

TEST_F(Social, SecondRefusalEndsWithoutAnotherRenewal) {
  srv.route(kAuth, FakeResponse::json(R"({"error":"mc token invalid"})"));
  EXPECT_EQ(error_of(bridge.call("social_session")), std::string(kPrefix) + "mc token invalid");
  EXPECT_EQ(sign_in_tokens().size(), 2u);
  const auto sent = paths();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string(kToken)), 1);
}

TEST_F(Social, RenewalFailures) {
  srv.route(kAuth, FakeResponse::json(R"({"error":"mc token invalid"})"));

  srv.route(kToken, FakeResponse::json(R"({"error":"invalid_grant"})", 400));
  EXPECT_EQ(error_of(bridge.call("social_session")), std::string(kPrefix) + "Sitzung abgelaufen \u2014 bitte neu anmelden.");
  EXPECT_EQ(credential_get(std::string("mc_token:") + kId).value_or(""), "old-mc") << "tokens stay";

  srv.route(kToken, FakeResponse::json(R"({"access_token":"a"})"));
  EXPECT_EQ(error_of(bridge.call("social_session")),
            "HTTP-Fehler: error decoding response body for url (" + srv.url(kToken) + ")");

  credential_delete(std::string("msa_refresh:") + kId);
  srv.clear_log();
  EXPECT_EQ(error_of(bridge.call("social_session")), std::string(kPrefix) + "Kein Refresh-Token \u2014 bitte neu anmelden.");
  EXPECT_EQ(paths(), std::vector<std::string>{kAuth}) << "nothing reaches the identity platform";
}

TEST_F(Social, NeedsAnOnlineAccountWithAStoredToken) {
  struct Row {
    std::optional<quor::Account> account;
    bool token;
    std::string want;
  };
  const Row rows[] = {
      {std::nullopt, true, std::string(kPrefix) + "Kein Account eingeloggt."},
      {quor::Account{"u", "Alex", "", "offline"}, true, std::string(kPrefix) + "Freunde & Chat brauchen ein Microsoft-Konto."},
      {quor::Account{kUuid, "Steve", "uhs1", "online"}, false,
       std::string(kPrefix) + "Kein Minecraft-Token \u2014 bitte neu anmelden."},
  };
  for (const auto& row : rows) {
    bridge.state->set_active_account(row.account);
    if (!row.token) credential_delete(std::string("mc_token:") + kId);
    EXPECT_EQ(error_of(bridge.call("social_session")), row.want);
  }
  EXPECT_TRUE(srv.requests().empty());
}

// The page asks where the service is; it must follow a test's fake just as the core does.
TEST_F(Social, BaseFollowsTheEndpointsTable) {
  EXPECT_EQ(bridge.call("social_base").value, Json(srv.base_url()));
  quor::testkit::ScopedEnv no_file("QUOR_ENDPOINTS_FILE", std::nullopt);
  base::reload_endpoints();
  EXPECT_EQ(bridge.call("social_base").value, Json(std::string(quor::build::kFriendsBase)));
}
