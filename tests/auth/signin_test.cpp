// Device-code sign-in and the Xbox Live / XSTS / Minecraft chain against local fakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

#include "auth/signin.h"
#include "auth/token_store.h"
#include "auth_test_util.h"
#include "base/build_config.h"
#include "base/endpoints.h"
#include "kit/fake_server.h"
#include "kit/temp_home.h"

using quor::Json;
using quor::to_compact;
using quor::testkit::FakeRequest;
using quor::testkit::FakeResponse;
using quor::testkit::FakeServer;
using namespace quor::auth;
using namespace quor::auth::testing;
namespace app = quor::app;
namespace base = quor::base;

namespace {

// Paths routed on the fake server. All four service endpoints are pointed at it, so only the path
// tells the steps apart.
const char* kDevicePath = "/consumers/oauth2/v2.0/devicecode";
const char* kTokenPath = "/consumers/oauth2/v2.0/token";
const char* kXblPath = "/user/authenticate";
const char* kXstsPath = "/xsts/authorize";
const char* kLoginPath = "/authentication/login_with_xbox";
const char* kProfilePath = "/minecraft/profile";
// Credential-store keys for the fake profile: a prefix followed by the profile id as the profile
// endpoint returns it.
const char* kMcKey = "mc_token:0123456789abcdef0123456789abcdef";
const char* kRefreshKey = "msa_refresh:0123456789abcdef0123456789abcdef";
// Every token value the fakes hand out, used to check that no error text quotes one.
const std::vector<std::string> kSecrets = {"msa-at", "msa-rt", "xbl-tok", "xsts-tok", "mc-tok"};

// Builds an answer in the shape of the XBL and XSTS responses. `xui` is spliced in as raw JSON, so
// a test can pass any claims array.
std::string xbl_answer(const std::string& token, const std::string& xui) {
  return R"({"IssueInstant":"2026-01-01T00:00:00Z","Token":")" + token + R"(","DisplayClaims":{"xui":)" + xui + "}}";
}

// Header names are lower-cased, so the set comparisons ignore how the client capitalises them.
std::set<std::string> header_names(const FakeRequest& r) {
  std::set<std::string> out;
  for (auto& [k, v] : r.headers) {
    std::string l = k;
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
    out.insert(l);
  }
  return out;
}

class SignIn : public ::testing::Test {
 protected:
  quor::testkit::TempHome home;
  FakeServer srv;
  MemoryStore store;
  Bridge bridge;

  // Points all four service endpoints at the fake server and fixes the client id. TearDown undoes
  // both, so no override leaks into other tests.
  void SetUp() override {
    for (auto s : {"ms-login", "xbl-auth", "xsts-auth", "mc-services"}) base::set_endpoint_override(s, srv.base_url());
    ::setenv("QUOR_CLIENT_ID", "test-client", 1);
    default_routes();
  }
  // A complete, successful chain. The device-code answer carries an unknown "extra" key, which the
  // first test shows is dropped from the command's answer.
  void default_routes() {
    srv.route(kDevicePath, FakeResponse::json(R"({"message":"Go to the page","device_code":"dc-123",)"
                                              R"("interval":5,"verification_uri":"https://www.microsoft.com/link",)"
                                              R"("user_code":"ABCD-EFGH","expires_in":900,"extra":[1]})"));
    srv.route(kTokenPath, FakeResponse::json(R"({"token_type":"Bearer","expires_in":3600,)"
                                             R"("access_token":"msa-at","refresh_token":"msa-rt"})"));
    srv.route(kXblPath, FakeResponse::json(xbl_answer("xbl-tok", R"([{"uhs":"uhs1"},{"uhs":"uhs2"}])")));
    srv.route(kXstsPath, FakeResponse::json(xbl_answer("xsts-tok", R"([{"uhs":"uhs1"}])")));
    srv.route(kLoginPath, FakeResponse::json(R"({"username":"x","access_token":"mc-tok","expires_in":86400})"));
    srv.route(kProfilePath, FakeResponse::json(R"({"id":"0123456789abcdef0123456789abcdef","name":"Steve","skins":[]})"));
  }
  void TearDown() override {
    base::reload_endpoints();
    ::unsetenv("QUOR_CLIENT_ID");
  }

