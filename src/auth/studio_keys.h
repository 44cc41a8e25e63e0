#pragma once
#include <string>
#include <string_view>

// The studio's two assistant API keys live in the credential store beside the account
// tokens, never in the page's storage: one entry per provider.
namespace quor::auth {

// The providers the studio has a key for: "anthropic" and "openrouter".
bool is_studio_key_provider(std::string_view provider);

// The entry name of a provider's key ("kilnworks_api_key:anthropic"); throws
// AppError(Other) for an unknown provider.
std::string studio_key_entry(std::string_view provider);

// The stored key, or "" when there is none.
std::string load_studio_key(std::string_view provider);

// Stores the key; an empty key removes the entry (a missing entry is no failure).
void store_studio_key(std::string_view provider, const std::string& secret);

}  // namespace quor::auth
