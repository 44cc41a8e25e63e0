#pragma once
#include <string>
#include <string_view>

namespace quor::app {

// Every outside service is reached through its real address, whose scheme, host and port
// may be replaced per service by QUOR_ENDPOINTS_FILE ({"modrinth": "http://127.0.0.1:PORT"}).
// Paths and queries stay as given. Service names: mojang-meta, mojang-resources, adoptium,
// fabric-meta, quilt-meta, forge-maven, neoforge-maven, modrinth, curseforge, curseforge-cdn,
// ms-login, xbl-auth, xsts-auth, mc-services, friends, update, anthropic.
std::string endpoint_url(std::string_view service, std::string_view real_url);

// The origin (scheme://host[:port]) a service is reached at: the override or `real_origin`.
std::string endpoint_origin(std::string_view service, std::string_view real_origin);

// True when the service is pointed at an override (tests, local fakes).
bool endpoint_overridden(std::string_view service);

// Test hooks: replace one override in-process, or forget all and read the file again.
void set_endpoint_override(std::string_view service, std::string_view origin);
void reload_endpoints();

}  // namespace quor::app