  std::string url(const char* path) const { return srv.url(path); }
  // The text a command raises when a response body from `path` cannot be decoded into the expected
  // shape.
  std::string decode_error(const char* path) const {
    return "HTTP-Fehler: error decoding response body for url (" + url(path) + ")";
  }
  // The paths of all logged requests in arrival order, used to see where the chain stopped.
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (auto& r : srv.requests()) out.push_back(r.path);
    return out;
  }
};

}  // namespace

// Each poll takes the next scripted token answer: two "keep waiting" errors, then tokens.
TEST_F(SignIn, DeviceCodeThenPollsUntilTheChainStoresTheTokens) {
  srv.script(kTokenPath, {FakeResponse::json(R"({"error":"authorization_pending","error_codes":[70016]})", 400),
                          FakeResponse::json(R"({"error":"slow_down"})", 400),
                          FakeResponse::json(R"({"token_type":"Bearer","access_token":"msa-at","refresh_token":"msa-rt"})")});

  auto code = bridge.call("auth_request_device_code");
  ASSERT_TRUE(code.ok) << code.value;
  // The answer is re-emitted with a fixed key order and only the known fields.
  EXPECT_EQ(to_compact(code.value),
            R"({"user_code":"ABCD-EFGH","verification_uri":"https://www.microsoft.com/link","device_code":"dc-123",)"
            R"("expires_in":900,"interval":5,"message":"Go to the page"})");

  Json poll = {{"deviceCode", "dc-123"}};
  // Both authorization_pending and slow_down mean "not yet": the command succeeds with null.
  EXPECT_EQ(bridge.call("auth_poll", poll).value, nullptr);
  EXPECT_EQ(bridge.call("auth_poll", poll).value, nullptr);
  auto done = bridge.call("auth_poll", poll);
  ASSERT_TRUE(done.ok) << done.value;
  // The uuid is the profile id with dashes inserted, and xuid is the first user hash from the
  // chain.
  EXPECT_EQ(to_compact(done.value),
            R"({"uuid":"01234567-89ab-cdef-0123-456789abcdef","name":"Steve","xuid":"uhs1","kind":"online"})");

  EXPECT_EQ(store.mem->get(kMcKey), "mc-tok");
  EXPECT_EQ(store.mem->get(kRefreshKey), "msa-rt");
  EXPECT_EQ(stored_mc_token(done.value["uuid"]), "mc-tok");
  // Only the game token and the refresh token are stored. The other tokens from the chain are not.
  EXPECT_EQ(store.mem->size(), 2u);
  // Signing in keeps nothing else: the account is stored only when the screen sets it active.
  EXPECT_FALSE(std::filesystem::exists(home.data() / "accounts.json"));
  EXPECT_FALSE(bridge.state->get_active_account());

  auto reqs = srv.requests();
  // Three token requests, one per poll, then one request per chain step.
  ASSERT_EQ(paths(), (std::vector<std::string>{kDevicePath, kTokenPath, kTokenPath, kTokenPath, kXblPath, kXstsPath,
                                               kLoginPath, kProfilePath}));
  struct Want {
    std::string method, content_type, body;
  };
  // The form-encoded device-code grant that each poll sends.
  const std::string poll_body =
      "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code&client_id=test-client&device_code=dc-123";
  std::vector<Want> want = {
      {"POST", "application/x-www-form-urlencoded", "client_id=test-client&scope=XboxLive.signin+offline_access"},
      {"POST", "application/x-www-form-urlencoded", poll_body},
      {"POST", "application/x-www-form-urlencoded", poll_body},
      {"POST", "application/x-www-form-urlencoded", poll_body},
      {"POST", "application/json",
       R"({"Properties":{"AuthMethod":"RPS","RpsTicket":"d=msa-at","SiteName":"user.auth.xboxlive.com"},)"
       R"("RelyingParty":"http://auth.xboxlive.com","TokenType":"JWT"})"},
      {"POST", "application/json",
       R"({"Properties":{"SandboxId":"RETAIL","UserTokens":["xbl-tok"]},"RelyingParty":"rp://api.minecraftservices.com/",)"
       R"("TokenType":"JWT"})"},
      {"POST", "application/json", R"({"identityToken":"XBL3.0 x=uhs1;xsts-tok"})"},
      {"GET", "", ""},
  };
  const std::set<std::string> post_headers = {"content-length", "content-type", "host", "user-agent"};
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(reqs[i].path);
    EXPECT_EQ(reqs[i].method, want[i].method);
    EXPECT_EQ(reqs[i].body, want[i].body);
    // rfind at position 0 tests that the User-Agent starts with this prefix.
    EXPECT_EQ(reqs[i].header("User-Agent").value_or("").rfind("quorsys/QuorLauncher/0.1.0 (", 0), 0u);
    if (want[i].method == "POST") {
      EXPECT_EQ(reqs[i].header("Content-Type"), want[i].content_type);
      EXPECT_EQ(header_names(reqs[i]), post_headers);  // no Accept, no Expect, nothing else
    } else {
      // The profile request is the only GET, and it carries the game token as a bearer token.
      EXPECT_EQ(reqs[i].header("Authorization"), "Bearer mc-tok");
      EXPECT_EQ(header_names(reqs[i]), (std::set<std::string>{"authorization", "host", "user-agent"}));
    }
  }
}

