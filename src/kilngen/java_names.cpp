#include "kilngen/java_names.h"

#include "base/error.h"
#include "util/text.h"

namespace quor::kilngen {

namespace {

std::string fold(const std::string& s) { return util::lower_ascii(s); }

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
  claim(types_, fold(name), name, "the mod's package", owner);
}

}  // namespace quor::kilngen
