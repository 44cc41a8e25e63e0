// Account and sign-in commands.
#include "app/bridge.h"
#include "auth/account_store.h"
#include "auth/signin.h"
#include "auth/studio_keys.h"
#include "base/build_config.h"
#include "base/endpoints.h"

namespace quor::auth {

void register_commands(app::Registry& r) {
  r.launch_hooks().set_account_source(std::make_shared<StoredAccountSource>());

  r.add("auth_request_device_code", app::Mode::Async, {},
        app::answers<DeviceCodeInfo>([](app::Args&, app::Ctx&) { return auth_request_device_code(); }));

  r.add("auth_microsoft_available", app::Mode::Sync, {},
        app::answers<bool>([](app::Args&, app::Ctx&) { return microsoft_signin_configured(); }));

  r.add("auth_poll", app::Mode::Async, {app::arg::text("deviceCode")},
        app::answers<std::optional<Account>>([](app::Args& a, app::Ctx&) {
          auto code = a.text("deviceCode");
          return auth_poll(code);
        }));

  r.add("auth_offline", app::Mode::Sync, {app::arg::text("name")},
        app::answers<Account>([](app::Args& a, app::Ctx&) { return auth_offline(a.text("name")); }));

  r.add("set_active_account", app::Mode::Sync, {app::arg::record<Account>("account")}, [](app::Args& a, app::Ctx& c) -> Json {
    auto acc = a.record("account", [](const Json& j) { return account_from_json(j); });
    set_active_account(*c.state, acc);
    return nullptr;
  });

  r.add("switch_account", app::Mode::Sync, {app::arg::text("uuid")},
        app::answers<std::optional<Account>>(
            [](app::Args& a, app::Ctx& c) { return switch_account(*c.state, a.text("uuid")); }));

  r.add("list_accounts", app::Mode::Sync, {},
        app::answers<std::vector<Account>>([](app::Args&, app::Ctx&) { return load_accounts(); }));

  // Removing an account deletes its tokens through the credential store, which may wait on a
  // D-Bus service or an unlock prompt: that wait must not freeze the window.
  r.add("remove_account", app::Mode::Async, {app::arg::text("uuid")},
        app::answers<std::optional<Account>>(
            [](app::Args& a, app::Ctx& c) { return purge_account(*c.state, a.text("uuid")); }));

  r.add("get_active_account", app::Mode::Sync, {},
        app::answers<std::optional<Account>>([](app::Args&, app::Ctx& c) { return get_active_account(*c.state); }));

  r.add("social_session", app::Mode::Async, {}, [](app::Args&, app::Ctx& c) -> Json { return social_session(*c.state); });

  // The page talks to the friends service itself; it asks here where that is, so a test that
  // points the service at a local fake is followed by the page as well as by its content policy.
  r.add("social_base", app::Mode::Sync, {},
        [](app::Args&, app::Ctx&) -> Json { return base::endpoint_origin("friends", build::kFriendsBase); });

  r.add("logout", app::Mode::Async, {},
        app::answers<std::optional<Account>>([](app::Args&, app::Ctx& c) { return logout(*c.state); }));

  // The studio's API keys: both read at once when the studio starts, each written when its
  // setting changes. The store may wait on D-Bus or an unlock prompt, hence asynchronous.
  r.add("kilnworks_load_api_keys", app::Mode::Async, {}, app::answers<StudioKeys>([](app::Args&, app::Ctx&) {
          return StudioKeys{load_studio_key("anthropic"), load_studio_key("openrouter")};
        }));
  r.add("kilnworks_store_api_key", app::Mode::Async, {app::arg::text("provider"), app::arg::text("key")},
        [](app::Args& a, app::Ctx&) -> Json {
          auto provider = a.text("provider");
          store_studio_key(provider, a.text("key"));
          return nullptr;
        });
}

}  // namespace quor::auth