TEST_F(SignIn, ClientIdComesFromTheEnvironmentUnchanged) {
  // The route answers 400 to an empty client_id and a valid device code to anything else.
  srv.route(kDevicePath, [](const FakeRequest& r) {
    return r.body.rfind("client_id=&", 0) == 0
               ? FakeResponse::json(R"({"error":"invalid_request"})", 400)
               : FakeResponse::json(R"({"user_code":"u","verification_uri":"v","device_code":"d","expires_in":1,)"
                                    R"("interval":1,"message":"m"})");
  });
  struct Case {
    std::string id, body, error;
  };
  const std::string placeholder =
      "Authentifizierung fehlgeschlagen: Keine Azure Client-ID gesetzt. Bitte QUOR_CLIENT_ID setzen (siehe README).";
  // The first two ids count as unset: no request is sent and the placeholder error is raised. The
  // third is sent as given. The padded id keeps its spaces, form-encoded as '+'. The empty id is
  // sent and gets a 400.
  std::vector<Case> cases = {
      {"00000000-0000-0000-0000-000000000000", "", placeholder},
      {"00000000", "", placeholder},
      {"0000000-1", "client_id=0000000-1&scope=XboxLive.signin+offline_access", ""},
      {"  padded id ", "client_id=++padded+id+&scope=XboxLive.signin+offline_access", ""},
      {"", "client_id=&scope=XboxLive.signin+offline_access",
       "HTTP-Fehler: HTTP status client error (400 Bad Request) for url (" + url(kDevicePath) + ")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    srv.clear_log();
    ::setenv("QUOR_CLIENT_ID", c.id.c_str(), 1);
    EXPECT_EQ(resolve_client_id(), c.id);
    // The sign-in screen's question answers what the request would find.
    EXPECT_EQ(microsoft_signin_configured(), c.error != placeholder);
    EXPECT_EQ(error_text([] { auth_request_device_code(); }), c.error);
    auto reqs = srv.requests();
    // A case with no expected body sends no request at all.
    ASSERT_EQ(reqs.size(), c.body.empty() ? 0u : 1u);
    if (!reqs.empty()) {
      EXPECT_EQ(reqs[0].body, c.body);
    }
  }
  // Without the variable, or with one that is not Unicode, the build setting applies; an
  // unset build setting counts as the placeholder.
  std::string built_in = quor::build::kClientId;
  // An empty build-time id falls back to the same placeholder that counts as unset above.
  if (built_in.empty()) built_in = "00000000-0000-0000-0000-000000000000";
  ::unsetenv("QUOR_CLIENT_ID");
  EXPECT_EQ(resolve_client_id(), built_in);
  ::setenv("QUOR_CLIENT_ID", "id-\xFF", 1);
  EXPECT_EQ(resolve_client_id(), built_in);
}

// The device-code answer is decoded strictly. The message is required. The interval must be a
// plain non-negative integer, so 5.0, 5e0, -5 and "5" fail. Duplicate keys, non-JSON and an
// oversized user_code also fail. A 5xx status is reported as an HTTP status error instead.
TEST_F(SignIn, UnreadableDeviceCodeAnswers) {
  const std::string full = R"("user_code":"u","verification_uri":"v","device_code":"d","expires_in":900,)";
  struct Case {
    std::string body;
    int status;
    std::string error;
  };
  std::vector<Case> cases = {
      {"{" + full + R"("interval":5})", 200, decode_error(kDevicePath)},  // no message
      {"{" + full + R"("interval":5.0,"message":"m"})", 200, decode_error(kDevicePath)},
      {"{" + full + R"("interval":-5,"message":"m"})", 200, decode_error(kDevicePath)},
      {"{" + full + R"("interval":5e0,"message":"m"})", 200, decode_error(kDevicePath)},
      {"{" + full + R"("interval":5,"message":"m","message":"n"})", 200, decode_error(kDevicePath)},
      {"{" + full + R"("interval":"5","message":"m"})", 200, decode_error(kDevicePath)},
      {"<html>", 200, decode_error(kDevicePath)},
      // A 10 MB code would be shown to the player whole.
      {R"({"user_code":")" + std::string(10'000'000, 'U') +
           R"(","verification_uri":"v","device_code":"d",)"
           R"("expires_in":900,"interval":5,"message":"m"})",
       200, decode_error(kDevicePath)},
      {"{}", 503, "HTTP-Fehler: HTTP status server error (503 Service Unavailable) for url (" + url(kDevicePath) + ")"},
  };
  for (const auto& c : cases) {
    srv.route(kDevicePath, FakeResponse::json(c.body, c.status));
    EXPECT_EQ(error_text([] { auth_request_device_code(); }), c.error) << c.body;
  }
}

