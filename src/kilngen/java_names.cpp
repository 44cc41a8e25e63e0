#include "kilngen/java_names.h"

#include "base/error.h"
#include "kilngen/output.h"

namespace quor::kilngen {

namespace {

std::string fold(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

void JavaNames::claim(std::map<std::string, std::string>& taken, const std::string& key, const std::string& name,
                      const std::string& scope, const std::string& owner) {
  auto [it, fresh] = taken.emplace(key, owner);
  if (fresh) return;
  const std::string& first = it->second;
  if (first == kGenerated && owner == kGenerated) return;  // the generator's own names are given once
  const bool generated = first == kGenerated || owner == kGenerated;
  const std::string& user = owner == kGenerated ? first : owner;
  throw AppError::other("Failed to generate: " + owner + " and " + first + " would both be named " + name + " in " + scope +
                        "; give " + (generated ? user : std::string("one of them")) + " another name");
}

void JavaNames::field(const std::string& scope, const std::string& name, const std::string& owner) {
  claim(fields_[scope], name, name, scope, owner);
}

void JavaNames::type(const std::string& name, const std::string& owner) {
  const size_t file = outer_.size() + 1 + name.size() + std::string_view("$1.class").size();
  if (file > kMaxFileName)
    throw AppError::other("Failed to generate: " + owner + " would get a class name of " + std::to_string(name.size()) +
                          " characters ('" + name.substr(0, 40) + "...'), too long for its class file (at most " +
                          std::to_string(kMaxFileName) + " bytes); give it a shorter name");
  claim(types_, fold(name), name, "the mod's package", owner);
}

}  // namespace quor::kilngen
