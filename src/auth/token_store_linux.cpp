// Token storage in the Secret Service (GNOME Keyring, KWallet, ...) through libsecret.
#include <libsecret/secret.h>

#include "base/error.h"
#include "auth/token_store.h"

namespace quor::auth {

namespace {

// Entries are found by (service, username); the schema name is the application identifier.
const SecretSchema* schema() {
  static const SecretSchema s = {
      kServiceName,
      SECRET_SCHEMA_NONE,
      {
          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

// A failure to reach the service (no session bus, nothing answering on it) is "no access";
// anything the service itself refuses is a store failure.
[[noreturn]] void throw_gerror(GError* err) {
  std::string msg = err && err->message ? err->message : "unknown error";
  bool no_access = err && (err->domain == G_DBUS_ERROR || err->domain == G_IO_ERROR ||
                           err->domain == g_spawn_error_quark());
  if (err) g_error_free(err);
  throw AppError::keyring((no_access ? "Couldn't access platform secure storage: "
                                     : "Platform secure storage failure: ") +
                          msg);
}

class SecretServiceBackend : public TokenBackend {
 public:
  void set(const std::string& key, const std::string& secret) override {
    GError* err = nullptr;
    // The label is what keyring managers show: it names the entry, never its secret.
    std::string label = std::string("QuorLauncher ") + key;
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                             nullptr, &err, "service", kServiceName, "username", key.c_str(),
                                             nullptr);
    if (!ok || err) throw_gerror(err);
  }

  std::optional<std::string> get(const std::string& key) override {
    GError* err = nullptr;
    gchar* pw = secret_password_lookup_nonpageable_sync(schema(), nullptr, &err, "service", kServiceName,
                                                        "username", key.c_str(), nullptr);
    if (err) {
      if (pw) secret_password_free(pw);
      throw_gerror(err);
    }
    if (!pw) return std::nullopt;
    std::string out(pw);
    secret_password_free(pw);  // wipes the non-pageable copy before releasing it
    return out;
  }

  bool remove(const std::string& key) override {
    GError* err = nullptr;
    gboolean removed = secret_password_clear_sync(schema(), nullptr, &err, "service", kServiceName, "username",
                                                  key.c_str(), nullptr);
    if (err) throw_gerror(err);
    return removed;
  }
};

}  // namespace

std::shared_ptr<TokenBackend> make_system_backend() { return std::make_shared<SecretServiceBackend>(); }

}  // namespace quor::auth
