// The studio's API keys through the commands the page uses, on the in-memory credential store.
#include <gtest/gtest.h>

#include "auth/studio_keys.h"
#include "auth_test_util.h"

using namespace quor;
using namespace quor::auth;
using namespace quor::auth::testing;

TEST(StudioKeys, StoredPerProviderAndReadBackTogether) {
  MemoryStore store;
  Bridge bridge;
  auto empty = bridge.call("kilnworks_load_api_keys");
  ASSERT_TRUE(empty.ok) << empty.value;
  EXPECT_EQ(empty.value, (Json{{"apiKey", ""}, {"openrouterKey", ""}}));

  EXPECT_TRUE(bridge.call("kilnworks_store_api_key", {{"provider", "anthropic"}, {"key", "sk-ant-1"}}).ok);
  EXPECT_TRUE(bridge.call("kilnworks_store_api_key", {{"provider", "openrouter"}, {"key", "sk-or-2"}}).ok);
  EXPECT_EQ(credential_get("kilnworks_api_key:anthropic"), "sk-ant-1");
  EXPECT_EQ(credential_get("kilnworks_api_key:openrouter"), "sk-or-2");
  EXPECT_EQ(bridge.call("kilnworks_load_api_keys").value, (Json{{"apiKey", "sk-ant-1"}, {"openrouterKey", "sk-or-2"}}));

  // Clearing a key removes its entry and leaves the other; clearing again is no failure.
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(bridge.call("kilnworks_store_api_key", {{"provider", "anthropic"}, {"key", ""}}).ok);
  EXPECT_EQ(credential_get("kilnworks_api_key:anthropic"), std::nullopt);
  EXPECT_EQ(store.mem->size(), 1u);
  EXPECT_EQ(bridge.call("kilnworks_load_api_keys").value, (Json{{"apiKey", ""}, {"openrouterKey", "sk-or-2"}}));
}

TEST(StudioKeys, RefusesWhatCannotBeAnEntry) {
  MemoryStore store;
  Bridge bridge;
  struct Case {
    Json args;
    std::string error;
  };
  for (const auto& c : std::vector<Case>{
           // The provider names the entry: nothing but the two known names may reach the store.
           {{{"provider", "mc_token:0123456789abcdef0123456789abcdef"}, {"key", "x"}},
            "Unbekannter Anbieter: mc_token:0123456789abcdef0123456789abcdef"},
           {{{"provider", ""}, {"key", "x"}}, "Unbekannter Anbieter: "},
           {{{"provider", "anthropic"}, {"key", std::string(3000, 'k')}},
            "Keyring-Fehler: Attribute 'password encoded as UTF-16' is longer than platform limit of 2560 chars"},
       }) {
    auto a = bridge.call("kilnworks_store_api_key", c.args);
    EXPECT_FALSE(a.ok) << c.args;
    EXPECT_EQ(a.value, c.error) << c.args;
  }
  EXPECT_EQ(store.mem->size(), 0u);
}

TEST(StudioKeys, AnUnreachableStoreIsReportedNotTakenForNoKey) {
  MemoryStore store;
  Bridge bridge;
  store.mem->fail_with("Couldn't access platform secure storage: gone");
  auto a = bridge.call("kilnworks_load_api_keys");
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.value, "Keyring-Fehler: Couldn't access platform secure storage: gone");
}
