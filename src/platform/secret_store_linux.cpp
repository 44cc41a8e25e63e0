// The Secret Service through libsecret.
#include <libsecret/secret.h>

#include "platform/secret_store.h"
#include "platform/shared_library.h"

namespace quor::platform {

namespace {

using Kind = SecretStoreError::Kind;

// Entries are found by (service, username); the schema is named after the service, which
// libsecret also stores with each entry, so the name must stay the service identifier.
SecretSchema schema_for(const SecretEntry& entry) {
  return SecretSchema{entry.service.c_str(),
                      SECRET_SCHEMA_NONE,
                      {
                          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                          {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
                          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                      },
                      0,
                      nullptr,
                      nullptr,
                      nullptr,
                      nullptr,
                      nullptr,
                      nullptr,
                      nullptr};
}

// libsecret (with GLib, GIO and libgcrypt behind it) is opened when a secret is first read or
// written, not at every start of the program; only the calls below are taken from it. GLib's
// functions come from libsecret's own dependencies.
struct SecretApi {
  decltype(&secret_password_store_sync) store;
  decltype(&secret_password_lookup_nonpageable_sync) lookup;
  decltype(&secret_password_clear_sync) clear;
  decltype(&secret_password_free) free_password;
  decltype(&g_error_free) free_error;
  decltype(&g_dbus_error_quark) dbus_error;
  decltype(&g_io_error_quark) io_error;
  decltype(&g_spawn_error_quark) spawn_error;
};

const SecretApi& api() {
  static const SecretApi table = [] {
    try {
      const auto& lib = open_shared_library(QUOR_SECRET_SONAME);
      return SecretApi{
          shared_function<decltype(&secret_password_store_sync)>(lib, "secret_password_store_sync"),
          shared_function<decltype(&secret_password_lookup_nonpageable_sync)>(lib,
                                                                              "secret_password_lookup_nonpageable_sync"),
          shared_function<decltype(&secret_password_clear_sync)>(lib, "secret_password_clear_sync"),
          shared_function<decltype(&secret_password_free)>(lib, "secret_password_free"),
          shared_function<decltype(&g_error_free)>(lib, "g_error_free"),
          shared_function<decltype(&g_dbus_error_quark)>(lib, "g_dbus_error_quark"),
          shared_function<decltype(&g_io_error_quark)>(lib, "g_io_error_quark"),
          shared_function<decltype(&g_spawn_error_quark)>(lib, "g_spawn_error_quark"),
      };
    } catch (const std::runtime_error& e) {
      // Without libsecret there is no way to the service: the same as a service that is not running.
      throw SecretStoreError(Kind::NoAccess, e.what());
    }
  }();
  return table;
}

// A failure to reach the service (no session bus, nothing answering on it) is "no access";
// anything the service itself refuses is a failure of the store.
[[noreturn]] void throw_gerror(GError* err) {
  std::string msg = err && err->message ? err->message : "unknown error";
  bool no_access = err && (err->domain == api().dbus_error() || err->domain == api().io_error() ||
                           err->domain == api().spawn_error());
  if (err) api().free_error(err);
  throw SecretStoreError(no_access ? Kind::NoAccess : Kind::Failure, msg);
}

}  // namespace

void store_secret(const SecretEntry& entry, const std::string& secret, const SecretDisplay& shown) {
  const SecretSchema schema = schema_for(entry);
  GError* err = nullptr;
  gboolean ok = api().store(&schema, SECRET_COLLECTION_DEFAULT, shown.label.c_str(), secret.c_str(), nullptr, &err,
                            "service", entry.service.c_str(), "username", entry.key.c_str(), nullptr);
  if (!ok || err) throw_gerror(err);
}

std::optional<std::string> load_secret(const SecretEntry& entry) {
  const SecretSchema schema = schema_for(entry);
  GError* err = nullptr;
  gchar* pw = api().lookup(&schema, nullptr, &err, "service", entry.service.c_str(), "username", entry.key.c_str(), nullptr);
  if (err) {
    if (pw) api().free_password(pw);
    throw_gerror(err);
  }
  if (!pw) return std::nullopt;
  std::string out(pw);
  api().free_password(pw);  // wipes the non-pageable copy before releasing it
  return out;
}

bool remove_secret(const SecretEntry& entry) {
  const SecretSchema schema = schema_for(entry);
  GError* err = nullptr;
  gboolean removed = api().clear(&schema, nullptr, &err, "service", entry.service.c_str(), "username", entry.key.c_str(),
                                 nullptr);
  if (err) throw_gerror(err);
  return removed;
}

}  // namespace quor::platform
