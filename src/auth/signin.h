#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/account.h"
#include "app/state.h"
#include "base/json.h"
#include "base/record.h"
#include "util/http.h"

// Microsoft device-code sign-in and the Xbox Live / XSTS / Minecraft services chain that
// turns a Microsoft token into an online account. The core keeps no sign-in state between
// calls: the device code lives in the front end.
namespace quor::auth {

struct DeviceCodeInfo {
  std::string user_code;
  std::string verification_uri;
  std::string device_code;
  uint64_t expires_in = 0;
  uint64_t interval = 0;
  std::string message;
};

struct MsaToken {
  std::string access_token;
  std::string refresh_token;
  uint64_t expires_in = 0;
};

// QUOR_CLIENT_ID when set (unchanged, even empty), else the build setting.
std::string resolve_client_id();
// False when this copy has no client id of its own (the placeholder that stands for none, or a
// built-in id left empty): a Microsoft sign-in cannot even start. The sign-in screen asks it
// first, so it tells the player so instead of offering what cannot work.
bool microsoft_signin_configured();

DeviceCodeInfo auth_request_device_code();
// nullopt while the player has not confirmed yet.
std::optional<Account> auth_poll(const std::string& device_code);

// Reads a successful token answer; throws Http when it is not an MsaToken.
MsaToken read_msa_token(const util::HttpResponse& resp);
// Xbox Live, XSTS, Minecraft login and profile; then stores the tokens. Writes nothing else.
Account finish_microsoft_login(const std::string& msa_access_token, const std::optional<std::string>& refresh_token);

// A session token of the friends-and-chat service for the active Microsoft account; renews
// the game token once through the refresh token when the service calls it invalid.
std::string social_session(app::AppState& state);

}  // namespace quor::auth

// What the front end shows while the player signs in (the `auth_request_device_code` answer).
template <>
struct quor::Record<quor::auth::DeviceCodeInfo> {
  using T = quor::auth::DeviceCodeInfo;
  static constexpr std::string_view name = "struct DeviceCodeInfo";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("user_code", &T::user_code),
                                                 field("verification_uri", &T::verification_uri),
                                                 field("device_code", &T::device_code), field("expires_in", &T::expires_in),
                                                 field("interval", &T::interval), field("message", &T::message));
};
