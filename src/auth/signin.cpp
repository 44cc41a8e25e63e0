// Device-code sign-in and the Xbox Live / XSTS / Minecraft services chain.
#include "auth/signin.h"

#include <unicode/ucnv.h>

#include "auth/account_store.h"
#include "auth/token_store.h"
#include "base/build_config.h"
#include "base/endpoints.h"
#include "base/error.h"
#include "base/failure.h"
#include "platform/process.h"
#include "util/text.h"

namespace quor::auth {

namespace {

constexpr const char* kLoginBase = "https://login.microsoftonline.com";
constexpr const char* kXblBase = "https://user.auth.xboxlive.com";
constexpr const char* kXblHost = "user.auth.xboxlive.com";
constexpr const char* kXblRelyingParty = "http://auth.xboxlive.com";
constexpr const char* kXstsBase = "https://xsts.auth.xboxlive.com";
constexpr const char* kMcBase = "https://api.minecraftservices.com";
constexpr const char* kMcRelyingParty = "rp://api.minecraftservices.com/";
constexpr const char* kScope = "XboxLive.signin offline_access";
// Longest field of a device-code answer that is taken as real (real ones are far shorter).
constexpr size_t kMaxDeviceField = 4096;
// Stands in when the build names no client id, so the sign-in screen says what is missing
// instead of the identity platform refusing an empty id.
constexpr const char* kUnsetClientId = "00000000-0000-0000-0000-000000000000";

bool is_loopback_http(const std::string& url) {
  const std::string scheme = "http://";
  if (url.rfind(scheme, 0) != 0) return false;
  std::string rest = url.substr(scheme.size());
  // "http://127.0.0.1:80@elsewhere/" sends to elsewhere: user info in the address is refused.
  if (rest.substr(0, rest.find_first_of("/?#")).find('@') != std::string::npos) return false;
  std::string host;
  if (rest.starts_with("[::1]")) {
    host = "[::1]";
  } else {
    host = rest.substr(0, rest.find_first_of(":/?#"));
  }
  char after = rest.size() > host.size() ? rest[host.size()] : '/';
  if (after != ':' && after != '/') return false;
  if (host == "localhost" || host == "[::1]") return true;
  // Only a literal 127.x.y.z: a name that merely starts with "127." may point anywhere.
  int parts = 0;
  size_t i = 0;
  while (i <= host.size()) {
    size_t dot = host.find('.', i);
    if (dot == std::string::npos) dot = host.size();
    std::string part = host.substr(i, dot - i);
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
    ++parts;
    i = dot + 1;
  }
  return parts == 4;
}

// Tokens and codes only travel over https; a local fake over plain http is accepted only when
// the service has been pointed at it on purpose.
std::string secure_url(base::Service service, const std::string& real_base, const std::string& path) {
  std::string url = base::endpoint_url(service, real_base + path);
  if (url.starts_with("https://")) return url;
  if (base::endpoint_overridden(service) && is_loopback_http(url)) return url;
  throw AppError::http("builder error for url (" + url + "): credentials are only sent over https");
}

util::HttpResponse send(util::HttpRequest req) {
  req.exact_headers = true;
  return util::http_request(req);
}

// POSTs whose body carries a credential are never re-sent to wherever a redirect points.
util::HttpResponse post_form(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                             bool secret_body) {
  util::HttpRequest req;
  req.method = "POST";
  req.url = url;
  req.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  req.body = util::form_encode(fields);
  req.follow_redirects = !secret_body;
  return send(std::move(req));
}

util::HttpResponse post_json(const std::string& url, const Json& body) {
  util::HttpRequest req;
  req.method = "POST";
  req.url = url;
  req.headers = {{"Content-Type", "application/json"}};
  req.body = to_compact(body);
  req.follow_redirects = false;
  return send(std::move(req));
}

// The parser's own messages can quote the answer, which may hold a token: the text names
// only the failure and the address.
[[noreturn]] void decode_error(const util::HttpResponse& resp) {
  throw AppError::http("error decoding response body for url (" + resp.final_url + ")");
}

template <class F>
auto decode(const util::HttpResponse& resp, F&& read) -> decltype(read(std::declval<const Json&>())) {
  try {
    Json j = parse_strict(resp.body);
    return read(j);
  } catch (const JsonError&) {
  } catch (const Json::exception&) {
  }
  decode_error(resp);
}

std::string required_text(const Json& obj, const char* key) {
  if (!obj.is_object()) throw JsonError("expected an object");
  auto it = obj.find(key);
  if (it == obj.end()) throw JsonError(std::string("missing field `") + key + "`");
  return json_as_text(*it);
}

uint64_t required_u64(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) throw JsonError(std::string("missing field `") + key + "`");
  return json_as_u64(*it);
}

struct XblAnswer {
  std::string token;
  std::vector<std::string> uhs;
};

XblAnswer read_xbl(const Json& j) {
  XblAnswer a;
  a.token = required_text(j, "Token");
  auto dc = j.find("DisplayClaims");
  if (dc == j.end() || !dc->is_object()) throw JsonError("DisplayClaims");
  auto xui = dc->find("xui");
  if (xui == dc->end() || !xui->is_array()) throw JsonError("xui");
  for (const auto& e : *xui) a.uhs.push_back(required_text(e, "uhs"));
  return a;
}

// The answer's text as the client would decode it: by the charset it names (UTF-8 when it
// names none or one that is unknown), bad bytes replaced.
std::string body_text(const util::HttpResponse& resp) {
  std::string charset = "utf-8";
  if (auto ct = resp.header("Content-Type")) {
    const std::string lower = util::lower_ascii(*ct);
    auto pos = lower.find("charset=");
    if (pos != std::string::npos) {
      std::string cs = ct->substr(pos + 8);
      cs = cs.substr(0, cs.find(';'));
      while (!cs.empty() && (cs.back() == ' ' || cs.back() == '"')) cs.pop_back();
      while (!cs.empty() && (cs.front() == ' ' || cs.front() == '"')) cs.erase(0, 1);
      if (!cs.empty()) charset = cs;
    }
  }
  UErrorCode status = U_ZERO_ERROR;
  UConverter* probe = ucnv_open(charset.c_str(), &status);
  if (U_FAILURE(status)) charset = "utf-8";
  if (probe) ucnv_close(probe);
  std::string out(resp.body.size() * 3 + 4, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    status = U_ZERO_ERROR;
    int32_t n = ucnv_convert("utf-8", charset.c_str(), out.data(), static_cast<int32_t>(out.size()), resp.body.data(),
                             static_cast<int32_t>(resp.body.size()), &status);
    // Some charsets grow more than threefold; the first call then reports the size needed.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<size_t>(n) + 1, '\0');
      continue;
    }
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(n));
    return out;
  }
  return {};
}

