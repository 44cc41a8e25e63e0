#include "auth/studio_keys.h"

#include "auth/token_store.h"
#include "base/error.h"

namespace quor::auth {

bool is_studio_key_provider(std::string_view provider) {
  for (auto p : kStudioKeyProviders)
    if (p == provider) return true;
  return false;
}

std::string studio_key_entry(std::string_view provider) {
  // The provider reaches us from the page: only the two known names may become entry names.
  if (!is_studio_key_provider(provider)) throw AppError::other("Unbekannter Anbieter: " + std::string(provider));
  return "kilnworks_api_key:" + std::string(provider);
}

std::string load_studio_key(std::string_view provider) { return credential_get(studio_key_entry(provider)).value_or(""); }

void store_studio_key(std::string_view provider, const std::string& secret) {
  std::string entry = studio_key_entry(provider);
  if (!secret.empty()) return credential_set(entry, secret);
  if (credential_get(entry)) credential_delete(entry);
}

}  // namespace quor::auth
