// Account and sign-in commands.
#include "app/bridge.h"
#include "auth/account_store.h"
#include "auth/signin.h"
#include "auth/studio_keys.h"
#include "base/build_config.h"
#include "base/endpoints.h"

namespace quor::auth {
namespace {

// The account the page hands back, in either form the account file knows.
struct AccountArg : Account {};

// The service a studio key is for, as the page names it; the store refuses an unknown one
// with its own text.
struct KeyProvider {
  std::string name;
};

}  // namespace
}  // namespace quor::auth

template <>
struct quor::JsonCodec<quor::auth::AccountArg> {
  static quor::auth::AccountArg read(const Json& v) { return {quor::auth::account_from_json(v)}; }
};
template <>
struct quor::TsType<quor::auth::AccountArg> {
  using declares = quor::Account;
  static std::string name() { return ts_record_name<quor::Account>(); }
};
template <>
struct quor::JsonCodec<quor::auth::KeyProvider> {
  static quor::auth::KeyProvider read(const Json& v) { return {json_as_text(v)}; }
};
template <>
struct quor::TsType<quor::auth::KeyProvider> {
  static std::string name() { return "AiProvider"; }
  static std::string declaration() {
    std::string out =
        "/** The services the studio's assistant talks to with a key of the player's. */\nexport type AiProvider =";
    const char* sep = " ";
    for (auto p : quor::auth::kStudioKeyProviders) {
      out += sep + std::string("'") + std::string(p) + "'";
      sep = " | ";
    }
    return out + ";\n";
  }
};

namespace quor::auth {
namespace {

struct DeviceCodeArgs {
  std::string device_code;
  static constexpr auto fields() { return std::make_tuple(field("deviceCode", &DeviceCodeArgs::device_code)); }
};

struct NameArgs {
  std::string name;
  static constexpr auto fields() { return std::make_tuple(field("name", &NameArgs::name)); }
};

struct AccountArgs {
  AccountArg account;
  static constexpr auto fields() { return std::make_tuple(field("account", &AccountArgs::account)); }
};

struct UuidArgs {
  std::string uuid;
  static constexpr auto fields() { return std::make_tuple(field("uuid", &UuidArgs::uuid)); }
};

struct StoreKeyArgs {
  KeyProvider provider;
  std::string key;
  static constexpr auto fields() {
    return std::make_tuple(field("provider", &StoreKeyArgs::provider), field("key", &StoreKeyArgs::key));
  }
};

}  // namespace

void register_commands(app::Registry& r) {
  using app::Ctx;
  using app::Mode;
  using app::NoArgs;
  using MaybeAccount = std::optional<Account>;
  r.launch_hooks().set_account_source(std::make_shared<StoredAccountSource>());

  r.add("auth_request_device_code", Mode::Async, [](NoArgs, Ctx&) -> DeviceCodeInfo { return auth_request_device_code(); });

  // False when this copy was built without a Microsoft client id: a sign-in cannot start.
  r.add("auth_microsoft_available", Mode::Sync, [](NoArgs, Ctx&) -> bool { return microsoft_signin_configured(); });

  // None while the sign-in is pending.
  r.add("auth_poll", Mode::Async, [](const DeviceCodeArgs& a, Ctx&) -> MaybeAccount { return auth_poll(a.device_code); });

  r.add("auth_offline", Mode::Sync, [](const NameArgs& a, Ctx&) -> Account { return auth_offline(a.name); });

  r.add("set_active_account", Mode::Sync, [](const AccountArgs& a, Ctx& c) { set_active_account(*c.state, a.account); });

  // None for an unknown uuid.
  r.add("switch_account", Mode::Sync,
        [](const UuidArgs& a, Ctx& c) -> MaybeAccount { return switch_account(*c.state, a.uuid); });

  r.add("list_accounts", Mode::Sync, [](NoArgs, Ctx&) -> std::vector<Account> { return load_accounts(); });

  // Removing an account deletes its tokens through the credential store, which may wait on a
  // D-Bus service or an unlock prompt: that wait must not freeze the window. The answer is the
  // new active account.
  r.add("remove_account", Mode::Async,
        [](const UuidArgs& a, Ctx& c) -> MaybeAccount { return purge_account(*c.state, a.uuid); });

  r.add("get_active_account", Mode::Sync, [](NoArgs, Ctx& c) -> MaybeAccount { return get_active_account(*c.state); });

  // The friends service's session token.
  r.add("social_session", Mode::Async, [](NoArgs, Ctx& c) -> std::string { return social_session(*c.state); });

  // The page talks to the friends service itself; it asks here where that is, so a test that
  // points the service at a local fake is followed by the page as well as by its content policy.
  r.add("social_base", Mode::Sync,
        [](NoArgs, Ctx&) -> std::string { return base::endpoint_origin("friends", build::kFriendsBase); });

  r.add("logout", Mode::Async, [](NoArgs, Ctx& c) -> MaybeAccount { return logout(*c.state); });

  // The studio's API keys: both read at once when the studio starts, each written when its
  // setting changes (an empty key removes it). The store may wait on D-Bus or an unlock
  // prompt, hence asynchronous.
  r.add("kilnworks_load_api_keys", Mode::Async, [](NoArgs, Ctx&) -> StudioKeys {
    return StudioKeys{load_studio_key("anthropic"), load_studio_key("openrouter")};
  });
  r.add("kilnworks_store_api_key", Mode::Async, [](const StoreKeyArgs& a, Ctx&) { store_studio_key(a.provider.name, a.key); });
}

}  // namespace quor::auth