bool status_ok(const util::HttpResponse& r) { return r.status >= 200 && r.status <= 299; }

}  // namespace

std::string resolve_client_id() {
  // Through the platform layer: the C runtime's view of the environment on Windows is the
  // ANSI code page, which would mangle the id.
  if (auto v = platform::env_utf8("QUOR_CLIENT_ID"); v && is_utf8(*v)) return *v;
  std::string built_in = build::kClientId;
  return built_in.empty() ? kUnsetClientId : built_in;
}

bool microsoft_signin_configured() { return !resolve_client_id().starts_with("00000000"); }

DeviceCodeInfo auth_request_device_code() {
  std::string id = resolve_client_id();
  if (!microsoft_signin_configured())
    throw AppError::auth("Keine Azure Client-ID gesetzt. Bitte QUOR_CLIENT_ID setzen (siehe README).");
  auto resp = post_form(secure_url("ms-login", kLoginBase, "/consumers/oauth2/v2.0/devicecode"),
                        {{"client_id", id}, {"scope", kScope}}, false);
  util::check_status(resp);
  return decode(resp, [](const Json& j) {
    DeviceCodeInfo d;
    d.user_code = required_text(j, "user_code");
    d.verification_uri = required_text(j, "verification_uri");
    d.device_code = required_text(j, "device_code");
    d.expires_in = required_u64(j, "expires_in");
    d.interval = required_u64(j, "interval");
    d.message = required_text(j, "message");
    // The code is shown to the player and typed in by hand: an answer with fields no real
    // sign-in service sends (megabytes of "code") is a broken answer, not something to show.
    if (d.user_code.size() > kMaxDeviceField || d.verification_uri.size() > kMaxDeviceField ||
        d.device_code.size() > kMaxDeviceField || d.message.size() > kMaxDeviceField)
      throw JsonError("field too long");
    return d;
  });
}