// Pending and slow_down answer null under any status, including 500 and 302. Two codes map to
// fixed messages. Any other string code is quoted as given, with a case-sensitive match, so
// "Authorization_Pending" is not pending. A body with no string error field gives "unknown".
TEST_F(SignIn, PollAnswersByErrorCode) {
  struct Case {
    int status;
    std::string body;
    std::optional<std::string> message;  // nullopt: the poll answers "not yet"
  };
  std::vector<Case> cases = {
      {400, R"({"error":"authorization_pending","error_description":"AADSTS70016"})", std::nullopt},
      {400, R"({"error":"slow_down"})", std::nullopt},
      {500, R"({"error":"authorization_pending"})", std::nullopt},
      {400, R"({"error":"authorization_declined"})", "Anmeldung abgelehnt."},
      {400, R"({"error":"expired_token"})", "Code abgelaufen."},
      {400, R"({"error":"invalid_grant"})", "invalid_grant"},
      {400, R"({"error":"Authorization_Pending"})", "Authorization_Pending"},
      {400, "not json", "unknown"},
      {400, "", "unknown"},
      {400, R"({"error_description":"x"})", "unknown"},
      {400, R"({"error":5})", "unknown"},
      // A huge error code is quoted only in part, never cut inside a character.
      {400, R"({"error":")" + std::string(299, 'e') + "\u00fc" + std::string(10'000'000, 'x') + R"("})",
       std::string(299, 'e') + "\u2026"},
      {400, R"({"error":")" + std::string(300, 'e') + R"("})", std::string(300, 'e')},
      {302, R"({"error":"authorization_pending"})", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    srv.route(kTokenPath, FakeResponse::json(c.body, c.status));
    auto a = bridge.call("auth_poll", {{"deviceCode", "dc"}});
    if (c.message) {
      EXPECT_FALSE(a.ok);
      EXPECT_EQ(a.value, "Authentifizierung fehlgeschlagen: " + *c.message);
    } else {
      EXPECT_TRUE(a.ok);
      EXPECT_EQ(a.value, nullptr);
    }
  }
  // No poll went on to the Xbox step, whatever its answer.
  auto seen = paths();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), std::string(kXblPath)), 0);

  // A missing deviceCode is rejected by argument decoding before any request.
  auto missing = bridge.call("auth_poll", Json::object());
  EXPECT_EQ(missing.value,
            "invalid args `deviceCode` for command `auth_poll`: command auth_poll missing required key deviceCode");
}

