#pragma once
#include <string>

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