std::optional<Account> auth_poll(const std::string& device_code) {
  auto resp = post_form(secure_url("ms-login", kLoginBase, "/consumers/oauth2/v2.0/token"),
                        {{"grant_type", "urn:ietf:params:oauth:grant-type:device_code"},
                         {"client_id", resolve_client_id()},
                         {"device_code", device_code}},
                        true);
  if (status_ok(resp)) {
    MsaToken t = read_msa_token(resp);
    return finish_microsoft_login(t.access_token, t.refresh_token);
  }
  std::string code = "unknown";
  ignore_failure("an answer without an error code is reported by its status below", [&] {
    Json j = parse_strict(resp.body);
    code = required_text(j, "error");
  });
  if (code == "authorization_pending" || code == "slow_down") return std::nullopt;
  if (code == "authorization_declined") throw AppError::auth("Anmeldung abgelehnt.");
  if (code == "expired_token") throw AppError::auth("Code abgelaufen.");
  throw AppError::auth(quote_remote(code));
}

MsaToken read_msa_token(const util::HttpResponse& resp) {
  return decode(resp, [](const Json& j) {
    MsaToken t;
    t.access_token = required_text(j, "access_token");
    t.refresh_token = required_text(j, "refresh_token");
    if (auto it = j.find("expires_in"); it != j.end()) t.expires_in = json_as_u64(*it);
    return t;
  });
}

Account finish_microsoft_login(const std::string& msa_access_token, const std::optional<std::string>& refresh_token) {
  // 1. Xbox Live user token.
  Json xbl_body = {{"Properties", {{"AuthMethod", "RPS"}, {"RpsTicket", "d=" + msa_access_token}, {"SiteName", kXblHost}}},
                   {"RelyingParty", kXblRelyingParty},
                   {"TokenType", "JWT"}};
  auto xbl_resp = post_json(secure_url("xbl-auth", kXblBase, "/user/authenticate"), xbl_body);
  util::check_status(xbl_resp);
  XblAnswer xbl = decode(xbl_resp, read_xbl);

  // 2. User hash.
  if (xbl.uhs.empty()) throw AppError::auth("Kein UHS von Xbox");
  const std::string uhs = xbl.uhs.front();

  // 3. XSTS token for Minecraft services.
  Json xsts_body = {{"Properties", {{"SandboxId", "RETAIL"}, {"UserTokens", Json::array({xbl.token})}}},
                    {"RelyingParty", kMcRelyingParty},
                    {"TokenType", "JWT"}};
  auto xsts_resp = post_json(secure_url("xsts-auth", kXstsBase, "/xsts/authorize"), xsts_body);
  if (!status_ok(xsts_resp)) {
    std::string text = body_text(xsts_resp);
    if (text.find("2148916233") != std::string::npos)
      throw AppError::auth("Dieses Microsoft-Konto besitzt kein Xbox-Profil.");
    if (text.find("2148916238") != std::string::npos)
      throw AppError::auth("Konto unter 18 \u2014 muss einer Familie hinzugefuegt sein.");
    throw AppError::auth("XSTS abgelehnt: " + quote_remote(text));
  }
  std::string xsts_token = decode(xsts_resp, read_xbl).token;

  // 4. Minecraft services login.
  Json mc_body = {{"identityToken", "XBL3.0 x=" + uhs + ";" + xsts_token}};
  auto mc_resp = post_json(secure_url("mc-services", kMcBase, "/authentication/login_with_xbox"), mc_body);
  util::check_status(mc_resp);
  std::string mc_token = decode(mc_resp, [](const Json& j) { return required_text(j, "access_token"); });

  // 5. Profile. The bearer token is dropped should a redirect lead to another host.
  util::HttpRequest preq;
  preq.url = secure_url("mc-services", kMcBase, "/minecraft/profile");
  preq.headers = {{"Authorization", "Bearer " + mc_token}};
  preq.credential_headers = {"Authorization"};
  auto prof_resp = send(std::move(preq));
  util::check_status(prof_resp);
  auto [id, name] = decode(prof_resp, [](const Json& j) {
    return std::pair{required_text(j, "id"), required_text(j, "name")};
  });

  // 6. Store, only now that every request has succeeded.
  credential_set("mc_token:" + id, mc_token);
  if (refresh_token) credential_set("msa_refresh:" + id, *refresh_token);

  return Account{dashed_uuid(id), name, uhs, "online"};
}

}  // namespace quor::auth