TEST_F(SignIn, TokenAnswerWithoutRefreshTokenStopsBeforeTheChain) {
  // Without a refresh token the token answer cannot be decoded, and only that one request is made.
  srv.route(kTokenPath, FakeResponse::json(R"({"access_token":"msa-at"})"));
  EXPECT_EQ(error_text([] { auth_poll("dc"); }), decode_error(kTokenPath));
  EXPECT_EQ(paths(), std::vector<std::string>{kTokenPath});
}

// Each case restores the successful routes, clears the log, overrides one step and runs the chain
// from a given Microsoft token. The checks are the error text, the last request path, that nothing
// was stored, and that no token value appears in the error.
TEST_F(SignIn, ChainFailuresAndRefusals) {
  struct Case {
    const char* what;
    std::function<void(FakeServer&)> setup;
    std::string error;
    std::string last_path;  // the chain stops right after this request
  };
  // Returns a setup that gives the XSTS step this status and body.
  auto xsts = [](int status, std::string body) {
    return [=](FakeServer& s) { s.route(kXstsPath, FakeResponse::json(body, status)); };
  };
  // This body carries the under-18 code under XErr and the no-profile code under Identity, and the
  // no-profile message is expected.
  const std::string both = R"({"XErr":2148916238,"Redirect":"x","Identity":"2148916233"})";
  // A refusal with an unrecognised code is quoted whole in the error.
  const std::string other =
      R"({"Identity":"0","XErr":2148916235,"Message":"","Redirect":"https://start.ui.xboxlive.com/CreateAccount"})";
  std::vector<Case> cases = {
      {"empty xui", [](FakeServer& s) { s.route(kXblPath, FakeResponse::json(xbl_answer("xbl-tok", "[]"))); },
       "Authentifizierung fehlgeschlagen: Kein UHS von Xbox", kXblPath},
      {"no DisplayClaims", [](FakeServer& s) { s.route(kXblPath, FakeResponse::json(R"({"Token":"xbl-tok"})")); },
       decode_error(kXblPath), kXblPath},
      {"xui without uhs", [](FakeServer& s) { s.route(kXblPath, FakeResponse::json(xbl_answer("xbl-tok", R"([{"x":1}])"))); },
       decode_error(kXblPath), kXblPath},
      {"Microsoft token refused", [](FakeServer& s) { s.route(kXblPath, FakeResponse::with_status(401)); },
       "HTTP-Fehler: HTTP status client error (401 Unauthorized) for url (" + srv.url(kXblPath) + ")", kXblPath},
      {"no Xbox profile", xsts(401, R"({"XErr":2148916233})"),
       "Authentifizierung fehlgeschlagen: Dieses Microsoft-Konto besitzt kein Xbox-Profil.", kXstsPath},
      {"under 18", xsts(401, R"({"XErr":2148916238})"),
       "Authentifizierung fehlgeschlagen: Konto unter 18 \u2014 muss einer Familie hinzugefuegt sein.", kXstsPath},
      {"both codes", xsts(401, both), "Authentifizierung fehlgeschlagen: Dieses Microsoft-Konto besitzt kein Xbox-Profil.",
       kXstsPath},
      {"empty refusal", xsts(401, ""), "Authentifizierung fehlgeschlagen: XSTS abgelehnt: ", kXstsPath},
      {"other refusal", xsts(401, other), "Authentifizierung fehlgeschlagen: XSTS abgelehnt: " + other, kXstsPath},
      {"3xx is a refusal", xsts(304, ""), "Authentifizierung fehlgeschlagen: XSTS abgelehnt: ", kXstsPath},
      {"refusal in latin-1",
       [](FakeServer& s) {
         // The body is converted from its declared charset to UTF-8 before it is quoted.
         auto r = FakeResponse::with_status(403, "Zugriff verweigert f\xFCr Konto");
         r.content_type = "text/plain; charset=ISO-8859-1";
         s.route(kXstsPath, r);
       },
       "Authentifizierung fehlgeschlagen: XSTS abgelehnt: Zugriff verweigert f\xC3\xBCr Konto", kXstsPath},
      {"huge refusal", xsts(403, std::string(10'000'000, 'r')),
       "Authentifizierung fehlgeschlagen: XSTS abgelehnt: " + std::string(300, 'r') + "\u2026", kXstsPath},
      {"refusal not UTF-8", xsts(403, "bad \xFF byte"),
       "Authentifizierung fehlgeschlagen: XSTS abgelehnt: bad \xEF\xBF\xBD byte", kXstsPath},
      {"refusal in a charset that grows more than threefold",  // 2 bytes -> 3 Gurmukhi letters
       [](FakeServer& s) {
         // Eight bytes give twelve letters here, so the converted quote takes more than three
         // times the input's size in UTF-8.
         auto r = FakeResponse::with_status(403, "\xC0\xE9\xC0\xE9\xC0\xE9\xC0\xE9");
         r.content_type = "text/plain; charset=ISCII,version=2";
         s.route(kXstsPath, r);
       },
       "Authentifizierung fehlgeschlagen: XSTS abgelehnt: " +
           [] {
             std::string t;
             for (int i = 0; i < 4; ++i) t += "\u0A5C\u0A4D\u0A39";
             return t;
           }(),
       kXstsPath},
      {"XSTS success without DisplayClaims",
       [](FakeServer& s) { s.route(kXstsPath, FakeResponse::json(R"({"Token":"xsts-tok"})")); }, decode_error(kXstsPath),
       kXstsPath},
      {"login answer without token", [](FakeServer& s) { s.route(kLoginPath, FakeResponse::json(R"({"token":"mc-tok"})")); },
       decode_error(kLoginPath), kLoginPath},
      {"login refused", [](FakeServer& s) { s.route(kLoginPath, FakeResponse::with_status(429, "mc-tok")); },
       "HTTP-Fehler: HTTP status client error (429 Too Many Requests) for url (" + srv.url(kLoginPath) + ")", kLoginPath},
      {"game not owned", [](FakeServer& s) { s.route(kProfilePath, FakeResponse::json(R"({"error":"NOT_FOUND"})", 404)); },
       "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + srv.url(kProfilePath) + ")", kProfilePath},
      {"profile garbled",
       [](FakeServer& s) { s.route(kProfilePath, FakeResponse::json(R"({"id":"x","name":5,"t":"mc-tok"})")); },
       decode_error(kProfilePath), kProfilePath},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    default_routes();
    srv.clear_log();
    c.setup(srv);
    // Runs the chain directly, skipping the device-code flow, with both a Microsoft token and a
    // refresh token.
    std::string err = error_text([] { finish_microsoft_login("msa-at", std::string("msa-rt")); });
    EXPECT_EQ(err, c.error);
    EXPECT_EQ(paths().back(), c.last_path);
    // The existing comment holds with a refresh token given, because the game token is written
    // first only after every request has succeeded.
    EXPECT_EQ(store.mem->size(), 0u);  // nothing stored unless every request succeeded
    for (auto& s : kSecrets) EXPECT_EQ(err.find(s), std::string::npos) << s;
  }
}

