#pragma once
#include <string>
#include <string_view>

namespace quor::base {

struct ServiceInfo {
  std::string_view name;
  std::string_view about;
};
// The outside services, from base/services.def.
inline constexpr ServiceInfo kServices[] = {
#define QUOR_SERVICE(name, about) {name, about},
#include "base/services.def"
};

namespace detail {
void unknown_service_name();  // never defined: reached only while compiling a bad name
}

// The name of a service of the table. Made from a literal, checked while compiling: a name
// the table does not hold does not build.
class Service {
 public:
  consteval Service(const char* name) : name_(name) {  // NOLINT: implicit on purpose
    bool known = false;
    for (const auto& s : kServices) known = known || s.name == name_;
    if (!known) detail::unknown_service_name();
  }
  constexpr std::string_view name() const { return name_; }
  constexpr operator std::string_view() const { return name_; }

 private:
  std::string_view name_;
};

// Every outside service is reached through its real address, whose scheme, host and port
// may be replaced per service by QUOR_ENDPOINTS_FILE ({"modrinth": "http://127.0.0.1:PORT"}).
// Paths and queries stay as given.
std::string endpoint_url(Service service, std::string_view real_url);

// The origin (scheme://host[:port]) a service is reached at: the override or `real_origin`.
std::string endpoint_origin(Service service, std::string_view real_origin);

// True when the service is pointed at an override (tests, local fakes).
bool endpoint_overridden(Service service);

// Test hooks: replace one override in-process, or forget all and read the file again.
void set_endpoint_override(std::string_view service, std::string_view origin);
void reload_endpoints();

}  // namespace quor::base