namespace quor::auth {

namespace {

constexpr const char* kMcTokenInvalid = "mc token invalid";

// One sign-in at the friends service. The answer is read whatever its status; a token comes
// back, or the message the player sees.
struct SocialAnswer {
  std::optional<std::string> token;
  std::string message;
};

SocialAnswer social_sign_in(const Account& account, const std::string& mc_token) {
  Json body = Json::object();
  body["mc_token"] = mc_token;
  body["name"] = account.name;
  body["uuid"] = account.uuid;
  util::HttpResponse resp;
  try {
    resp = post_json(secure_url("friends", build::kFriendsBase, "/api/auth.php"), body);
  } catch (const AppError& e) {
    // The sign-in's own failures show the client's description alone.
    throw AppError::other(e.detail());
  }
  Json answer;
  bool readable = true;
  try {
    answer = parse_strict(resp.body);
  } catch (const JsonError&) {
    readable = false;
  }
  SocialAnswer out;
  if (answer.is_object()) {
    if (auto t = answer.find("token"); t != answer.end() && t->is_string() && !t->get<std::string>().empty())
      out.token = t->get<std::string>();
  }
  // A server fault without a token is the service failing, not the player's sign-in being
  // refused: its status tells that (its own word, such as "internal", or an error page tells
  // nothing more).
  if (!out.token && resp.status >= 500 && resp.status <= 599)
    throw AppError::http(util::status_error_text(resp.status, resp.final_url));
  if (!readable) throw AppError::other("error decoding response body for url (" + resp.final_url + ")");
  if (answer.is_object()) {
    if (auto e = answer.find("error"); e != answer.end() && e->is_string()) {
      out.message = e->get<std::string>();
      return out;
    }
  }
  out.message = "Login fehlgeschlagen";
  return out;
}

// Renews the game token through the stored refresh token and the whole sign-in chain; the
// account files stay as they are.
std::string renew_mc_token(const Account& account) {
  std::optional<std::string> refresh;
  ignore_failure("a refresh token that cannot be read counts as missing",
                 [&] { refresh = credential_get(msa_refresh_key(account.uuid)); });
  if (!refresh) throw AppError::auth("Kein Refresh-Token \u2014 bitte neu anmelden.");
  auto resp = post_form(
      secure_url("ms-login", kLoginBase, "/consumers/oauth2/v2.0/token"),
      {{"grant_type", "refresh_token"}, {"client_id", resolve_client_id()}, {"refresh_token", *refresh}, {"scope", kScope}},
      true);
  if (resp.status >= 400 && resp.status <= 599) throw AppError::auth("Sitzung abgelaufen \u2014 bitte neu anmelden.");
  MsaToken t = read_msa_token(resp);
  finish_microsoft_login(t.access_token, t.refresh_token);
  return stored_mc_token(account.uuid);
}

}  // namespace

std::string social_session(app::AppState& state) {
  std::optional<Account> account;
  {
    std::lock_guard lk(state.account_mu);
    account = state.active_account ? state.active_account : load_active_account();
  }
  if (!account) throw AppError::auth("Kein Account eingeloggt.");
  if (account->kind != "online") throw AppError::auth("Freunde & Chat brauchen ein Microsoft-Konto.");
  std::string mc_token;
  try {
    mc_token = stored_mc_token(account->uuid);
  } catch (const AppError&) {
    throw AppError::auth("Kein Minecraft-Token \u2014 bitte neu anmelden.");
  }
  for (int attempt = 1;; ++attempt) {
    SocialAnswer a = social_sign_in(*account, mc_token);
    if (a.token) return *a.token;
    if (attempt == 2 || a.message.find(kMcTokenInvalid) == std::string::npos) throw AppError::auth(a.message);
    mc_token = renew_mc_token(*account);
  }
}

}  // namespace quor::auth
