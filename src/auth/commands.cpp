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
        [](app::Args&, app::Ctx&) -> Json { return write_record(auth_request_device_code()); });

  r.add("auth_poll", app::Mode::Async, {app::arg::text("deviceCode")}, [](app::Args& a, app::Ctx&) -> Json {
    auto code = a.text("deviceCode");
    return account_or_null(auth_poll(code));
  });

  r.add("auth_offline", app::Mode::Sync, {app::arg::text("name")},
        [](app::Args& a, app::Ctx&) -> Json { return account_to_json(auth_offline(a.text("name"))); });

  r.add("set_active_account", app::Mode::Sync, {app::arg::record<Account>("account")}, [](app::Args& a, app::Ctx& c) -> Json {
    auto acc = a.record("account", [](const Json& j) { return account_from_json(j); });
    set_active_account(*c.state, acc);
    return nullptr;
  });

  r.add("switch_account", app::Mode::Sync, {app::arg::text("uuid")},
        [](app::Args& a, app::Ctx& c) -> Json { return account_or_null(switch_account(*c.state, a.text("uuid"))); });

  r.add("list_accounts", app::Mode::Sync, {}, [](app::Args&, app::Ctx&) -> Json {
    Json arr = Json::array();
    for (auto& acc : load_accounts()) arr.push_back(account_to_json(acc));
    return arr;
  });

  // Removing an account deletes its tokens through the credential store, which may wait on a
  // D-Bus service or an unlock prompt: that wait must not freeze the window.
  r.add("remove_account", app::Mode::Async, {app::arg::text("uuid")},
        [](app::Args& a, app::Ctx& c) -> Json { return account_or_null(purge_account(*c.state, a.text("uuid"))); });

  r.add("get_active_account", app::Mode::Sync, {},
        [](app::Args&, app::Ctx& c) -> Json { return account_or_null(get_active_account(*c.state)); });

  r.add("social_session", app::Mode::Async, {}, [](app::Args&, app::Ctx& c) -> Json { return social_session(*c.state); });

  // The page talks to the friends service itself; it asks here where that is, so a test that
  // points the service at a local fake is followed by the page as well as by its content policy.
  r.add("social_base", app::Mode::Sync, {},
        [](app::Args&, app::Ctx&) -> Json { return base::endpoint_origin("friends", build::kFriendsBase); });

  r.add("logout", app::Mode::Async, {}, [](app::Args&, app::Ctx& c) -> Json { return account_or_null(logout(*c.state)); });

  // The studio's API keys: both read at once when the studio starts, each written when its
  // setting changes. The store may wait on D-Bus or an unlock prompt, hence asynchronous.
  r.add("kilnworks_load_api_keys", app::Mode::Async, {}, [](app::Args&, app::Ctx&) -> Json {
    return Json{{"apiKey", load_studio_key("anthropic")}, {"openrouterKey", load_studio_key("openrouter")}};
  });
  r.add("kilnworks_store_api_key", app::Mode::Async, {app::arg::text("provider"), app::arg::text("key")},
        [](app::Args& a, app::Ctx&) -> Json {
          auto provider = a.text("provider");
          store_studio_key(provider, a.text("key"));
          return nullptr;
        });
}

}  // namespace quor::auth
