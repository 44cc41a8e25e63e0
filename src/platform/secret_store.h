#pragma once
#include <optional>
#include <stdexcept>
#include <string>

// The user's credential store: the Secret Service (GNOME Keyring, KWallet, ...) on Linux, the
// Credential Manager on Windows. An entry is named by the application's service identifier
// and a key within it.
namespace quor::platform {

struct SecretEntry {
  std::string service;
  std::string key;
};

// What the store's own managers show beside an entry: never the secret.
struct SecretDisplay {
  std::string label;    // the Secret Service's item label
  std::string comment;  // the Credential Manager's comment
};

class SecretStoreError : public std::runtime_error {
 public:
  enum class Kind {
    NoAccess,  // no store answered (no session bus, no service, the library missing)
    Failure,   // the store refused the operation
    NotFound,  // the store reported a missing entry where one was needed
    NotText,   // the stored bytes are not text the store's encoding allows
  };
  SecretStoreError(Kind kind, const std::string& detail) : std::runtime_error(detail), kind(kind) {}
  Kind kind;
};

// Creates or replaces the entry. Throws SecretStoreError.
void store_secret(const SecretEntry& entry, const std::string& secret, const SecretDisplay& shown);
// nullopt when there is no entry. Throws SecretStoreError.
std::optional<std::string> load_secret(const SecretEntry& entry);
// false when there was no entry. Throws SecretStoreError.
bool remove_secret(const SecretEntry& entry);

}  // namespace quor::platform
