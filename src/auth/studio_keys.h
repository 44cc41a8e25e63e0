#pragma once
#include <array>
#include <string>
#include <string_view>

#include "base/record.h"

// The studio's two assistant API keys live in the credential store beside the account
// tokens, never in the page's storage: one entry per provider.
namespace quor::auth {

// The providers the studio has a key for.
inline constexpr std::array<std::string_view, 2> kStudioKeyProviders = {"anthropic", "openrouter"};
bool is_studio_key_provider(std::string_view provider);

// The entry name of a provider's key ("kilnworks_api_key:anthropic"); throws
// AppError(Other) for an unknown provider.
std::string studio_key_entry(std::string_view provider);

// The stored key, or "" when there is none.
std::string load_studio_key(std::string_view provider);

// Stores the key; an empty key removes the entry (a missing entry is no failure).
void store_studio_key(std::string_view provider, const std::string& secret);

// Both stored keys as the studio reads them at start, "" where none is stored.
struct StudioKeys {
  std::string anthropic;
  std::string openrouter;
};

}  // namespace quor::auth

template <>
struct quor::Record<quor::auth::StudioKeys> {
  using K = quor::auth::StudioKeys;
  static constexpr std::string_view name = "struct StudioKeys";
  static K defaults() { return K{}; }
  static constexpr auto fields = std::make_tuple(field("apiKey", &K::anthropic), field("openrouterKey", &K::openrouter));
};