TEST_F(SignIn, FirstUserHashIsUsedAndOnlyGivenTokensAreWritten) {
  // An older refresh token is already stored. Passing nullopt must leave it as it is.
  store.mem->set(kRefreshKey, "older-refresh");
  auto a = finish_microsoft_login("msa-at", std::nullopt);
  // XBL lists two user hashes and XSTS one. The first hash becomes the xuid.
  EXPECT_EQ(a.xuid, "uhs1");
  EXPECT_EQ(store.mem->get(kMcKey), "mc-tok");
  EXPECT_EQ(store.mem->get(kRefreshKey), "older-refresh");
}

TEST_F(SignIn, CredentialStoreFailures) {
  // Writes to keys with this prefix fail. The game token is written before the refresh token, so
  // it stays.
  store.mem->fail_set_for("msa_refresh:");
  EXPECT_EQ(error_text([] { finish_microsoft_login("msa-at", std::string("msa-rt")); }),
            "Keyring-Fehler: Platform secure storage failure: write refused");
  EXPECT_EQ(store.mem->get(kMcKey), "mc-tok");  // the first write stays

  // With every store call failing, the poll's default routes complete the chain and the store
  // error is answered behind the "Keyring-Fehler: " prefix.
  store.mem->fail_with("Couldn't access platform secure storage: no service");
  auto a = bridge.call("auth_poll", {{"deviceCode", "dc"}});
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.value, "Keyring-Fehler: Couldn't access platform secure storage: no service");
}

