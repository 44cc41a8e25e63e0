#pragma once
#include <string>

#include "base/record.h"

namespace quor {

// One account in accounts.json. The store and its commands live with the accounts module;
// the record sits here because the shared state holds one.
struct Account {
  std::string uuid;
  std::string name;
  std::string xuid;
  std::string kind;  // "online" for a Microsoft account; anything else counts as offline
};

}  // namespace quor

// Reading an object: uuid and name are required, xuid "" and kind "online" by default.
template <>
struct quor::Record<quor::Account> {
  using A = quor::Account;
  static constexpr std::string_view name = "struct Account";
  static A defaults() { return A{"", "", "", "online"}; }
  static constexpr auto fields = std::make_tuple(required_field("uuid", &A::uuid), required_field("name", &A::name),
                                                 field("xuid", &A::xuid), field("kind", &A::kind));
};
