#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The tokens of a Microsoft account live only in the system credential store, under the
// application identifier, one entry per key ("mc_token:<id>", "msa_refresh:<id>"). There is
// never a plain-file fallback: when no store can be reached, every operation fails with
// AppError(Keyring).
namespace quor::auth {

inline constexpr const char* kServiceName = "com.quorsys.quorlauncher";

// Error descriptions after "Keyring-Fehler: ".
inline constexpr const char* kNoEntryText = "No matching entry found in secure storage";
inline constexpr const char* kNotUtf8Text = "Data is not UTF-8 encoded";

// One credential store. Keys and secrets reaching a backend have passed the length checks.
// Failures throw AppError(Keyring) with one of the store's texts.
class TokenBackend {
 public:
  virtual ~TokenBackend() = default;
  // Creates or replaces the entry.
  virtual void set(const std::string& key, const std::string& secret) = 0;
  // nullopt when there is no entry.
  virtual std::optional<std::string> get(const std::string& key) = 0;
  // false when there was no entry.
  virtual bool remove(const std::string& key) = 0;
};

// The system's store: libsecret (Secret Service) on Linux, the credential manager on Windows.
std::shared_ptr<TokenBackend> make_system_backend();

// Entries kept in this process only; for tests.
class MemoryTokenBackend : public TokenBackend {
 public:
  void set(const std::string& key, const std::string& secret) override;
  std::optional<std::string> get(const std::string& key) override;
  bool remove(const std::string& key) override;
  size_t size() const;
  void fail_with(std::optional<std::string> text);  // every later call throws Keyring(text)
  void fail_set_for(std::string key_prefix);        // set() of keys with this prefix fails

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_ = make_impl();
  static std::shared_ptr<Impl> make_impl();
};

// Replaces the process's backend (nullptr restores the system store).
void set_token_backend(std::shared_ptr<TokenBackend> backend);
std::shared_ptr<TokenBackend> token_backend();

// Checks the key and the secret against the store's limits; throws Keyring on a breach
// before the store is touched.
void check_credential_key(const std::string& key);
void check_credential_secret(const std::string& secret);

void credential_set(const std::string& key, const std::string& secret);
// nullopt for a missing entry; other failures throw Keyring.
std::optional<std::string> credential_get(const std::string& key);
// A missing entry throws Keyring with kNoEntryText.
void credential_delete(const std::string& key);

// The stored Minecraft access token of an account; a missing entry throws Keyring with
// kNoEntryText.
std::string stored_mc_token(const std::string& uuid);

// 32-character profile id -> 8-4-4-4-12 with hyphens; anything else unchanged.
std::string dashed_uuid(std::string_view id);
// The uuid with every hyphen removed.
std::string compact_id(std::string_view uuid);

std::string mc_token_key(std::string_view uuid);
std::string msa_refresh_key(std::string_view uuid);

// Well-formed UTF-8 (no overlong forms, no surrogates): what the store, the account files
// and the client id accept as text.
bool is_utf8(std::string_view s);

}  // namespace quor::auth