TEST_F(SignIn, CredentialsStayWithTheirHost) {
  FakeServer elsewhere;  // another port counts as another host
  // Answers every path with a valid profile, so a followed redirect succeeds there.
  elsewhere.fallback(
      [](const FakeRequest&) { return FakeResponse::json(R"({"id":"0123456789abcdef0123456789abcdef","name":"Steve"})"); });

  // A bearer token is dropped when the profile request is redirected away.
  srv.route(kProfilePath, FakeResponse::redirect(elsewhere.url(kProfilePath)));
  // The profile request follows the redirect, but without the Authorization header.
  finish_microsoft_login("msa-at", std::nullopt);
  ASSERT_EQ(elsewhere.request_count(), 1u);
  EXPECT_EQ(elsewhere.requests()[0].header("Authorization"), std::nullopt);

  // A body that carries a token is never re-sent to where a redirect points.
  elsewhere.clear_log();
  // A 307 from XSTS is not followed and counts as a refusal. A 308 from the token endpoint gives
  // the "unknown" poll error.
  srv.route(kXstsPath, FakeResponse::redirect(elsewhere.url(kXstsPath), 307));
  EXPECT_EQ(error_text([] {
              finish_microsoft_login("msa-at", std::nullopt);
            }).rfind("Authentifizierung fehlgeschlagen: XSTS abgelehnt: ", 0),
            0u);
  srv.route(kTokenPath, FakeResponse::redirect(elsewhere.url(kTokenPath), 308));
  EXPECT_EQ(error_text([] { auth_poll("dc-secret"); }), "Authentifizierung fehlgeschlagen: unknown");
  // The two body-carrying requests sent nothing to the other host.
  EXPECT_EQ(elsewhere.request_count(), 0u);

  // Plain http is only for a service deliberately pointed at this machine.
  srv.route(kXstsPath, FakeResponse::json(xbl_answer("xsts-tok", "[]")));
  // Each origin is plain http to a host that is not this machine, though some begin with
  // loopback-looking text before a dot or an '@'. The request is refused while it is being built.
  for (std::string origin : {"http://example.invalid", "http://127.0.0.1.example.invalid", "http://127.0.0.1@example.invalid",
                             "http://127.0.0.1:80@example.invalid", "http://localhost:1@example.invalid"}) {
    base::set_endpoint_override("mc-services", origin);
    EXPECT_EQ(error_text([] { finish_microsoft_login("msa-at", std::nullopt); }),
              "HTTP-Fehler: builder error for url (" + origin +
                  "/authentication/login_with_xbox): credentials are only sent over https");
  }
}

