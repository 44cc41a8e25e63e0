// Credential keys, limits and texts on the in-memory store, and the Secret Service store for real.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "auth/token_store.h"
#include "auth_test_util.h"
#include "kit/temp_home.h"

using quor::AppError;
using namespace quor::auth;
using namespace quor::auth::testing;
namespace fs = std::filesystem;

TEST(TokenKeys, DashedAndCompactIds) {
  struct Case {
    std::string id, dashed;
  };
  for (const auto& c : std::vector<Case>{
           {"0123456789abcdef0123456789abcdef", "01234567-89ab-cdef-0123-456789abcdef"},
           {"0123456789ABCDEFxyz3456789abcdef", "01234567-89AB-CDEF-xyz3-456789abcdef"},
           {"0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcde"},
           {"0123456789abcdef0123456789abcdef0", "0123456789abcdef0123456789abcdef0"},
           {"01234567-89ab-cdef-0123-456789abcdef", "01234567-89ab-cdef-0123-456789abcdef"},
           {"", ""},
           {"\xC3\xBC"
            "23456789abcdef0123456789abcdef",
            "\xC3\xBC"
            "23456789abcdef0123456789abcdef"},
       }) {
    EXPECT_EQ(dashed_uuid(c.id), c.dashed) << c.id;
  }
  EXPECT_EQ(compact_id("01234567-89ab-cdef-0123-456789abcdef"), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(compact_id("0123456789abcdef0123456789abcdef"), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(mc_token_key("01234567-89ab-cdef-0123-456789abcdef"), "mc_token:0123456789abcdef0123456789abcdef");
  EXPECT_EQ(msa_refresh_key("ab-cd"), "msa_refresh:abcd");
}

TEST(TokenStore, StoredTokenRoundTripAndMissingEntry) {
  MemoryStore store;
  credential_set("mc_token:0123456789abcdef0123456789abcdef", "tok");
  EXPECT_EQ(stored_mc_token("01234567-89ab-cdef-0123-456789abcdef"), "tok");
  credential_set("mc_token:0123456789abcdef0123456789abcdef", "tok2");  // replaces
  EXPECT_EQ(credential_get("mc_token:0123456789abcdef0123456789abcdef"), "tok2");

  EXPECT_EQ(error_text([] { stored_mc_token("c0a391a6-070b-3ca8-8647-24919f87cf40"); }),
            "Keyring-Fehler: No matching entry found in secure storage");
  EXPECT_EQ(credential_get("msa_refresh:nobody"), std::nullopt);
  EXPECT_EQ(error_text([] { credential_delete("msa_refresh:nobody"); }),
            "Keyring-Fehler: No matching entry found in secure storage");
  credential_delete("mc_token:0123456789abcdef0123456789abcdef");
  EXPECT_EQ(store.mem->size(), 0u);
}

TEST(TokenStore, LimitsAreCheckedBeforeTheStore) {
  MemoryStore store;
  std::string ok_value(1280, 'a');
  credential_set("k", ok_value);
  EXPECT_EQ(credential_get("k"), ok_value);
  // 640 characters outside the BMP are 1280 UTF-16 code units; one more is too many.
  std::string astral;
  for (int i = 0; i < 640; ++i) astral += "\xF0\x9F\x98\x80";
  credential_set("astral", astral);
  credential_set("umlaut", std::string(1279, 'a') + "\xC3\xBC");  // 1281 bytes, 1280 code units

  struct Case {
    std::string key, value, text;
  };
  const std::string too_long_value =
      "Keyring-Fehler: Attribute 'password encoded as UTF-16' is longer than platform limit of 2560 chars";
  std::vector<Case> cases = {
      {"k2", std::string(1281, 'a'), too_long_value},
      {"k2", astral + "a", too_long_value},
      {std::string(514, 'k'), "v", "Keyring-Fehler: Attribute 'user' is longer than platform limit of 513 chars"},
      {std::string("a\0b", 3), "v", "Keyring-Fehler: Attribute user is invalid: contains a NUL character"},
      {"k2", std::string("a\0b", 3), "Keyring-Fehler: Attribute password is invalid: contains a NUL character"},
      {"k\xFF", "v", "Keyring-Fehler: Attribute user is invalid: not valid UTF-8"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text([&] { credential_set(c.key, c.value); }), c.text) << c.key.size();
  EXPECT_EQ(store.mem->size(), 3u);  // nothing of the refused ones was written
  credential_set(std::string(513, 'k'), "v");
}

// ---- The Secret Service store, for real, in a private session ----
//
// The parent test starts a private D-Bus bus (no activatable services, so nothing starts
// behind our back), optionally a GNOME Keyring unlocked with a throw-away password, with
// HOME and the XDG folders in a temporary folder, and runs the DISABLED_ child test of this
// binary inside it.

namespace {

const char* kKey = "mc_token:0123456789abcdef0123456789abcdef";

}  // namespace

TEST(SecretService, StoresReadsAndDeletesInARealKeyring) {
  for (const char* t : {"dbus-run-session", "dbus-send", "gnome-keyring-daemon", "secret-tool"})
    if (!have(t)) GTEST_SKIP() << t << " is not installed";
  quor::testkit::TempDir dir;
  auto r = run_in_private_session(dir.path(), true,
                                  "'" + self_exe() +
                                      "' --gtest_also_run_disabled_tests "
                                      "--gtest_filter='SecretServiceChild.DISABLED_RoundTrip'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
}

TEST(SecretService, NoSecretServiceFailsWithTheKeyringText) {
  for (const char* t : {"dbus-run-session"})
    if (!have(t)) GTEST_SKIP() << t << " is not installed";
  quor::testkit::TempDir dir;
  auto r = run_in_private_session(dir.path(), false,
                                  "'" + self_exe() +
                                      "' --gtest_also_run_disabled_tests "
                                      "--gtest_filter='SecretServiceChild.DISABLED_NoService'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
}

// Runs only inside the private session started above.
TEST(SecretServiceChild, DISABLED_RoundTrip) {
  ASSERT_NE(std::getenv("QUOR_AUTH_SESSION_DIR"), nullptr);
  set_token_backend(make_system_backend());
  const std::string secret = "eyJ.secret-token.\xC3\xBC";

  credential_set(kKey, secret);
  EXPECT_EQ(credential_get(kKey), secret);
  EXPECT_EQ(stored_mc_token("01234567-89ab-cdef-0123-456789abcdef"), secret);
  // What another program sees: the entry under the application's identifier, the secret
  // only as the secret, never in the label.
  EXPECT_EQ(sh(std::string("secret-tool lookup service com.quorsys.quorlauncher username ") + kKey), secret);
  std::string listing = sh("secret-tool search --all service com.quorsys.quorlauncher 2>&1");
  EXPECT_NE(listing.find(std::string("attribute.username = ") + kKey), std::string::npos) << listing;
  auto label_line = listing.substr(listing.find("label = "));
  label_line = label_line.substr(0, label_line.find('\n'));
  EXPECT_EQ(label_line.find("secret-token"), std::string::npos) << label_line;

  credential_set(kKey, "second");
  EXPECT_EQ(sh(std::string("secret-tool lookup service com.quorsys.quorlauncher username ") + kKey), "second");

  credential_delete(kKey);
  EXPECT_EQ(sh(std::string("secret-tool lookup service com.quorsys.quorlauncher username ") + kKey), "");
  EXPECT_EQ(credential_get(kKey), std::nullopt);
  EXPECT_EQ(error_text([] { credential_delete(kKey); }), "Keyring-Fehler: No matching entry found in secure storage");
}

TEST(SecretServiceChild, DISABLED_NoService) {
  ASSERT_NE(std::getenv("QUOR_AUTH_SESSION_DIR"), nullptr);
  set_token_backend(make_system_backend());
  const std::string prefix = "Keyring-Fehler: Couldn't access platform secure storage: ";
  for (auto text : {error_text([] { credential_set(kKey, "secret-value"); }),
                    error_text([] { stored_mc_token("01234567-89ab-cdef-0123-456789abcdef"); }),
                    error_text([] { credential_delete(kKey); })}) {
    EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
    EXPECT_EQ(text.find("secret-value"), std::string::npos);
  }
  // No plain-file fallback: nothing was written anywhere under the home folder but the bus.
  for (auto& e : fs::recursive_directory_iterator(std::getenv("HOME")))
    EXPECT_TRUE(e.path().filename() == "bus.conf" || e.path().filename() == "run.sh" ||
                e.path().filename().string().rfind("dbus-", 0) == 0)
        << e.path();
}
