// The system's credential store behind the token backend interface: entries under the
// application identifier, failures turned into the store's own texts.
#include "auth/token_store.h"

#include "base/error.h"
#include "platform/secret_store.h"

namespace quor::auth {

namespace {

platform::SecretEntry entry_for(const std::string& key) { return {kServiceName, key}; }

// Runs one store operation; a platform failure becomes AppError(Keyring) with its text.
template <class F>
auto keyring_call(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const platform::SecretStoreError& e) {
    using Kind = platform::SecretStoreError::Kind;
    switch (e.kind) {
      case Kind::NoAccess: throw AppError::keyring(std::string("Couldn't access platform secure storage: ") + e.what());
      case Kind::NotFound: throw AppError::keyring(kNoEntryText);
      case Kind::NotText: throw AppError::keyring(kNotUtf8Text);
      case Kind::Failure: break;
    }
    throw AppError::keyring(std::string("Platform secure storage failure: ") + e.what());
  }
}

class SystemBackend : public TokenBackend {
 public:
  void set(const std::string& key, const std::string& secret) override {
    // What keyring managers show: it names the entry, never its secret.
    const platform::SecretDisplay shown{"QuorLauncher " + key, "QuorLauncher credential store v1"};
    keyring_call([&] { platform::store_secret(entry_for(key), secret, shown); });
  }
  std::optional<std::string> get(const std::string& key) override {
    return keyring_call([&] { return platform::load_secret(entry_for(key)); });
  }
  bool remove(const std::string& key) override {
    return keyring_call([&] { return platform::remove_secret(entry_for(key)); });
  }
};

}  // namespace

std::shared_ptr<TokenBackend> make_system_backend() { return std::make_shared<SystemBackend>(); }

}  // namespace quor::auth