// The headless binary signs in against the fakes and keeps the tokens in a real keyring.
TEST(SignInQuorctl, DeviceCodeSignInThroughTheBinaryIntoARealKeyring) {
  // The test needs a private session bus, the keyring daemon and secret-tool, and skips without
  // them.
  for (const char* t : {"dbus-run-session", "dbus-send", "gnome-keyring-daemon", "secret-tool"})
    if (!have(t)) GTEST_SKIP() << t << " is not installed";
  FakeServer srv;
  srv.route(kDevicePath, FakeResponse::json(R"({"user_code":"ABCD-EFGH","verification_uri":"https://www.microsoft.com/link",)"
                                            R"("device_code":"dc-123","expires_in":900,"interval":5,"message":"m"})"));
  srv.script(kTokenPath, {FakeResponse::json(R"({"error":"authorization_pending"})", 400),
                          FakeResponse::json(R"({"error":"authorization_pending"})", 400),
                          FakeResponse::json(R"({"access_token":"msa-at","refresh_token":"msa-rt"})")});
  srv.route(kXblPath, FakeResponse::json(xbl_answer("xbl-tok", R"([{"uhs":"uhs1"}])")));
  srv.route(kXstsPath, FakeResponse::json(xbl_answer("xsts-tok", R"([{"uhs":"uhs1"}])")));
  srv.route(kLoginPath, FakeResponse::json(R"({"access_token":"mc-tok"})"));
  srv.route(kProfilePath, FakeResponse::json(R"({"id":"0123456789abcdef0123456789abcdef","name":"Steve"})"));

  quor::testkit::TempDir dir;
  Json endpoints = Json::object();
  for (auto s : {"ms-login", "xbl-auth", "xsts-auth", "mc-services"}) endpoints[s] = srv.base_url();
  // The binary runs as a separate process, so the fake endpoints reach it through a file named in
  // its environment.
  quor::testkit::spit(dir.path() / "endpoints.json", endpoints.dump());

  const std::string q = "'" + quorctl_path() + "' ";
  const std::string lookup = "secret-tool lookup service com.quorsys.quorlauncher username ";
  // The script asks for a code, polls three times (pending, pending, then done), and looks up both
  // tokens in the real keyring. It then sets the account active, logs out, and looks the tokens up
  // again.
  std::string inner = "export QUOR_ENDPOINTS_FILE='" + (dir.path() / "endpoints.json").string() +
                      "' QUOR_CLIENT_ID=test-client\n" + q + "auth_request_device_code\n";
  for (int i = 0; i < 3; ++i) inner += q + "auth_poll '{\"deviceCode\":\"dc-123\"}'\n";
  inner += "echo \"MC=$(" + lookup + kMcKey + ")\"\necho \"RT=$(" + lookup + kRefreshKey + ")\"\n";
  inner += q +
           "set_active_account '{\"account\":{\"uuid\":\"01234567-89ab-cdef-0123-456789abcdef\",\"name\":\"Steve\","
           "\"xuid\":\"uhs1\",\"kind\":\"online\"}}'\n" +
           q + "logout\n";
  // Both lookups must come back empty once logout has removed the keys.
  inner += "echo \"AFTER=$(" + lookup + kMcKey + ")$(" + lookup + kRefreshKey + ")\"\n";
  auto r = run_in_private_session(dir.path(), true, inner);
  ASSERT_EQ(r.status, 0) << r.out;

  std::vector<std::string> lines;
  std::istringstream ss(r.out);
  // Keeps the binary's JSON answers and the echoed lines. "MC=" and "RT=" have '=' at index 2.
  for (std::string l; std::getline(ss, l);)
    if (l.rfind("{\"ok\"", 0) == 0 || l.rfind("{\"error\"", 0) == 0 || l.find('=') == 2 || l.rfind("AFTER=", 0) == 0)
      lines.push_back(l);
  std::vector<std::string> want = {
      R"({"ok":{"user_code":"ABCD-EFGH","verification_uri":"https://www.microsoft.com/link","device_code":"dc-123","expires_in":900,"interval":5,"message":"m"}})",
      R"({"ok":null})",
      R"({"ok":null})",
      R"({"ok":{"uuid":"01234567-89ab-cdef-0123-456789abcdef","name":"Steve","xuid":"uhs1","kind":"online"}})",
      "MC=mc-tok",
      "RT=msa-rt",
      R"({"ok":null})",
      R"({"ok":null})",
      "AFTER=",
  };
  EXPECT_EQ(lines, want) << r.out;
}
